#pragma once
#include "booking/Speichern.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kivo {

// The payment-date field: "," reads as ".", digits without a point get
// points after the 2nd and 4th digit (0501 → 05.01, 05012024 → 05.01.2024),
// missing month or year are the current ones, two-digit years 20xx. An
// unreadable part is replaced (day 1, current month/year) and makes it invalid;
// no date at all gives the first of the current month.
QDate ZVDatumAusText(const QString& text, const QDate& heute, bool* gueltig = nullptr);

// The due-date split: up to ten rows of date and amount.
constexpr int kFaelligkeitZeilen = 10;
// What is left of the invoice amount after all rows, rounded to cents.
Betrag FaelligkeitRest(Betrag rechnungsbetrag, const QList<FaelligkeitsTeil>& teile);
// Leaving an amount: the rows may not exceed the invoice; empty when fine.
QString FaelligkeitBetragPruefen(Betrag rechnungsbetrag, const QList<FaelligkeitsTeil>& teile);
// "OK": dates not before the first row, no negative amounts, fully split; empty when fine.
QString FaelligkeitenPruefen(Betrag rechnungsbetrag, const QList<FaelligkeitsTeil>& teile);

} // namespace kivo
