#pragma once
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace kivo {

enum class Ausrichtung { Links, Rechts, Mitte };

// One column of a template's data band; widths in millimetres.
struct Berichtsspalte {
    QString titel;
    double breiteMm = 20;
    Ausrichtung ausrichtung = Ausrichtung::Links;
};

// What a template fixes: its columns, orientation and the labels of its
// summary. The renderer reads this; no template draws itself.
struct Berichtsvorlage {
    QString name;
    bool quer = false;
    QList<Berichtsspalte> spalten;
};

struct Zelle {
    QString text;
    bool rot = false;
    bool unsichtbar = false;   // printed white (a tax key of 0 in the account list)
};

enum class Zeilenart {
    Daten,        // one row of the data band
    Gruppenkopf,  // bold, across the whole width
    Gruppenfuss,  // bold, with cells
    Summe,        // bold, with a line above
    Paar,         // label and value (company data, account blocks)
    Leer,         // an empty line
};

struct Berichtszeile {
    Zeilenart art = Zeilenart::Daten;
    QList<Zelle> zellen;
    bool durchgestrichen = false;
    bool kursivGrau = false;       // split parts: italic on silver
    bool neueSeite = false;        // begins a new page (one page per record)
    bool zusammenhalten = false;   // a group header stays with the next row

    static Berichtszeile daten(const QStringList& texte);
    static Berichtszeile kopf(const QString& text);
    static Berichtszeile paar(const QString& bezeichnung, const QString& wert);
    static Berichtszeile summe(const QStringList& texte);
};

// The values every report carries: title band and page footer.
struct Berichtskopf {
    QString berichtsname;
    QStringList zusatzzeilen;
    QStringList seitenkopf;        // lines above the column header on every page
    QImage logo;
    QString benutzername;
    QString mandantennummer;
    QString betrieb;
    QString inhaber;
    QDateTime gedrucktAm;
};

// A filled report: template, header values and bands. Rows are kept as
// text; pages are laid out and drawn one at a time when it is rendered.
struct Bericht {
    Berichtsvorlage vorlage;
    Berichtskopf kopf;
    QList<Berichtszeile> anfang;   // under the column header, page 1 only
    QList<Berichtszeile> zeilen;
    QList<Berichtszeile> summe;    // after the last row
    bool spaltenkopf = true;       // list templates; the company data has none
};

} // namespace kivo
