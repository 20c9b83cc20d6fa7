#pragma once
#include "booking/Kontensaetze.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class Datenbank; }

// Fields the validation marks red.
enum class KontoFeld {
    Bezeichnung, Nachname, Kundennummer, Bankverbindungen, Mandatsreferenz, MandatsunterschriftDatum, PLZ,
    TSName, Textschluessel, SkontoSatz, eMail, Oeffentlich, Konto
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
// German postcodes have five digits (their place is looked up), Austrian and
// Swiss ones four; others (with letters) are taken as typed, up to five characters.
bool PostleitzahlZulaessig(const QString& plz);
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
