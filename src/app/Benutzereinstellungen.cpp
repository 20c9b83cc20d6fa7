/*
 * Converts between a user's settings rows in the area database and the tBenutzerEinstellung
 * records used by the screens, and reads and writes the stored layout of the entry list. Each
 * loaded record is marked as geladen. Saving replaces the user's rows for the company with the
 * whole list in one transaction.
 */
#include "app/Benutzereinstellungen.h"
#include "storage/BenutzerSpeicher.h"
#include "storage/Datenbank.h"

namespace kivo {

tBenutzerEinstellungListe BenutzereinstellungenLaden(storage::Datenbank& bereich, int benutzerID, const QString& mnr)
{
    tBenutzerEinstellungListe liste;
    for (const storage::BenutzerEinstellungSatz& s : storage::BenutzerSpeicher(bereich).einstellungen(benutzerID, mnr)) {
        tBenutzerEinstellung e;
        // The user ID comes from the parameter, not from the row.
        e.BenutzerID = benutzerID;
        e.MNr = s.MNr;
        e.EID1 = s.EID1;
        e.EID2 = s.EID2;
        e.anzeigen = s.anzeigen;
        e.Hoehe = s.Hoehe;
        e.Breite = s.Breite;
        e.geladen = true;
        liste << e;
    }
    return liste;
}

void BenutzereinstellungenSpeichern(storage::Datenbank& bereich, int benutzerID, const QString& mnr,
                                    const tBenutzerEinstellungListe& liste)
{
    // bestaetigen is reached only when einstellungenSetzen returns normally, so the rows are
    // confirmed only as a whole.
    storage::Transaktion t(bereich);
    QList<storage::BenutzerEinstellungSatz> saetze;
    for (const auto& e : liste)
        saetze << storage::BenutzerEinstellungSatz{mnr, e.EID1, e.EID2, e.anzeigen, e.Hoehe, e.Breite};
    storage::BenutzerSpeicher(bereich).einstellungenSetzen(benutzerID, mnr, saetze);
    t.bestaetigen();
}

QByteArray ErfassungslisteLayoutLesen(storage::Datenbank& bereich, int benutzerID)
{
    return storage::BenutzerSpeicher(bereich).erfassungslisteLayout(benutzerID);
}

void ErfassungslisteLayoutSpeichern(storage::Datenbank& bereich, int benutzerID, const QByteArray& layout)
{
    storage::BenutzerSpeicher(bereich).erfassungslisteLayoutSetzen(benutzerID, layout);
}

} // namespace kivo
