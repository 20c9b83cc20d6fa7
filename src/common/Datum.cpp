/*
 * Gives German weekday and month names from fixed tables. Weekdays are indexed by dayOfWeek minus
 * one, so Monday is the first entry.
 */
#include "common/Datum.h"

namespace kivo {

QString WochentagName(const QDate& datum)
{
    static const char16_t* const namen[] = {u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag",
                                           u"Freitag", u"Samstag", u"Sonntag"};
    return QString::fromUtf16(namen[datum.dayOfWeek() - 1]);
}

QString WochentagKurz(const QDate& datum)
{
    static const char* const kurz[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    return QString::fromLatin1(kurz[datum.dayOfWeek() - 1]);
}

QString MonatsName(int monat)
{
    static const char16_t* const namen[] = {u"Januar", u"Februar", u"März", u"April", u"Mai", u"Juni", u"Juli",
                                           u"August", u"September", u"Oktober", u"November", u"Dezember"};
    // Months outside 1..12 give an empty string rather than reading outside the table.
    return monat >= 1 && monat <= 12 ? QString::fromUtf16(namen[monat - 1]) : QString();
}

} // namespace kivo
