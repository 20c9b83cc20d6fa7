#pragma once
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }

// Rights of Benutzerrechte (RID1, RID2).
namespace Recht {
constexpr int Buchungsbereich = 0;        // RID2 = BereichID
constexpr int Firmendaten = 1;
constexpr int Benutzerverwaltung = 2;
constexpr int Ruecksichern = 3;
constexpr int Monatstransfer = 4;
constexpr int Zahlungsverkehr = 5;
constexpr int Optionen = 6;
constexpr int Anzeige = 8;                // RID2 1 Privatkonten, 2 Personalkonten, 3 Geldkontensalden
constexpr int PrivatkontenAnzeigen = 1;
constexpr int PersonalkontenAnzeigen = 2;
constexpr int GeldkontensaldenAnzeigen = 3;
}

inline constexpr const char* kKeineBerechtigung = "Sie haben hierfür keine Berechtigung!";

// Status 0 (main user) and 1 (administrator) hold every right; status 2
// holds what Benutzerrechte lists for the company. Read at each call.
bool HatRecht(storage::Datenbank& bereich, const QString& mnr, int benutzerID, int userStatus, int rid2, int rid1);

// Whether user A may edit or delete user T.
bool DarfBenutzerBearbeiten(storage::Datenbank& bereich, int handelnderID, int zielID);

} // namespace kivo
