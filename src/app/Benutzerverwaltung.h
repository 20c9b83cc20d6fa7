#pragma once
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace kivo {
struct ProgrammStatus;
namespace storage { class Datenbank; }

// One line of the user administration list.
struct BenutzerZeile {
    int id = 0;
    QString kuerzel;
    int bild = 0;          // 0..11, see BenutzerBild
    QString zugriffAuf;    // companies with rights, joined by ";"
    QString name;
    int status = 2;
    bool aktiv = false;
};

// Image of a user: groups of three for status 0, 1, 2 and anything else;
// inside a group: inactive, active without password, active with password.
int BenutzerBild(int status, bool aktiv, bool hatPasswort);

QList<BenutzerZeile> BenutzerListe(storage::Datenbank& bereich);

// One right that can be granted in a company.
struct RechtEintrag {
    int rid1 = 0;
    int rid2 = 0;
    QString bezeichnung;
};
// Rights offered for a company: its active and activated booking areas,
// then the fixed rights.
QList<RechtEintrag> RechteFuerBetrieb(storage::Datenbank& daten);

// Every company of the area (directories with a company file) with the
// rights offered for it.
struct BetriebRechte {
    QString mnr;
    QList<RechtEintrag> rechte;
};
QList<BetriebRechte> BetriebeMitRechten(const QString& root, const QString& bereich, const QString& passwort);

// The content of the user dialog.
struct BenutzerFormular {
    // Keiner: the main user (status locked); AdminNurLesen: an administrator
    // who may look at everything and change nothing (status 1 with NurLesen).
    enum class Status { Keiner, Admin, AdminNurLesen, Benutzer };
    int id = 0;                                      // 0 = new user
    QString name;
    QString kuerzel;
    QString passwort;
    QString passwortWiederholung;
    Status status = Status::Benutzer;
    bool aktiv = true;
    // ticked companies -> ticked rights (RID1, RID2)
    QMap<QString, QList<QPair<int, int>>> rechte;
};

// Messages of the user administration.
namespace BenutzerMeldung {
inline const QString KeineRechteBearbeiten = QStringLiteral("Sie haben nicht die nötigen Rechte, um diesen Benutzer zu bearbeiten!");
inline const QString KeineRechteLoeschen = QStringLiteral("Sie haben nicht die nötigen Rechte, um diesen Benutzer zu löschen!");
inline const QString Gesperrt = QStringLiteral("Dieser Benutzer ist für Sie gesperrt!");
inline const QString NameFehlt = QStringLiteral("Geben Sie einen Benutzernamen ein!");
// The sign-in list tells users apart by name only.
inline const QString NameVergeben = QStringLiteral("Ein Benutzer mit diesem Namen ist bereits vorhanden!");
inline const QString PasswoerterUngleich = QStringLiteral("Die Passwörter stimmen nicht überein!");
inline const QString ZuVieleRechte = QStringLiteral("Sie können keinem User mehr Rechte geben, als Sie selber besitzen!");
}

// Whether the signed-in user may open the target for editing; empty when
// allowed, else the message to show.
QString BenutzerBearbeitenPruefen(storage::Datenbank& bereich, const ProgrammStatus& angemeldet, int zielID);

// Loads a user into the dialog content (both password fields stay empty).
BenutzerFormular BenutzerFormularLaden(storage::Datenbank& bereich, int id);

// Checks and saves the dialog content. Returns an empty text when saved,
// else the message; a new user's id is set in the form.
QString BenutzerSpeichern(storage::Datenbank& bereich, const ProgrammStatus& angemeldet, BenutzerFormular& formular,
                          const QString& version);

// Deletes a user with its rights; empty when done, else the message.
QString BenutzerLoeschenPruefen(storage::Datenbank& bereich, const ProgrammStatus& angemeldet, int zielID);
void BenutzerLoeschen(storage::Datenbank& bereich, int zielID);

// After sign-in: true when the user last worked with another program
// version (and had one stored); the current version is stored either way.
bool LetzteVersionPruefen(storage::Datenbank& bereich, int benutzerID, const QString& version);

// The one-time hint on an administrator password (hosted mode): true when
// it is due now; it is then marked as shown.
bool AdminHinweisFaellig(storage::Datenbank& bereich, int benutzerID);
inline const QString kAdminHinweis = QStringLiteral(
    "Zum erweiterten Schutz Ihrer Daten empfehlen wir Ihnen ein Administrator-Passwort zu hinterlegen. Mit diesem Passwort "
    "aktivieren Sie eine weitere Schutzebene für die Sicherheit Ihrer Daten.\r\rDarüber hinaus haben Sie die Möglichkeit, "
    "weiteren Personen z.B. dem ZHK-Sachbearbeiter den Zugang zu Ihren Daten freizuschalten, indem Sie zusätzliche Benutzer "
    "anlegen.\r\r(siehe Menüpunkt \"STAMMDATEN - BENUTZER\")");

} // namespace kivo
