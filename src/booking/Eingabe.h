#pragma once
#include <QDate>
#include <QString>

#include "common/Betrag.h"

namespace kivo {

// An amount as typed in the mask: "." are thousands separators, the first
// "," the decimal point; without a decimal point the number counts in cents
// (1234 -> 12,34). More than two decimals, no number or more than the
// largest amount: false, value 0.
bool BetragAusText(const QString& text, Betrag& betrag);
// An amount typed in euros ("2,5", "1.234"), as discount amounts and the
// fields of lists and forms are; 0 when the text is no amount.
Betrag BetragAusEuroText(const QString& text);

// A date as typed: day, month and year separated by "." or ","; a missing
// month or year is taken from the working month; two-digit years are 20xx.
// Unreadable: an invalid date.
QDate DatumAusText(const QString& text, int arbeitsMonat, int arbeitsJahr);


} // namespace kivo
