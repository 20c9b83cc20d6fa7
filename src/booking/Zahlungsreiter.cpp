#include "booking/Zahlungsreiter.h"

#include "booking/Eingabe.h"

#include <cmath>

namespace kivo {

double RundenHalbGerade(double wert)
{
    // Cents first, freed of binary noise (2,375 is stored as 2,37499...), so
    // that a half that was typed is seen as a half; ties go to the even cent.
    const double cent = std::round(wert * 100.0 * 1e6) / 1e6;
    const double unten = std::floor(cent);
    double gerundet = std::round(cent);
    if (std::fabs(cent - unten - 0.5) < 1e-6)
        gerundet = std::fmod(unten, 2.0) == 0.0 ? unten : unten + 1.0;
    return gerundet / 100.0;
}

double SkontoBetragAusSatz(double satz, double betrag)
{
    return RundenHalbGerade(satz * betrag / 100.0);
}

double SkontoSatzAusBetrag(double skontoBetrag, double betrag)
{
    if (betrag == 0.0)
        return 0.0;
    return RundenHalbGerade(skontoBetrag * 100.0 / betrag);
}

QString ZahlbetragText(double betrag, double skontoBetrag)
{
    return QStringLiteral("Zahlbetrag: ") + BetragText(RundenHalbGerade(betrag - skontoBetrag));
}

ZVTermine ZVTermineBerechnen(const QDate& belegdatum, int valutatage, int skontotage, int nettotage)
{
    ZVTermine t;
    if (!belegdatum.isValid())
        return t;
    t.valuta = belegdatum.addDays(valutatage);
    t.skonto = t.valuta.addDays(skontotage);
    t.netto = t.valuta.addDays(nettotage);
    return t;
}

int TageAusDatum(const QDate& basis, const QDate& datum)
{
    if (!basis.isValid() || !datum.isValid())
        return -1;
    const qint64 tage = basis.daysTo(datum);
    return tage < 0 ? -1 : int(tage);
}

int NettotageMonatsende(const QDate& belegdatum)
{
    if (!belegdatum.isValid())
        return 0;
    return int(belegdatum.daysTo(QDate(belegdatum.year(), belegdatum.month(), belegdatum.daysInMonth())));
}

} // namespace kivo
