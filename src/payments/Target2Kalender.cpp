/*
 * Decides TARGET2 business days. Weekends and four fixed holidays are excluded, and Good Friday
 * and Easter Monday are derived from Easter Sunday computed by arithmetic alone.
 * NaechsterGeschaeftstag steps forward one day at a time until it reaches such a day.
 */
#include "payments/Target2Kalender.h"

namespace kivo {

QDate Ostersonntag(int jahr)
{
    // Anonymous Gregorian algorithm (Meeus/Jones/Butcher).
    const int a = jahr % 19, b = jahr / 100, c = jahr % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // The sum is always between 93 and 142, so dividing by 31 gives month 3 or 4, and the
    // remainder plus one gives the day; for example, 123 yields month 3, day 31.
    const int monat = (h + l - 7 * m + 114) / 31, tag = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(jahr, monat, tag);
}

bool Target2Geschaeftstag(const QDate& tag)
{
    // An invalid date is never a business day; dayOfWeek counts Monday as 1, so 6 and 7 are the
    // weekend.
    if (!tag.isValid() || tag.dayOfWeek() >= 6)
        return false;
    const int m = tag.month(), d = tag.day();
    if ((m == 1 && d == 1) || (m == 5 && d == 1) || (m == 12 && (d == 25 || d == 26)))
        return false;
    const QDate ostern = Ostersonntag(tag.year());
    // Good Friday is two days before Easter Sunday, Easter Monday one day after.
    return tag != ostern.addDays(-2) && tag != ostern.addDays(1);
}

QDate NaechsterGeschaeftstag(const QDate& tag)
{
    // The search starts the day after, so a business day given as input still moves to the next
    // one.
    QDate t = tag.addDays(1);
    while (!Target2Geschaeftstag(t))
        t = t.addDays(1);
    return t;
}

} // namespace kivo
