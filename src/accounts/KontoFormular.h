#pragma once
#include <QDate>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class Datenbank; }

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

// Fields the validation marks red.
enum class KontoFeld {
    Bezeichnung, Nachname, Kundennummer, Bankverbindungen, Mandatsreferenz, MandatsunterschriftDatum, PLZ,
    TSName, Textschluessel, SkontoSatz, eMail, Oeffentlich
};

struct KontoPruefung {
    QSet<KontoFeld> fehler;
    QList<QPair<KontoFeld, QString>> gruende;   // each red field with why, in the order found
    bool abgebrochen = false;   // a question was answered with No: stop without marking
    bool ok() const { return fehler.isEmpty() && !abgebrochen; }
    void rot(KontoFeld feld, const QString& grund)
    {
        fehler << feld;
        gruende.append({feld, grund});
    }
};

// The field's caption on the account form.
QString KontoFeldName(KontoFeld feld);

inline const QString kRotHinweis = QStringLiteral("rot = benötigte oder fehlerhafte Einträge");

// Empty form for a new account of a kind (defaults of the form).
tKontoFormular KontoFormularNeu(int kontoArt, int konto, const QString& bezeichnung);

// Loads an existing account visible to the company; message when not found.
QString KontoLaden(storage::Datenbank& archiv, const QString& mnr, int kontoArt, int konto, tKontoFormular& f);

// Customer branch check: a message, or empty.
QString FilialPruefung(storage::Datenbank& archiv, const QString& mnr, int zeilenID, int konto, bool oeffentlich);

// Similar-name check: state 0 (similar names found or empty), 1 (words
// found), 2 (nothing similar) and the hint text.
struct NamensPruefung {
    int zustand = 0;
    QString hinweis;
};
NamensPruefung BezeichnungsPruefung(storage::Datenbank& archiv, int kontoArt, const QString& bezeichnung, int konto);

// All checks of the form; messages and questions go through dialoge.
KontoPruefung KontoPruefen(storage::Datenbank& archiv, const ProgrammStatus& status, tKontoFormular& f, Dialoge& dialoge,
                           const QString& knopfUebernehmen = QStringLiteral("Bezeichnung übernehmen"),
                           const QString& knopfAendern = QStringLiteral("Bezeichnung ändern"));

// Saves account, payment data, bank rows and, for a new account, its text key,
// all in one transaction. Empty on success, else the message (nothing saved).
QString KontoSpeichern(storage::Datenbank& archiv, const ProgrammStatus& status, tKontoFormular& f);

// "Folgendes Konto ist mit der Kundennummer ..." when another account of the
// same kind has that customer number for the company; else empty.
QString KundennummerHinweis(storage::Datenbank& archiv, const QString& mnr, const tKontoFormular& f);

// Wildcard pattern test with * and ? (e-mail check "*@*.*").
bool PasstMuster(const QString& text, const QString& muster);

} // namespace kivo
