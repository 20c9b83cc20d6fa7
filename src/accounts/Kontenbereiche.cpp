/*
 * Replaces the account ranges in the program state with those of the current status.Kontenplan.
 */
#include "accounts/Kontenbereiche.h"
#include "common/ProgrammStatus.h"
#include "storage/StammSpeicher.h"

namespace kivo {

void KontenbereicheLaden(ProgrammStatus& status, storage::Datenbank& stamm)
{
    status.Kontenbereiche.clear();
    status.Kontenbereiche = storage::StammSpeicher(stamm).kontenbereiche(status.Kontenplan);
}

} // namespace kivo
