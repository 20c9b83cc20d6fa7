#include "storage/UpdateTransaktionen.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "common/ProgrammStatus.h"

namespace kivo::storage {

bool UpdateTransaktionenArchivStarten(TDataModule1& dm, const ProgrammStatus& status, const QDateTime& programmDatum)
{
    Datenbank& bereich = dm.Bereich();
    // Each account plan has its own archive: the correction runs once per plan.
    // Records from before the plan was written count for the company that
    // made them (whose archive is this company's when it is the same one).
    if (bereich.einzelwert(QStringLiteral("SELECT COUNT(*) FROM UpdateTransaktionen WHERE TransaktionsID=1 AND (Kontenplan=? "
                                          "OR (Kontenplan IS NULL AND MNr=?))"),
                           {status.Kontenplan, status.MNr})
            .toLongLong()
        > 0)
        return false;
    // The archive and the users file are two files: the correction is
    // idempotent, so it is made first and recorded after it succeeded.
    dm.Archiv().ausfuehren(QStringLiteral("UPDATE Kunden SET oeffentlich=0 WHERE Konto>=30000 AND Konto<=69998"));
    bereich.ausfuehren(QStringLiteral(
        "INSERT INTO UpdateTransaktionen (TransaktionsID, Bezeichnung, MNr, AktualisiertAm, AktualisiertVon, "
        "UpdateDatum, UpdateVersion, Kontenplan) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {1, QStringLiteral("bestimmten Kundenkonten filialübergreifend entziehen"), status.MNr,
         QDateTime::currentDateTime(), status.BenutzerID, programmDatum, status.ProgrammVersion, status.Kontenplan});
    return true;
}

qint64 KontenupdatesSeit(Datenbank& bereich, int kontenplan, const QDate& katalogDatum)
{
    return bereich
        .einzelwert(QStringLiteral("SELECT COUNT(*) FROM UpdateTransaktionen WHERE TransaktionsID=2 AND Kontenplan=? AND UpdateDatum>=?"),
                    {kontenplan, katalogDatum})
        .toLongLong();
}

void KontenupdateMerken(Datenbank& bereich, const ProgrammStatus& status, const QDate& katalogDatum)
{
    bereich.ausfuehren(QStringLiteral("INSERT INTO UpdateTransaktionen (TransaktionsID, Bezeichnung, MNr, AktualisiertAm, AktualisiertVon, "
                                      "UpdateDatum, UpdateVersion, Kontenplan) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {2, QStringLiteral("Kontenupdate aus dem zentralen Kontenkatalog"), status.MNr, QDateTime::currentDateTime(),
                        status.BenutzerID, katalogDatum, status.ProgrammVersion, status.Kontenplan});
}

} // namespace kivo::storage
