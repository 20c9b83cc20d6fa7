#include "app/Rechte.h"
#include "storage/Abfrage.h"

namespace kivo {

using storage::Abfrage;

bool HatRecht(storage::Datenbank& bereich, const QString& mnr, int benutzerID, int userStatus, int rid2, int rid1)
{
    if (userStatus == 0 || userStatus == 1)
        return true;
    return bereich.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Benutzerrechte WHERE ID=? AND MNr=? AND RID1=? AND RID2=?"),
                              {benutzerID, mnr, rid1, rid2}).toLongLong() > 0;
}

namespace {
// Status of a user, or -1 when there is no such user.
int statusVon(storage::Datenbank& bereich, int id)
{
    Abfrage a(bereich, QStringLiteral("SELECT UserStatus FROM Benutzer WHERE ID=?"));
    a.binden(1, id);
    return a.naechste() ? int(a.ganzzahl(0, 2)) : -1;
}
} // namespace

bool DarfBenutzerBearbeiten(storage::Datenbank& bereich, int handelnderID, int zielID)
{
    const int a = statusVon(bereich, handelnderID);
    if (a < 0)
        return false;
    if (a == 0 || a == 1)
        return true;
    const int t = statusVon(bereich, zielID);
    if (t < 0 || t == 0 || t == 1)
        return false;
    if (handelnderID == zielID)
        return false;
    // Every right the target holds must be held by the acting user in the same company.
    const qint64 fehlend = bereich.einzelwert(QStringLiteral(
        "SELECT COUNT(*) FROM Benutzerrechte t WHERE t.ID=? AND NOT EXISTS "
        "(SELECT 1 FROM Benutzerrechte a WHERE a.ID=? AND a.MNr=t.MNr AND a.RID1=t.RID1 AND a.RID2=t.RID2)"),
        {zielID, handelnderID}).toLongLong();
    return fehlend == 0;
}

} // namespace kivo
