#pragma once
#include "common/Betrag.h"
#include <QString>

namespace kivo {

struct ProgrammStatus;
struct tBuchungsbereich;
namespace storage { class TDataModule1; }

// The three figures of the panel above the booking line for the working month.
struct SaldenWerte {
    bool sichtbar = false;
    QString titel1, titel2, titel3;
    Betrag wert1, wert2, wert3;
};

// Money areas: opening balance, movements and closing balance of the area's
// account (only with the right to see them); invoice areas: the sums at the
// normal rate, at the reduced rate and of the credits.
SaldenWerte SaldenAnzeigeBerechnen(const ProgrammStatus& status, storage::TDataModule1& dm, const tBuchungsbereich& bereich,
                                   bool geldkontensaldenSehen);
// One booking's share of an invoice area's sums in the working month (its
// stored rows); empty for other areas. Saving takes the old share out and
// puts the new one in, instead of summing the month again.
SaldenWerte SaldenBeitrag(const ProgrammStatus& status, storage::TDataModule1& dm, const tBuchungsbereich& bereich, int buchungsID);
// The shown sums less a booking's old share plus its new one.
SaldenWerte SaldenVerschoben(const SaldenWerte& gezeigt, const SaldenWerte& vorher, const SaldenWerte& neu);

} // namespace kivo
