#pragma once
#include <QDate>

namespace kivo {

// Business days of the TARGET2 calendar, on which banks settle SEPA
// payments: every Monday to Friday except New Year's Day, Good Friday,
// Easter Monday, 1 May, 25 and 26 December.
bool Target2Geschaeftstag(const QDate& tag);

// The first business day after the day.
QDate NaechsterGeschaeftstag(const QDate& tag);

// Easter Sunday of a year (Gregorian calendar).
QDate Ostersonntag(int jahr);

} // namespace kivo
