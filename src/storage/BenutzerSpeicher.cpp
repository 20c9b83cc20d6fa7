/*
 * Reads and writes user rows, their per-company rights and their stored view settings through the
 * one area connection held in m_db. Every SELECT of whole users shares kSpalten and satzAus, so
 * each result has the same column positions. Values are always bound, never pasted into SQL.
 * Replacing rights or settings first deletes the existing rows and then runs one prepared insert
 * per entry, resetting it before each row.
 */
#include "storage/BenutzerSpeicher.h"

#include "storage/Abfrage.h"

namespace kivo::storage {

namespace {

// satzAus reads these by position 0 to 8, so a column added or moved here must be moved there too.
const QString kSpalten = QStringLiteral("ID, BenutzerName, Kuerzel, Passwort, UserStatus, Aktiv, NurLesen, "
                                        "HinweisImportKundenRechnungen, LetzteVersion");

// NULL handling: ID reads as 0, texts as empty, UserStatus as 2 and the yes/no columns as false.
BenutzerSatz satzAus(const Abfrage& a)
{
    BenutzerSatz s;
    s.ID = int(a.ganzzahl(0));
    s.BenutzerName = a.text(1);
    s.Kuerzel = a.text(2);
    s.Passwort = a.text(3);
    // A NULL status falls back to 2, the same as the struct default, so such a row counts as an
    // ordinary user.
    s.UserStatus = int(a.ganzzahl(4, 2));
    s.Aktiv = a.janein(5, false);
    s.NurLesen = a.janein(6, false);
    s.HinweisImportKundenRechnungen = a.janein(7, false);
    s.LetzteVersion = a.text(8);
    return s;
}

// Steps the statement to its end; no rows gives an empty list.
QList<BenutzerSatz> saetze(Abfrage& a)
{
    QList<BenutzerSatz> liste;
    while (a.naechste())
        liste << satzAus(a);
    return liste;
}

} // namespace

QList<BenutzerSatz> BenutzerSpeicher::alle()
{
    Abfrage a(m_db, QStringLiteral("SELECT %1 FROM Benutzer ORDER BY ID").arg(kSpalten));
    return saetze(a);
}

QList<BenutzerSatz> BenutzerSpeicher::anmeldbar(const QString& mnr)
{
    // A NULL Aktiv counts as inactive through COALESCE. EXISTS keeps a user with several rights in
    // the company from showing up more than once. ID breaks ties between equal names.
    Abfrage a(m_db, QStringLiteral(
        "SELECT %1 FROM Benutzer b WHERE COALESCE(b.Aktiv, 0) <> 0 AND (b.UserStatus IN (0, 1) OR EXISTS "
        "(SELECT 1 FROM Benutzerrechte r WHERE r.ID = b.ID AND r.MNr = ?)) ORDER BY b.BenutzerName, b.ID").arg(kSpalten));
    a.binden(1, mnr);
    return saetze(a);
}

// When no row matches, satz is left as it was and false is returned.
bool BenutzerSpeicher::lesen(int id, BenutzerSatz& satz)
{
    Abfrage a(m_db, QStringLiteral("SELECT %1 FROM Benutzer WHERE ID=?").arg(kSpalten));
    a.binden(1, id);
    if (!a.naechste())
        return false;
    satz = satzAus(a);
    return true;
}

bool BenutzerSpeicher::nameVergeben(const QString& name, int ausserID)
{
    // Both sides are trimmed and lowercased, so " Anna " matches "anna". ID<>? leaves out the user
    // being edited: renaming user 5 to its own current name returns false.
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Benutzer WHERE LOWER(TRIM(BenutzerName))=LOWER(TRIM(?)) AND ID<>?"),
                           {name, ausserID})
               .toLongLong()
        > 0;
}

int BenutzerSpeicher::status(int id)
{
    Abfrage a(m_db, QStringLiteral("SELECT UserStatus FROM Benutzer WHERE ID=?"));
    a.binden(1, id);
    // -1 only for a missing row; a stored NULL status still reads as 2.
    return a.naechste() ? int(a.ganzzahl(0, 2)) : -1;
}

int BenutzerSpeicher::anlegen(BenutzerSatz s, int zvSortierung)
{
    // The next ID is the highest existing ID plus one, or 1 for an empty table. For IDs 1, 2 and 7
    // the new ID is 8, so gaps are never reused.
    if (s.ID == 0)
        s.ID = int(m_db.einzelwert(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM Benutzer")).toLongLong());
    // The column order here puts NurLesen before Aktiv, unlike the struct, so the value list must
    // follow this column list.
    m_db.ausfuehren(QStringLiteral("INSERT INTO Benutzer (ID, BenutzerName, Kuerzel, Passwort, UserStatus, NurLesen, Aktiv, "
                                   "LetzteVersion, ZVSortierung, HinweisImportKundenRechnungen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {s.ID, s.BenutzerName, s.Kuerzel, s.Passwort, s.UserStatus, s.NurLesen, s.Aktiv, s.LetzteVersion, zvSortierung,
                     s.HinweisImportKundenRechnungen});
    return s.ID;
}

void BenutzerSpeicher::aendern(const BenutzerSatz& s)
{
    // Password, notice flags, ZVSortierung and layout are left untouched; the password changes
    // only through passwortSetzen. An unknown ID changes no row.
    m_db.ausfuehren(QStringLiteral("UPDATE Benutzer SET BenutzerName=?, Kuerzel=?, UserStatus=?, NurLesen=?, Aktiv=?, LetzteVersion=? "
                                   "WHERE ID=?"),
                    {s.BenutzerName, s.Kuerzel, s.UserStatus, s.NurLesen, s.Aktiv, s.LetzteVersion, s.ID});
}

void BenutzerSpeicher::passwortSetzen(int id, const QString& hash)
{
    m_db.ausfuehren(QStringLiteral("UPDATE Benutzer SET Passwort=? WHERE ID=?"), {hash, id});
}

void BenutzerSpeicher::loeschen(int id)
{
    // Rights go first so no right rows remain for the removed ID; Benutzereinstellungen rows of
    // the user are not deleted here.
    m_db.ausfuehren(QStringLiteral("DELETE FROM Benutzerrechte WHERE ID=?"), {id});
    m_db.ausfuehren(QStringLiteral("DELETE FROM Benutzer WHERE ID=?"), {id});
}

void BenutzerSpeicher::letzteVersionSetzen(int id, const QString& version)
{
    m_db.ausfuehren(QStringLiteral("UPDATE Benutzer SET LetzteVersion=? WHERE ID=?"), {version, id});
}

int BenutzerSpeicher::adminHinweis(int id)
{
    Abfrage a(m_db, QStringLiteral("SELECT HinweisAdminKennwort FROM Benutzer WHERE ID=?"));
    a.binden(1, id);
    if (!a.naechste())
        return -1;
    // A NULL notice column reads as 0, not yet shown.
    return a.janein(0, false) ? 1 : 0;
}

void BenutzerSpeicher::adminHinweisGezeigt(int id, const QDateTime& am)
{
    // Marks the notice as shown and stores when, in one statement.
    m_db.ausfuehren(QStringLiteral("UPDATE Benutzer SET HinweisAdminKennwort=?, HinweisAdminKennwortDatum=? WHERE ID=?"), {true, am, id});
}

void BenutzerSpeicher::hinweisImportKundenRechnungenGezeigt(int id)
{
    m_db.ausfuehren(QStringLiteral("UPDATE Benutzer SET HinweisImportKundenRechnungen=? WHERE ID=?"), {true, id});
}

int BenutzerSpeicher::zvSortierung(int id)
{
    // COALESCE turns a NULL column into 1.
    return int(m_db.einzelwert(QStringLiteral("SELECT COALESCE(ZVSortierung, 1) FROM Benutzer WHERE ID=?"), {id}).toLongLong());
}

void BenutzerSpeicher::zvSortierungSetzen(int id, int sortierung)
{
    m_db.ausfuehren(QStringLiteral("UPDATE Benutzer SET ZVSortierung=? WHERE ID=?"), {sortierung, id});
}

QByteArray BenutzerSpeicher::erfassungslisteLayout(int id)
{
    return m_db.einzelwert(QStringLiteral("SELECT GridViewErfassungen FROM Benutzer WHERE ID=?"), {id}).toByteArray();
}

void BenutzerSpeicher::erfassungslisteLayoutSetzen(int id, const QByteArray& layout)
{
    m_db.ausfuehren(QStringLiteral("UPDATE Benutzer SET GridViewErfassungen=? WHERE ID=?"), {layout, id});
}

QMap<int, QStringList> BenutzerSpeicher::betriebeJeBenutzer()
{
    QMap<int, QStringList> zugriff;
    // DISTINCT collapses several rights in one company, so each user lists each MNr once, sorted.
    // Users without any right are absent from the map.
    Abfrage r(m_db, QStringLiteral("SELECT DISTINCT ID, MNr FROM Benutzerrechte ORDER BY ID, MNr"));
    while (r.naechste())
        zugriff[int(r.ganzzahl(0))] << r.text(1);
    return zugriff;
}

QStringList BenutzerSpeicher::betriebe(int id)
{
    QStringList liste;
    Abfrage a(m_db, QStringLiteral("SELECT DISTINCT MNr FROM Benutzerrechte WHERE ID=? ORDER BY MNr"));
    a.binden(1, id);
    while (a.naechste())
        liste << a.text(0);
    return liste;
}

QList<BenutzerRecht> BenutzerSpeicher::rechte(int id)
{
    QList<BenutzerRecht> liste;
    Abfrage r(m_db, QStringLiteral("SELECT MNr, RID1, RID2 FROM Benutzerrechte WHERE ID=? ORDER BY MNr, RID1, RID2"));
    r.binden(1, id);
    while (r.naechste())
        liste << BenutzerRecht{r.text(0), int(r.ganzzahl(1)), int(r.ganzzahl(2))};
    return liste;
}

bool BenutzerSpeicher::hatRecht(int id, const QString& mnr, int rid1, int rid2)
{
    // Matches all four keys exactly; any count above zero means the right is held.
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Benutzerrechte WHERE ID=? AND MNr=? AND RID1=? AND RID2=?"),
                           {id, mnr, rid1, rid2}).toLongLong() > 0;
}

qint64 BenutzerSpeicher::fehlendeRechte(int zielID, int handelnderID)
{
    // Counts the target's rows with no identical (MNr, RID1, RID2) row for the acting user. With
    // target rights (A,1,1) and (A,1,2) and actor right (A,1,1), the result is 1; 0 means the
    // actor holds all the target holds.
    return m_db.einzelwert(QStringLiteral(
        "SELECT COUNT(*) FROM Benutzerrechte t WHERE t.ID=? AND NOT EXISTS "
        "(SELECT 1 FROM Benutzerrechte a WHERE a.ID=? AND a.MNr=t.MNr AND a.RID1=t.RID1 AND a.RID2=t.RID2)"),
        {zielID, handelnderID}).toLongLong();
}

void BenutzerSpeicher::rechteSetzen(int id, const QList<BenutzerRecht>& rechte)
{
    // The whole set is replaced: an empty list leaves the user with no rights, and duplicates in
    // the list are inserted as given.
    m_db.ausfuehren(QStringLiteral("DELETE FROM Benutzerrechte WHERE ID=?"), {id});
    Abfrage neu(m_db, QStringLiteral("INSERT INTO Benutzerrechte (ID, MNr, RID1, RID2) VALUES (?, ?, ?, ?)"));
    for (const BenutzerRecht& r : rechte) {
        // Resetting clears the previous run so the same prepared statement can execute again with
        // new bindings.
        neu.zuruecksetzen();
        neu.bindenAlle({id, r.MNr, r.RID1, r.RID2});
        neu.ausfuehren();
    }
}

QList<BenutzerEinstellungSatz> BenutzerSpeicher::einstellungen(int id, const QString& mnr)
{
    // Company rows and rows for every company (NULL or empty MNr) come back together, in no set
    // order. A NULL anzeigen reads as true.
    Abfrage a(m_db, QStringLiteral("SELECT MNr, EID1, EID2, anzeigen, Hoehe, Breite FROM Benutzereinstellungen "
                                   "WHERE ID=? AND (MNr=? OR MNr IS NULL OR MNr='')"));
    a.bindenAlle({id, mnr});
    QList<BenutzerEinstellungSatz> liste;
    while (a.naechste())
        liste << BenutzerEinstellungSatz{a.text(0), int(a.ganzzahl(1)), int(a.ganzzahl(2)), a.janein(3, true), int(a.ganzzahl(4)),
                                         int(a.ganzzahl(5))};
    return liste;
}

void BenutzerSpeicher::einstellungenSetzen(int id, const QString& mnr, const QList<BenutzerEinstellungSatz>& liste)
{
    // Deletes the same rows einstellungen reads, the all-company ones included, then writes every
    // entry under mnr; each entry's own MNr is not used.
    m_db.ausfuehren(QStringLiteral("DELETE FROM Benutzereinstellungen WHERE ID=? AND (MNr=? OR MNr IS NULL OR MNr='')"), {id, mnr});
    Abfrage neu(m_db, QStringLiteral("INSERT INTO Benutzereinstellungen (ID, MNr, EID1, EID2, anzeigen, Hoehe, Breite) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const auto& e : liste) {
        neu.zuruecksetzen();
        neu.bindenAlle({id, mnr, e.EID1, e.EID2, e.anzeigen, e.Hoehe, e.Breite});
        neu.ausfuehren();
    }
}

} // namespace kivo::storage
