#include "accounts/Kontenbereiche.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"

namespace kivo {

void KontenbereicheLaden(ProgrammStatus& status, storage::Datenbank& stamm)
{
    status.Kontenbereiche.clear();
    storage::Abfrage a(stamm, QStringLiteral("SELECT ID, KontoVon, KontoBis, Bezeichnung, Kontentabelle FROM Kontenbereiche "
                                             "WHERE Kontenplan=? ORDER BY ID, KontoVon"));
    a.binden(1, status.Kontenplan);
    while (a.naechste())
        status.Kontenbereiche << tKontenbereich{int(a.ganzzahl(0)), int(a.ganzzahl(1)), int(a.ganzzahl(2)), a.text(3), a.text(4)};
}

} // namespace kivo
