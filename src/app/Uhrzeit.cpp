/*
 * Formats a date and time as the clock text: weekday name, then zero-padded day, month, four-digit
 * year, hour and minute, so 9:05 shows as 09:05.
 */
#include "app/Uhrzeit.h"
#include "common/Datum.h"

namespace kivo {

QString UhrzeitText(const QDateTime& zeitpunkt)
{
    const QDate d = zeitpunkt.date();
    const QTime t = zeitpunkt.time();
    return QStringLiteral("%1, %2.%3.%4 %5:%6 Uhr")
        .arg(WochentagName(d))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace kivo
