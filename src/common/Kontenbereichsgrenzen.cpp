/*
 * Looks up account ranges by ID in the Kontenbereiche of the shared ProgrammStatus, scanning the
 * whole list on each call.
 */
#include "common/Kontenbereichsgrenzen.h"
#include "common/ProgrammStatus.h"

namespace kivo {

std::pair<int, int> KontenbereichGrenzen(const ProgrammStatus& status, int id)
{
    for (const auto& b : status.Kontenbereiche)
        if (b.ID == id)
            return {b.KontoVon, b.KontoBis};
    return {0, 0};
}

bool IstImKontenbereich(const ProgrammStatus& status, int konto, int id)
{
    // Unlike KontenbereichGrenzen, every row with the ID is checked, so a number in a later row
    // with the same ID still counts.
    for (const auto& b : status.Kontenbereiche)
        if (b.ID == id && konto >= b.KontoVon && konto <= b.KontoBis)
            return true;
    return false;
}

bool IstGeldkonto(const ProgrammStatus& status, int konto)
{
    return IstImKontenbereich(status, konto, Bereich::Kasse) || IstImKontenbereich(status, konto, Bereich::Bank);
}

} // namespace kivo
