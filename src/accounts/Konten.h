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

// General-ledger account by number text; an area that is empty reads "kb".
bool SachkontoLesen(storage::Datenbank& archiv, const QString& kontoText, tSachkonto& konto);
// Personal account visible to the company (shared rows first).
bool PersonenkontoLesen(storage::Datenbank& archiv, const QString& mnr, int konto, tPersonenkonto& ergebnis);
// The name of a general-ledger account, else of the personal account the company may use; empty when neither.
QString KontoBezeichnungLesen(storage::Datenbank& archiv, const QString& mnr, int konto);
bool KontoVorhanden(storage::Datenbank& archiv, const QString& mnr, int konto);
// Whether the account belongs to a cooperation (central regulator or partner): its items are always collected.
bool KontoInKooperation(storage::Datenbank& daten, int konto);
tKontoZVDaten KontoZVDatenLesen(storage::Datenbank& archiv, const QString& mnr, int konto);
QString OrtZurPLZ(storage::Datenbank& stamm, const QString& plz);

} // namespace kivo
