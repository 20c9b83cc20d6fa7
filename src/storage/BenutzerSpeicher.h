#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace kivo::storage {
class Datenbank;

// One row of Benutzer as the program uses it. An empty status reads as 2 (user).
struct BenutzerSatz {
    int ID = 0;
    QString BenutzerName;
    QString Kuerzel;
    QString Passwort;        // hash
    int UserStatus = 2;      // 0 system, 1 administrator, 2 user
    bool Aktiv = false;
    bool NurLesen = false;
    bool HinweisImportKundenRechnungen = false;
    QString LetzteVersion;
};

// One right of a user in a company.
struct BenutzerRecht {
    QString MNr;
    int RID1 = 0;
    int RID2 = 0;
};

// One stored view setting of a user (lists, columns, window sizes).
struct BenutzerEinstellungSatz {
    QString MNr;
    int EID1 = 0;
    int EID2 = 0;
    bool anzeigen = true;
    int Hoehe = 0;
    int Breite = 0;
};

// The user tables of the area file: Benutzer, Benutzerrechte and
// Benutzereinstellungen.
class BenutzerSpeicher {
public:
    explicit BenutzerSpeicher(Datenbank& bereich) : m_db(bereich) {}

    QList<BenutzerSatz> alle();
    // Active users who may sign in to a company (system and administrators, or with a right there), by name.
    QList<BenutzerSatz> anmeldbar(const QString& mnr);
    bool lesen(int id, BenutzerSatz& satz);
    // Another user (not ausserID) has the name, ignoring case and surrounding blanks.
    bool nameVergeben(const QString& name, int ausserID);
    // The user's status; -1 when there is no such user.
    int status(int id);
    // Inserts the user with the given ID (0: the next free one, which is returned).
    int anlegen(BenutzerSatz satz, int zvSortierung = 1);
    // Name, short name, status, read-only, active and version of an existing user.
    void aendern(const BenutzerSatz& satz);
    void passwortSetzen(int id, const QString& hash);
    // The user with the user's rights.
    void loeschen(int id);
    void letzteVersionSetzen(int id, const QString& version);
    // The administrator notice: -1 no such user, 0 not yet shown, 1 shown.
    int adminHinweis(int id);
    void adminHinweisGezeigt(int id, const QDateTime& am);
    void hinweisImportKundenRechnungenGezeigt(int id);
    // The sort order of the open-item proposals (1 when empty).
    int zvSortierung(int id);
    void zvSortierungSetzen(int id, int sortierung);
    QByteArray erfassungslisteLayout(int id);
    void erfassungslisteLayoutSetzen(int id, const QByteArray& layout);

    // Companies where each user holds a right.
    QMap<int, QStringList> betriebeJeBenutzer();
    QStringList betriebe(int id);
    QList<BenutzerRecht> rechte(int id);
    bool hatRecht(int id, const QString& mnr, int rid1, int rid2);
    // Rights the target holds that the acting user lacks in the same company.
    qint64 fehlendeRechte(int zielID, int handelnderID);
    void rechteSetzen(int id, const QList<BenutzerRecht>& rechte);

    // Settings of the company and those for every company.
    QList<BenutzerEinstellungSatz> einstellungen(int id, const QString& mnr);
    void einstellungenSetzen(int id, const QString& mnr, const QList<BenutzerEinstellungSatz>& liste);

private:
    Datenbank& m_db;
};

} // namespace kivo::storage
