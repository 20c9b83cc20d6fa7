#pragma once
#include "common/Betrag.h"
#include <QDate>
#include <QList>
#include <QString>

namespace kivo {
struct ProgrammStatus;
namespace storage { class Datenbank; }

// What the tax-key rules read: accounts (archive), key tables (reference
// file), the chart number and the working month.
struct SteuerKontext {
    storage::Datenbank& archiv;
    storage::Datenbank& stamm;
    int kontenplan = 77;
    int arbeitsMonat = 1;
    int arbeitsJahr = 2000;
};

struct SteuerEintrag {
    QString code;
    QString bezeichnung;
    bool operator==(const SteuerEintrag&) const = default;
};

struct SteuerErgebnis {
    QString Steuer;               // the key to use
    bool Gefunden = false;        // the incoming key is allowed
    bool KontierungGueltig = true;
    QList<SteuerEintrag> liste;   // the allowed keys (only when a list was asked for)
};

// The allowed keys for an account pair, booking-area kind (selection mode)
// and working month; mitListe stands for the list control of the callers.
SteuerErgebnis SteuerschluesselErmitteln(const SteuerKontext& k, int bereichsart, const QString& konto, const QString& gkonto,
                                         const QString& steuer, bool mitListe);
// A general-ledger account with a fixed key (an automatic account) books its
// tax itself: a booking on it may carry its key or none, any other key is
// refused downstream. konto 0 when the key agrees with both accounts.
struct AutomatikWiderspruch {
    int konto = 0;
    QString schluessel;   // the automatic account's key
    explicit operator bool() const { return konto != 0; }
};
AutomatikWiderspruch SteuerGegenAutomatikkonto(const SteuerKontext& k, int konto, int gkonto, const QString& steuer);

// Mode 1 without a list: whether the key is allowed for the pair.
bool SteuerschluesselPruefen(const SteuerKontext& k, const QString& konto, const QString& gkonto, const QString& steuer);

// Items of the tax combo of a single account (text keys, learning entries)
// and the index to select (-1 when empty).
struct SteuerAuswahl {
    QStringList eintraege;
    int auswahl = -1;
};
SteuerAuswahl SteuerAuswahlFuellen(const SteuerKontext& k, const QString& steuer, int konto, int ersatzKonto,
                                   int sachkontenVon, int sachkontenBis);

// Discount account for settling an open item (ranges 110..115 of the chart); 0 when none.
int SkontoKontoErmitteln(const ProgrammStatus& status, int bereichsart, int konto, const QString& steuer);

// Gross amount from a net amount by the key's rate (reduced 7 / standard 19,
// 5 / 16 inside the reduced-rate period; keys 2, 8 and 92 are reduced, 0 is none).
bool BruttoAusNetto(Betrag netto, const QString& steuer, const QDate& datum, const QDate& ermaessigungVon,
                    const QDate& ermaessigungBis, Betrag& brutto);

} // namespace kivo
