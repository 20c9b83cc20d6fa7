#pragma once
#include "booking/ErfassungenSpeicher.h"
#include "common/Betrag.h"
#include "reports/Bericht.h"

#include <functional>

namespace kivo {

// Hands every row of a report's booking query to the visitor, in order.
using Zeilenquelle = std::function<void(const std::function<void(const ErfassungsZeile&)>&)>;

// An amount as the reports print it: "1.234,56".
QString Berichtsbetrag(Betrag b);

// Money-account areas: running balance from the opening balance, moved only
// by main rows on the area's account (or by every row when bereichsKonto
// is 0); "Addition" and "Endsaldo" below.
Bericht GeldkontenBericht(const Berichtskopf& kopf, int bereichsKonto, Betrag anfangssaldo, const Zeilenquelle& zeilen);

// Invoice areas (kinds 3, 4, 5): signed invoice amount per row and the
// tax-class subtotals.
Bericht RechnungenBericht(const Berichtskopf& kopf, int bereichsart, const Zeilenquelle& zeilen);

struct KontoblattAngaben {
    int konto = 0;
    QString kontoName;
    QDate von, bis;
    Betrag anfangssaldo;
    bool personenkonto = false;
    bool geldkonto = false;   // cash or bank: opening balance and "Endsaldo"
};

// Every booking of one account, also where it is the counter account, with
// its sums and "Saldo" (the account's balance over the period, as the
// checks compute it); a money account's sheet ends with "Endsaldo".
Bericht KontoblattBericht(const Berichtskopf& kopf, const KontoblattAngaben& a, const Zeilenquelle& zeilen);

// The left and right amount of an account-sheet row (the row carries its area's kind).
struct KontoblattBetraege {
    Betrag links, rechts;
};
KontoblattBetraege KontoblattSeiten(int konto, bool geldkonto, const ErfassungsZeile& z);

} // namespace kivo
