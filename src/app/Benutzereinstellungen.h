#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }

// A window setting of a user; the keys EID1/EID2 are chosen by the screens.
struct tBenutzerEinstellung {
    int BenutzerID = 0;
    QString MNr;
    int EID1 = 0;
    int EID2 = 0;
    bool anzeigen = true;
    int Hoehe = 0;
    int Breite = 0;
    bool geladen = false;
};
using tBenutzerEinstellungListe = QList<tBenutzerEinstellung>;

// Rows of the user for the company, and rows without company (valid everywhere).
tBenutzerEinstellungListe BenutzereinstellungenLaden(storage::Datenbank& bereich, int benutzerID, const QString& mnr);
// Replaces exactly those rows by the list, stored for the company.
void BenutzereinstellungenSpeichern(storage::Datenbank& bereich, int benutzerID, const QString& mnr,
                                    const tBenutzerEinstellungListe& liste);

// The layout of the entry list a user left behind; empty when none.
QByteArray ErfassungslisteLayoutLesen(storage::Datenbank& bereich, int benutzerID);
void ErfassungslisteLayoutSpeichern(storage::Datenbank& bereich, int benutzerID, const QByteArray& layout);

} // namespace kivo
