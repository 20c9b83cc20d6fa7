#pragma once
#include "common/Betrag.h"
#include "import/Schnittstellen.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>

namespace kivo {

// How a delimited or fixed-width file is read.
struct tsnOptionen {
    QChar trenner = QLatin1Char(';');
    bool festeBreite = false;
    int ersteZeile = 2;           // first data line, 1-based
    int ueberschriftZeile = 1;    // below 1: none
    int jahr = QDate::currentDate().year();   // for dates written without a year
};

enum class CsvTyp { Text, Dezimal, Datum, Ganzzahl };

// A column the reader takes from each line.
struct tsnSpaltenTyp {
    QString name;                 // staging field (ImportSpaltenName)
    QString titel;                // title in the header line
    QString importSpalte;         // logical column, upper case
    int position = 0;             // 1-based field; 0: by title
    int laenge = 0, start = 1;    // fixed width
    CsvTyp typ = CsvTyp::Text;
};

// One data line: every field as read, and the registered columns' values
// (Betrag, QDate, int or QString by the column's type).
struct tsnZeile {
    int zeilennummer = 0;         // the line the record starts on
    QString fehler;               // what of the line cannot be read (an amount that is none); empty when all can
    QStringList felder;
    QVariantList werte;
};

struct tsnListe {
    QStringList ueberschrift;
    QList<tsnZeile> zeilen;
};

// Fields of a line: split at the separator outside double quotes, each
// trimmed, one enclosing pair of double quotes removed (a doubled quote
// inside stands for one).
QStringList CsvFelder(QStringView zeile, QChar trenner);

// The reader's columns for the resolved interface columns, in their order.
QList<tsnSpaltenTyp> CsvSpalten(const QList<tSpalte>& benoetigt);

// A German amount: "1.234,56", "-24,95", "12,5", "7", "" (0): an optional
// sign, thousands points only between groups of three digits, the comma
// before the decimals. False for anything else ("-12.50", "1,234.56",
// "12,34 EUR") and above the largest amount.
bool DeutscherBetragLesen(QStringView text, Betrag& betrag);
// As DeutscherBetragLesen; text that is no amount gives 0.
Betrag CsvDezimal(QStringView text);
// "2102" (DDMM in jahr), "210218", "21022018", "21.2.18", "21.02.2018";
// invalid when empty or impossible.
QDate CsvDatum(QStringView text, int jahr);
// A number with a decimal point ("8.85", "-18.150"): the third and further
// decimals rounded half away from zero. False when the text is no number.
bool PunktDezimalLesen(QStringView text, Betrag& betrag);

// Reads the text's records from the first data line on (empty lines
// skipped). A record ends at a line break outside a quoted field; a field
// that starts with a double quote may hold line breaks.
tsnListe CsvLesen(const QString& text, const tsnOptionen& optionen, const QList<tsnSpaltenTyp>& spalten);

// The booking year of a DATEV booking batch: fields 15 and 16 of its first
// line, both YYYYMMDD in the same year; 0 when that cannot be told.
int DatevCsvJahr(const QString& text);

} // namespace kivo
