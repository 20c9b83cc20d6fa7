/*
 * Builds the booking-list view for the signed-in user from the stored short name, the split option
 * and the display rights for private and staff accounts.
 */
#include "app/Listensicht.h"
#include "app/Rechte.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"

namespace kivo {

ListenSicht ListenSichtErmitteln(const ProgrammStatus& status, storage::TDataModule1& dm)
{
    ListenSicht sicht;
    sicht.kuerzel = status.Kuerzel;
    sicht.aufteilungenZeigen = status.Optionen.AufteilungInBuchungsListeAnzeigen;
    // Status 0 and 1 hide nothing.
    if (status.UserStatus <= 1)
        return sicht;
    const QList<QPair<int, int>> gesperrt = {{104, Recht::PrivatkontenAnzeigen}, {105, Recht::PersonalkontenAnzeigen}};
    for (const auto& [bereichID, recht] : gesperrt) {
        // With the display right the area stays visible; without it, every matching entry of
        // Kontenbereiche is hidden.
        if (HatRecht(dm.Bereich(), status.MNr, status.BenutzerID, status.UserStatus, recht, Recht::Anzeige))
            continue;
        for (const auto& b : status.Kontenbereiche)
            if (b.ID == bereichID)
                sicht.verborgeneBereiche << b;
    }
    return sicht;
}

} // namespace kivo
