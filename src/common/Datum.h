#pragma once
#include <QDate>
#include <QString>

namespace kivo {

// German weekday names: "Montag" ... "Sonntag" and "Mo" ... "So".
QString WochentagName(const QDate& datum);
QString WochentagKurz(const QDate& datum);

} // namespace kivo
