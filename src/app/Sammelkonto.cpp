/*
 * Creates the collective customer account in the archive inside one transaction, only when its
 * number is still free.
 */
#include "app/Sammelkonto.h"
#include "booking/KontenSpeicher.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

namespace kivo {

bool SammelkontoKundenSicherstellen(ProgrammStatus& status, storage::TDataModule1& dm)
{
    storage::Datenbank& archiv = dm.Archiv();
    KontenSpeicher konten(archiv);
    storage::Transaktion t(archiv);
    // An existing account with this number, of any kind, stops the creation.
    if (konten.nummerVergeben(kSammelkontoKunden))
        return false;
    konten.kundeAnlegen(status.MNr, kSammelkontoKunden, QStringLiteral("Sammelkonto Kunden"), true, false, true);
    t.bestaetigen();
    return true;
}

} // namespace kivo
