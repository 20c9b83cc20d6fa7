#include "app/Benutzereinstellungen.h"
#include "storage/Abfrage.h"

namespace kivo {

using storage::Abfrage;

tBenutzerEinstellungListe BenutzereinstellungenLaden(storage::Datenbank& bereich, int benutzerID, const QString& mnr)
{
    tBenutzerEinstellungListe liste;
    Abfrage a(bereich, QStringLiteral("SELECT MNr, EID1, EID2, anzeigen, Hoehe, Breite FROM Benutzereinstellungen "
                                      "WHERE ID=? AND (MNr=? OR MNr IS NULL OR MNr='')"));
    a.bindenAlle({benutzerID, mnr});
    while (a.naechste()) {
        tBenutzerEinstellung e;
        e.BenutzerID = benutzerID;
        e.MNr = a.text(0);
        e.EID1 = int(a.ganzzahl(1));
        e.EID2 = int(a.ganzzahl(2));
        e.anzeigen = a.janein(3, true);
        e.Hoehe = int(a.ganzzahl(4));
        e.Breite = int(a.ganzzahl(5));
        e.geladen = true;
        liste << e;
    }
    return liste;
}

void BenutzereinstellungenSpeichern(storage::Datenbank& bereich, int benutzerID, const QString& mnr,
                                    const tBenutzerEinstellungListe& liste)
{
    storage::Transaktion t(bereich);
    bereich.ausfuehren(QStringLiteral("DELETE FROM Benutzereinstellungen WHERE ID=? AND (MNr=? OR MNr IS NULL OR MNr='')"),
                       {benutzerID, mnr});
    for (const auto& e : liste)
        bereich.ausfuehren(QStringLiteral("INSERT INTO Benutzereinstellungen (ID, MNr, EID1, EID2, anzeigen, Hoehe, Breite) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           {benutzerID, mnr, e.EID1, e.EID2, e.anzeigen, e.Hoehe, e.Breite});
    t.bestaetigen();
}

QByteArray ErfassungslisteLayoutLesen(storage::Datenbank& bereich, int benutzerID)
{
    return bereich.einzelwert(QStringLiteral("SELECT GridViewErfassungen FROM Benutzer WHERE ID=?"), {benutzerID}).toByteArray();
}

void ErfassungslisteLayoutSpeichern(storage::Datenbank& bereich, int benutzerID, const QByteArray& layout)
{
    storage::Abfrage a(bereich, QStringLiteral("UPDATE Benutzer SET GridViewErfassungen=? WHERE ID=?"));
    a.bindenAlle({layout, benutzerID});
    a.ausfuehren();
}

} // namespace kivo
