#include "app/Uhrzeit.h"

namespace kivo {

QString UhrzeitText(const QDateTime& zeitpunkt)
{
    static const char16_t* const tage[] = {u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag",
                                          u"Freitag", u"Samstag", u"Sonntag"};
    const QDate d = zeitpunkt.date();
    const QTime t = zeitpunkt.time();
    return QStringLiteral("%1, %2.%3.%4 %5:%6 Uhr")
        .arg(QString::fromUtf16(tage[d.dayOfWeek() - 1]))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace kivo
