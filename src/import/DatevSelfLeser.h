#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <array>

namespace kivo {

// An administration record of the EV01 file: one data file.
struct TVerwaltungssatz {
    int DateiNr = 0;
    int Anwendungsnummer = 0;     // 11: booking data
    int Mandantennummer = 0;
    QDate DatumVon, DatumBis;
    QString Beraternummer;
    QString Passwort;
    QByteArray sVerwaltungssatz;
    bool ungueltig = false;
};

struct TDatevSelfWert {
    QString sWert;
    QVariant vWert;               // int, Betrag, QDate or QString; invalid when the field was absent
};

// The fields of a booking record, by their row in the field table.
namespace DatevFeld {
enum : int {
    BetragPlus = 0, BetragMinus, Buchungsschluessel, Gegenkonto, Rechnungsnummer, Belegfeld2, Belegdatum, Konto, Kostenstelle,
    Kostenstelle2, KostMenge, Skonto, Buchungstext, Steuersatz, Waehrung, Anzahl
};
}

struct DatevSelfBuchung {
    std::array<TDatevSelfWert, DatevFeld::Anzahl> Werte;
    QByteArray sWerte;
    bool betragAusserhalb = false;   // an amount field beyond the largest amount (its value left invalid)
};

// Reads a DATEV self-booker data medium: the administration file the user
// picks (EV01) and the data files "ED" + number beside it. Every fault is
// collected; the reader never stops at the first.
class DatevSelfLeser {
public:
    // Reads the administration file and checks every booking data file's header.
    bool VerwaltungsdateiLesen(const QString& pfad);
    // The booking records of an administration record's data file (booking data only).
    QList<DatevSelfBuchung> BuchungenLesen(int index) const;
    // The data file of a record: the EV01 file's folder + "ED" + five digits + its extension.
    QString DatendateiName(int dateiNr) const;

    QString EV01Dateiname;
    struct {
        QString Beraternummer, Beratername;
        int AnzahlDatendateien = 0;
    } Header;
    int UeberleseneVerwaltungssaetze = 0;
    QList<TVerwaltungssatz> Verwaltungssaetze;
    QByteArray sEV01Satz;
    bool fehlerhaft = false;
    QStringList sFehler;

private:
    void fehler(const QString& text);
    void datendateiPruefen(TVerwaltungssatz& v);
};

// Splits one booking record's text into its fields (the rules of the field
// table: a field ends at a separator or at the key of a later row).
DatevSelfBuchung DatevSatzZerlegen(QByteArray text, const QDate& von, const QDate& bis);

} // namespace kivo
