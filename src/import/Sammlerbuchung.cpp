/*
 * Checks a selection of statement lines for a collector booking and computes their signed sum.
 */
#include "import/Sammlerbuchung.h"

namespace kivo {

QString SammlerSummePruefen(const QList<SammlerZeileAuswahl>& zeilen, Betrag& summe)
{
    summe = Betrag();
    if (zeilen.isEmpty())
        return QStringLiteral("Wählen Sie erst die Buchungen aus, die zu einem Sammler gehören!");
    for (const SammlerZeileAuswahl& z : zeilen) {
        if (z.belegdatum != zeilen.first().belegdatum)
            return QStringLiteral("Es ist eine Sammlerverbuchung nur über Buchungen eines Tages möglich!");
        // Only "E" adds; any other side subtracts. Lines E 100 and A 30 give 70.
        summe += z.seite == QLatin1String("E") ? z.betrag : -z.betrag;
    }
    return QString();
}

} // namespace kivo
