#include "app/Sammelkonto.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

namespace kivo {

bool SammelkontoKundenSicherstellen(ProgrammStatus& status, storage::TDataModule1& dm)
{
    storage::Datenbank& archiv = dm.Archiv();
    const qint64 vorhanden = archiv.einzelwert(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM Sachkonten WHERE Konto=?) + (SELECT COUNT(*) FROM Kunden WHERE Konto=?) "
        "+ (SELECT COUNT(*) FROM Lieferanten WHERE Konto=?)"),
        {kSammelkontoKunden, kSammelkontoKunden, kSammelkontoKunden}).toLongLong();
    if (vorhanden > 0)
        return false;
    storage::Transaktion t(archiv);
    archiv.ausfuehren(QStringLiteral("INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, AngelegtVonMNr) VALUES (?, ?, ?, ?)"),
                      {kSammelkontoKunden, QStringLiteral("Sammelkonto Kunden"), true, status.MNr});
    archiv.ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, Bankeinzug, OPOS) VALUES (?, ?, ?, ?)"),
                      {status.MNr, kSammelkontoKunden, false, true});
    t.bestaetigen();
    return true;
}

} // namespace kivo
