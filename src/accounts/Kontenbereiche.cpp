#include "accounts/Kontenbereiche.h"
#include "common/ProgrammStatus.h"
#include "storage/StammSpeicher.h"

namespace kivo {

void KontenbereicheLaden(ProgrammStatus& status, storage::Datenbank& stamm)
{
    status.Kontenbereiche.clear();
    for (const auto& b : storage::StammSpeicher(stamm).kontenbereiche(status.Kontenplan))
        status.Kontenbereiche << tKontenbereich{b.id, b.von, b.bis, b.bezeichnung, b.kontentabelle};
}

} // namespace kivo
