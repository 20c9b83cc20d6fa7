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

std::pair<int, int> KontenbereichGrenzen(const ProgrammStatus& status, int id)
{
    for (const auto& b : status.Kontenbereiche)
        if (b.ID == id)
            return {b.KontoVon, b.KontoBis};
    return {0, 0};
}

bool IstImKontenbereich(const ProgrammStatus& status, int konto, int id)
{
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
