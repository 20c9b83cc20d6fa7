#pragma once
#include <QDate>
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }

struct tSachkonto {
    int Konto = 0;
    QString Bezeichnung;
    QString Steuer;
    QString Steuerbereich;
};

struct tPersonenkonto {
    int Konto = 0;
    QString Bezeichnung;
    QString Nachname;
    QString Strasse;
    QString PLZ;
    QString Ort;
    QString ZusatzText;
    bool ZusatztextPopup = false;
};

// Payment data of a personal account for one company (KontoZVDaten).
struct tKontoZVDaten {
    int ZVBank = 0;
    int StandardBankVerbindung = -1;
    int NettoTage = 0;
    int SkontoTage = 0;
    double SkontoSatz = 0.0;
    bool Bankeinzug = false;
    QString Kundennummer;
    bool OPOS = true;
    bool gefunden = false;
    QString Mandatsreferenz;
    QDate MandatsunterschriftDatum;
    bool NettoFaelligkeitMonatsende = false;
};

// The account tables of the archive file (Sachkonten, Kunden, Lieferanten,
// KontoZVDaten) as the booking side reads them. It lives with the booking
// module, below the account forms, which keep their own statements until
// they move here.
class KontenSpeicher {
public:
    explicit KontenSpeicher(storage::Datenbank& archiv) : m_db(archiv) {}

    // The general-ledger account as stored (an empty tax area stays empty); false when there is none.
    bool sachkontoLesen(int konto, tSachkonto& ergebnis);
    // A customer or supplier account the company sees (shared rows first); false when there is none.
    bool personenkontoLesen(const QString& mnr, int konto, tPersonenkonto& ergebnis);
    // The company's payment data of the account; without a row the defaults (suppliers collect).
    tKontoZVDaten zvDatenLesen(const QString& mnr, int konto);
    // The name of a customer or supplier account; empty when there is none.
    QString personenkontoName(int konto);
    // A general-ledger account, or a personal account the company sees.
    bool vorhanden(const QString& mnr, int konto);
    // The company's payment data of the account: open items kept (no row counts as yes), direct debit.
    bool offenePostenGefuehrt(const QString& mnr, int konto);
    bool bankeinzug(const QString& mnr, int konto);

private:
    storage::Datenbank& m_db;
};

} // namespace kivo
