#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace kivo {

// Records of the account tables of the archive file (Sachkonten, Kunden,
// Lieferanten, KontoZVDaten, KontoBankverbindungen) as the account store
// reads and writes them.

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

// One line of the account update's log (KontenUpdateInfo).
struct KontenUpdateZeile {
    QDate Datum;
    int Konto = 0;
    QString Bezeichnung, BezeichnungAlt, FDSuchname;
    int Aktualisierungsart = 0;   // 0 added, 1 name changed
    bool FehlerBeiTSAnlage = false;
};

// One row of the bank list of an account.
struct tBankzeile {
    QString IBAN;
    QString BIC;
    QString Bankleitzahl;
    QString Kontonummer;
    QString AbweichenderKontoinhaber;
    bool Geprueft = false;
    bool Standard = false;
};

// Everything the account form holds for a customer, supplier or cost supplier.
struct tKontoFormular {
    int ID = -1;                     // row of the account table, -1 = new row
    int Konto = 0;                   // 0 = assign a number on saving
    int KontoArt = 0;
    bool Person = false;             // person kind "Person" (else "Firma")
    bool NameGesperrt = false;       // predefined numbers: the name cannot change
    QString Bezeichnung, Titel, Nachname, Vorname, Bezeichnung2, Bezeichnung3;
    QString Strasse, PLZ, Ort, Postfach, Telefonnummer, Faxnummer, eMailAdresse, Zusatztext;
    bool ZusatztextPopup = false;
    bool Oeffentlich = true;
    QString Kundennummer;
    double SkontoSatz = 0.0;
    int SkontoTage = 0;
    int NettoTage = 0;
    bool NettoFaelligkeitMonatsende = false;
    bool Bankeinzug = false;
    bool OPOS = true;
    int ZVBank = 0;
    QString Mandatsreferenz;
    QDate MandatsunterschriftDatum;
    QList<tBankzeile> Bankverbindungen;
    // New accounts: the text key created with the account, and whether the
    // user confirmed the name ("Bezeichnung übernehmen").
    QString TSName;
    bool BezeichnungBestaetigt = true;
    int AnzahlTextschluessel = 0;

    bool istNeu() const { return ID < 0; }
    // "Müller Dr., Hans" for persons; the name line for companies.
    QString zusammengesetzteBezeichnung() const;
    // A bank connection is required: customer with direct debit, supplier without.
    bool bankverbindungNoetig() const;
};

// One row of a customer or supplier list.
struct PersonenkontoZeile {
    int ID = 0;
    int Konto = 0;
    QString Bezeichnung, Nachname, Vorname, Titel;
    QString Strasse, PLZ, Ort, Postfach, Telefonnummer, Faxnummer, eMailAdresse;
    bool Oeffentlich = false;
    bool nOPOS = true;
    bool nBankeinzug = false;
    int SkontoTage = 0;
    double SkontoSatz = 0.0;
    int NettoTage = 0;
    QString Kundennummer, Kontonummer, Bankleitzahl, IBAN, BIC;
    bool Verwendet = false;
    bool geprueft = false;
    QString AngelegtVonMNr;
    // Value of a column for display ("" for unknown fields).
    QVariant wert(const QString& feld) const;
};

} // namespace kivo
