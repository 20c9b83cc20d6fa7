#pragma once
#include "common/Betrag.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// Pulls the format descriptions and the audit DTD into the program (resources of a static library).
void DatevRessourcenEinbinden();

namespace kivo {

// One column of the booking batch as the format describes it.
struct DatevFeld {
    int nr = 0;
    QString name;
    QString typ;          // string, decimal, integer, date, boolean
    int laenge = 0;       // strings and integers: at most so many characters (0: any)
    int stellen = 0;      // decimals: digits in all
    int nachkomma = 0;
    bool pflicht = false;
    QString datumsformat; // "%d%m" and the like
    QString muster;       // allowed characters, as the format gives them
};
// The 120 columns of the booking batch (format version 9), in order.
const QList<DatevFeld>& DatevBuchungsfelder();

// The header line shared by the booking batch (category 21) and the
// debtor/creditor master data (category 16).
struct DatevKopf {
    bool stammdaten = false;
    QDateTime erzeugt;
    QString herkunft;        // two letters
    QString exportiertVon;   // at most 25 characters
    int berater = 0;
    int mandant = 0;
    QDate wjBeginn;
    int sachkontenlaenge = 4;
    QDate von, bis;          // booking batch only
    QString bezeichnung;     // at most 30 characters
    QString diktatkuerzel;   // at most 2 characters
    bool festschreibung = false;
};
QString DatevKopfzeile(const DatevKopf& k);
// The column-name line of the booking batch.
QString DatevSpaltenzeile();

// One booking line: the gross amount, positive, with "S" or "H" for Konto.
struct DatevBuchung {
    Betrag umsatz;
    QString sollHaben;
    int konto = 0;
    int gegenkonto = 0;
    QString buSchluessel;
    QDate belegdatum;
    QString belegfeld1;
    QString buchungstext;
};
QString DatevBuchungszeile(const DatevBuchung& b);

// Values in the format's notation.
QString DatevText(const QString& text);    // in quotes, quotes doubled
QString DatevKonto(int konto);             // general-ledger accounts with at least four digits
// "Belegfeld 1" takes only letters a-z, digits and $ & % * + - /: umlauts are
// spelt out, dots, blanks, underscores, commas and colons become "-", anything
// else goes; at most 36 characters. geaendert says whether the value changed.
QString DatevBelegfeld(const QString& roh, bool& geaendert);
// A text as far as Windows-1252 holds it ("?" for the rest), cut to laenge.
QString DatevTextKuerzen(const QString& roh, int laenge, bool& geaendert);

// The columns of the debtor/creditor master data (254) and whether each is a text.
struct DatevStammSpalte {
    QString name;
    bool text = true;
};
const QList<DatevStammSpalte>& DatevStammSpalten();

} // namespace kivo
