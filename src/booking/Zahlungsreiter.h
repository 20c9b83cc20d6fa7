#pragma once
#include <QDate>
#include <QString>

#include "common/Betrag.h"

namespace kivo {

// Discount amount from the rate and the other way round (rate 0 when the
// amount is 0); an exact half goes to the even cent or hundredth.
Betrag SkontoBetragAusSatz(double satz, Betrag betrag);
double SkontoSatzAusBetrag(Betrag skontoBetrag, Betrag betrag);
// "Zahlbetrag: 116,62"
QString ZahlbetragText(Betrag betrag, Betrag skontoBetrag);

// Dates of the payment tab from the receipt date and the days.
struct ZVTermine {
    QDate valuta, skonto, netto;
};
ZVTermine ZVTermineBerechnen(const QDate& belegdatum, int valutatage, int skontotage, int nettotage);

// Days back from a typed date: value date against the receipt date,
// discount and due date against the value date. -1: the date lies before
// its base (the days become 0 and the focus stays in the field).
int TageAusDatum(const QDate& basis, const QDate& datum);

// "Mandatsunterschrift am:" of the payment tab: the signature date, "-" without a
// mandate (no reference: the date a conversion filled in was never signed) or
// without a real date (before 1900).
QString MandatsunterschriftText(const QString& mandatsreferenz, const QDate& unterschrift);

// Net days for "due at month end": from the receipt date to its month's last day.
int NettotageMonatsende(const QDate& belegdatum);

} // namespace kivo
