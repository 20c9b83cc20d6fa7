#pragma once
#include <QDate>
#include <QString>

namespace kivo {

// German weekday names: "Montag" ... "Sonntag" and "Mo" ... "So".
QString WochentagName(const QDate& datum);
QString WochentagKurz(const QDate& datum);
// German month names, 1 = "Januar"; empty outside 1..12.
QString MonatsName(int monat);

} // namespace kivo
