#pragma once
#include "common/Betrag.h"

#include <QDate>

namespace kivo {
struct tBuchungsListenEintrag;
namespace storage { class TDataModule1; }

// Where a cash booking first takes the cash balance below zero, walking the
// account's later rows in date and ID order; an invalid date when it never does.
struct KassenMinus {
    QDate datum;
    Betrag saldo;   // the balance at that point
};

// The walk of the cash check for the booking's first row: as a new booking,
// in place of the edited row (bearbeitungsID), or without the deleted one
// (loeschBuchungsID). With the daily sums it walks days and reads rows only
// on the days that need them.
KassenMinus KassenwegPruefen(storage::TDataModule1& dm, const tBuchungsListenEintrag& z, int bearbeitungsID, int loeschBuchungsID);

} // namespace kivo
