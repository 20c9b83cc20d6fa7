#include "storage/UpdateTransaktionen.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "common/ProgrammStatus.h"

namespace kivo::storage {

bool UpdateTransaktionenArchivStarten(TDataModule1& dm, const ProgrammStatus& status, const QDateTime& programmDatum)
{
    Datenbank& bereich = dm.Bereich();
    if (bereich.einzelwert(QStringLiteral("SELECT COUNT(*) FROM UpdateTransaktionen WHERE TransaktionsID=1")).toLongLong() > 0)
        return false;
    // The archive and the users file are two files: the correction is
    // idempotent, so it is made first and recorded after it succeeded.
    dm.Archiv().ausfuehren(QStringLiteral("UPDATE Kunden SET oeffentlich=0 WHERE Konto>=30000 AND Konto<=69998"));
    bereich.ausfuehren(QStringLiteral(
        "INSERT INTO UpdateTransaktionen (TransaktionsID, Bezeichnung, MNr, AktualisiertAm, AktualisiertVon, "
        "UpdateDatum, UpdateVersion) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {1, QStringLiteral("bestimmten Kundenkonten filialübergreifend entziehen"), status.MNr,
         QDateTime::currentDateTime(), status.BenutzerID, programmDatum, status.ProgrammVersion});
    return true;
}

} // namespace kivo::storage
