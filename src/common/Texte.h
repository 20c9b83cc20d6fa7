#pragma once
#include <QString>

namespace kivo {

// Upper-casing for name comparisons: a-z and ä, ö, ü become capitals,
// every other character stays as it is (ß, accented letters, digits).
QString GrossSchreiben(const QString& text);

// Case-insensitive comparison under the rule above.
bool NamenGleich(const QString& a, const QString& b);

// Adds a trailing "/" to a directory unless it already ends with one.
QString MitTrenner(const QString& verzeichnis);

// A text of digits 0-9 only, at least one (bank codes, account numbers).
bool NurZiffern(QStringView text);

// Integer value of a text, or the fallback when the text is not a whole number.
int GanzzahlAusText(const QString& text, int ersatz);

// A decimal typed the German way ("1.234,5"): dots group, the comma
// separates; 0 when the text is not a number.
double DezimalAusText(const QString& text);
// A decimal (a rate) the German way with two decimals: "2,50".
QString DezimalText(double wert);

// The text of a file written by another program: UTF-8 with or without
// byte-order mark, otherwise Windows-1252 as German office programs save.
QString TextAusDateiInhalt(const QByteArray& inhalt);

} // namespace kivo
