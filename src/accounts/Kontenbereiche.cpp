#include "accounts/Kontenbereiche.h"
#include "storage/Abfrage.h"

namespace kivo {

void Kontenbereiche::laden(storage::Datenbank& stamm, int kontenplan)
{
    m_bereiche.clear();
    storage::Abfrage a(stamm, QStringLiteral("SELECT ID, KontoVon, KontoBis, Bezeichnung, Kontentabelle FROM Kontenbereiche "
                                             "WHERE Kontenplan=? ORDER BY ID, KontoVon"));
    a.binden(1, kontenplan);
    while (a.naechste())
        m_bereiche << tKontenbereich{int(a.ganzzahl(0)), int(a.ganzzahl(1)), int(a.ganzzahl(2)), a.text(3), a.text(4)};
}

std::pair<int, int> Kontenbereiche::grenzen(int id) const
{
    for (const auto& b : m_bereiche)
        if (b.ID == id)
            return {b.KontoVon, b.KontoBis};
    return {0, 0};
}

bool Kontenbereiche::enthaelt(int id, int konto) const
{
    for (const auto& b : m_bereiche)
        if (b.ID == id && konto >= b.KontoVon && konto <= b.KontoBis)
            return true;
    return false;
}

bool Kontenbereiche::istGeldkonto(int konto) const
{
    return enthaelt(Bereich::Kasse, konto) || enthaelt(Bereich::Bank, konto);
}

} // namespace kivo
