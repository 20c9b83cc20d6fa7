#pragma once
#include <QDate>
#include <QString>

namespace kivo {

// An amount as typed: "." are thousands separators, the first "," the
// decimal point; without a decimal point the number counts in cents
// (1234 -> 12,34). More than two decimals or no number: false, value 0.
bool BetragAusText(const QString& text, double& betrag);

// A date as typed: day, month and year separated by "." or ","; a missing
// month or year is taken from the working month; two-digit years are 20xx.
// Unreadable: an invalid date.
QDate DatumAusText(const QString& text, int arbeitsMonat, int arbeitsJahr);

// Money rounded to two decimals.
double Runden2(double betrag);
// "1.234,50" with thousands separators and two decimals.
QString BetragText(double betrag);

} // namespace kivo
