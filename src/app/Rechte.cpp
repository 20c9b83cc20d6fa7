#include "app/Rechte.h"
#include "storage/BenutzerSpeicher.h"
#include "storage/Datenbank.h"

namespace kivo {

bool HatRecht(storage::Datenbank& bereich, const QString& mnr, int benutzerID, int userStatus, int rid2, int rid1)
{
    if (userStatus == 0 || userStatus == 1)
        return true;
    return storage::BenutzerSpeicher(bereich).hatRecht(benutzerID, mnr, rid1, rid2);
}

bool DarfBenutzerBearbeiten(storage::Datenbank& bereich, int handelnderID, int zielID)
{
    storage::BenutzerSpeicher benutzer(bereich);
    const int a = benutzer.status(handelnderID);
    if (a < 0)
        return false;
    if (a == 0 || a == 1)
        return true;
    const int t = benutzer.status(zielID);
    if (t < 0 || t == 0 || t == 1)
        return false;
    if (handelnderID == zielID)
        return false;
    // Every right the target holds must be held by the acting user in the same company.
    return benutzer.fehlendeRechte(zielID, handelnderID) == 0;
}

} // namespace kivo
