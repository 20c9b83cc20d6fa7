/*
 * Pure helpers for the payment tab that keep no state. They convert between discount amount and
 * rate through Betrag with half-even rounding, build the paid-amount label, derive the value,
 * discount and net dates from the receipt date, turn typed dates back into day counts, and produce
 * the month-end net days and the mandate signature text.
 */
#include "booking/Zahlungsreiter.h"

#include "common/Betrag.h"


namespace kivo {

Betrag SkontoBetragAusSatz(double satz, Betrag betrag)
{
    return betrag.mitProzent(satz, Rundung::HalbGerade);
}

double SkontoSatzAusBetrag(Betrag skontoBetrag, Betrag betrag)
{
    return skontoBetrag.prozentVon(betrag, Rundung::HalbGerade);
}

QString ZahlbetragText(Betrag betrag, Betrag skontoBetrag)
{
    return QStringLiteral("Zahlbetrag: ") + (betrag - skontoBetrag).text();
}

ZVTermine ZVTermineBerechnen(const QDate& belegdatum, int valutatage, int skontotage, int nettotage)
{
    ZVTermine t;
    if (!belegdatum.isValid())
        return t;
    // Discount and net dates count from the value date, not the receipt date. Example: receipt
    // 10.03., valuta 2, skonto 8, netto 30 gives 12.03., 20.03. and 11.04.; an invalid receipt
    // date leaves all three invalid.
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
    // A date before its base yields -1 rather than a negative count.
    return tage < 0 ? -1 : int(tage);
}

int NettotageMonatsende(const QDate& belegdatum)
{
    if (!belegdatum.isValid())
        return 0;
    // Example: 10.03.2024 to 31.03.2024 gives 21; the month's last day itself gives 0.
    return int(belegdatum.daysTo(QDate(belegdatum.year(), belegdatum.month(), belegdatum.daysInMonth())));
}

QString MandatsunterschriftText(const QString& mandatsreferenz, const QDate& unterschrift)
{
    if (mandatsreferenz.trimmed().isEmpty() || !unterschrift.isValid() || unterschrift.year() < 1900)
        return QStringLiteral("-");
    return unterschrift.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace kivo
