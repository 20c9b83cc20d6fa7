/*
 * Stores and reads text keys in the archive database: a key is one Textschluessel row plus an
 * ordered list of split accounts in AufteilungskontenTextschluessel, joined by TSID. One column
 * list drives the generic reading, inserting and updating of the main row. The split accounts are
 * written by deleting the key's old rows and inserting the new list in order. Writes that touch
 * several tables run in a storage::Transaktion that is confirmed only after the last statement.
 * The other methods are counts, lookups and lists in plain SQL, several of them limited to the
 * keys a company (mnr) may see.
 */
#include "booking/TextschluesselSpeicher.h"

#include "storage/Sichtbarkeit.h"
#include "storage/Spaltentabelle.h"


namespace kivo {

using storage::Abfrage;
using storage::Feld;
using storage::Spalte;

namespace {

using T = tTextschluessel;

// The columns of Textschluessel, once; ID first, it is never written.
const QList<Spalte<T>>& alleSpalten()
{
    // Built on the first call and reused after that. ID must stay the first entry, because mid(1)
    // drops exactly one column for inserts and updates. liste also depends on this order, since it
    // reads the account name at the position right after these 14 columns.
    static const QList<Spalte<T>> spalten = {
        Feld("ID", &T::ID),
        Feld("TSName", &T::TSName),
        Feld("Buchungstext", &T::Buchungstext),
        Feld("Konto", &T::Konto),
        Feld("Konto2", &T::Konto2),
        Feld("Betrag", &T::Betrag),
        Feld("Buchungsseite", &T::Buchungsseite),
        Feld("Steuer", &T::Steuer),
        Feld("Oeffentlich", &T::Oeffentlich),
        Feld("AngelegtVonMNr", &T::AngelegtVonMNr),
        Feld("Verwendet", &T::Verwendet),
        Feld("geaendert", &T::geaendert),
        Feld("ArchivAufteilungsKontenAusblenden", &T::ArchivAufteilungsKontenAusblenden),
        Feld("ErstesAufteilungskontoHauptkonto", &T::ErstesAufteilungskontoHauptkonto),
    };
    return spalten;
}

// Table name for the generic select, insert and update helpers; liste names the table directly in
// its own SQL.
const QString kTabelle = QStringLiteral("Textschluessel");

} // namespace

QList<int> TextschluesselSpeicher::aufteilungskonten(int id)
{
    // Reihenfolge holds the list index written by aufteilungskontenSchreiben, so the accounts come
    // back in the order they were saved. A key without split accounts gives an empty list.
    Abfrage k(m_db, QStringLiteral("SELECT Aufteilungskonto FROM AufteilungskontenTextschluessel WHERE TSID=? ORDER BY Reihenfolge"));
    k.binden(1, id);
    QList<int> konten;
    while (k.naechste())
        konten << int(k.ganzzahl(0));
    return konten;
}

void TextschluesselSpeicher::aufteilungskontenSchreiben(int id, const QList<int>& konten)
{
    // Replacing the whole set is done by deleting first; an empty konten leaves the key with no
    // split accounts. anlegen and aendern call this inside their transaction, so the delete and
    // the inserts are committed together.
    m_db.ausfuehren(QStringLiteral("DELETE FROM AufteilungskontenTextschluessel WHERE TSID=?"), {id});
    Abfrage neu(m_db, QStringLiteral("INSERT INTO AufteilungskontenTextschluessel (TSID, Aufteilungskonto, Reihenfolge) VALUES (?, ?, ?)"));
    for (int i = 0; i < konten.size(); ++i) {
        // The statement is prepared once and reset before each new binding. The index i becomes
        // Reihenfolge: konten {4400, 1200} gives the rows (id, 4400, 0) and (id, 1200, 1).
        neu.zuruecksetzen();
        neu.bindenAlle({id, konten[i], i});
        neu.ausfuehren();
    }
}

bool TextschluesselSpeicher::lesen(const QString& name, tTextschluessel& ts)
{
    // Only the first matching row is read if several keys share the name.
    Abfrage a(m_db, storage::Auswahl(alleSpalten(), kTabelle) + QStringLiteral(" WHERE TSName=?"));
    a.binden(1, name);
    if (!a.naechste())
        return false;
    ts = storage::ZeileLesen(alleSpalten(), a);
    ts.Aufteilungskonten = aufteilungskonten(ts.ID);
    return true;
}

int TextschluesselSpeicher::anlegen(const tTextschluessel& ts)
{
    storage::Transaktion t(m_db);
    // mid(1) leaves ID out, so the database numbers the row. The returned ID is then used to
    // attach the split accounts in the same transaction.
    const int id = int(storage::ZeileEinfuegen(m_db, kTabelle, alleSpalten().mid(1), ts));
    aufteilungskontenSchreiben(id, ts.Aufteilungskonten);
    t.bestaetigen();
    return id;
}

void TextschluesselSpeicher::aendern(const tTextschluessel& ts)
{
    // Verwendet is left out so that editing a key never clears the flag set by
    // alsVerwendetMarkieren.
    QList<Spalte<T>> spalten;
    for (const auto& s : alleSpalten().mid(1))
        if (s.name != QStringLiteral("Verwendet"))
            spalten << s;
    storage::Transaktion t(m_db);
    storage::ZeilenSetzen(m_db, kTabelle, spalten, ts, QStringLiteral("ID=?"), {ts.ID});
    aufteilungskontenSchreiben(ts.ID, ts.Aufteilungskonten);
    t.bestaetigen();
}

void TextschluesselSpeicher::loeschen(int id)
{
    // Rows that refer to the key are deleted before the key row itself, all in one transaction.
    storage::Transaktion t(m_db);
    // Learning entries point at their key and go with it.
    for (const char* sql : {"DELETE FROM LernEintraege WHERE TSID=?", "DELETE FROM AufteilungskontenTextschluessel WHERE TSID=?",
                            "DELETE FROM Textschluessel WHERE ID=?"})
        m_db.ausfuehren(QString::fromLatin1(sql), {id});
    t.bestaetigen();
}

void TextschluesselSpeicher::zuKontoLoeschen(int konto, const QString& mnr, bool alle)
{
    // With alle, the condition 1=1 turns off the visibility filter and only konto is bound.
    // Otherwise mnr is bound as the one value the visibility condition takes, after konto. The
    // same pair is reused for the learning entries below.
    const QString sicht = alle ? QStringLiteral("1=1") : storage::SichtbarkeitsBedingung();
    const QVariantList werte = alle ? QVariantList{konto} : QVariantList{konto, mnr};
    QList<int> ids;
    {
        // The IDs are collected in their own scope, so this query is finished before any row is
        // deleted.
        Abfrage a(m_db, QStringLiteral("SELECT ID FROM Textschluessel WHERE Konto=? AND %1").arg(sicht));
        a.bindenAlle(werte);
        while (a.naechste())
            ids << int(a.ganzzahl(0));
    }
    storage::Transaktion t(m_db);
    // Each key goes with its split accounts, not only its own row.
    for (const int id : ids)
        loeschen(id);
    // Learning entries are also removed by account, under the same visibility rule as the keys.
    m_db.ausfuehren(QStringLiteral("DELETE FROM LernEintraege WHERE Konto=? AND %1").arg(sicht), werte);
    t.bestaetigen();
}

bool TextschluesselSpeicher::nameVergeben(const QString& name, int ausserID)
{
    // The name is trimmed and compared case-insensitively. Passing the key's own ID lets a rename
    // keep its current name without counting as taken.
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Textschluessel WHERE UPPER(TSName)=UPPER(?) AND ID<>?"),
                           {name.trimmed(), ausserID}).toLongLong() > 0;
}

bool TextschluesselSpeicher::sichtbarVorhanden(const QString& mnr, const QString& name)
{
    // Besides the company's visible keys, keys whose owner is NULL or empty also count as seen.
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Textschluessel WHERE UPPER(TSName)=UPPER(?) "
                                          "AND (%1 OR COALESCE(AngelegtVonMNr, '')='')").arg(storage::SichtbarkeitsBedingung()),
                           {name.trimmed(), mnr}).toLongLong() > 0;
}

int TextschluesselSpeicher::anzahlZuKonto(int konto)
{
    return int(m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Textschluessel WHERE Konto=?"), {konto}).toLongLong());
}

QStringList TextschluesselSpeicher::zumKonto(int konto)
{
    // Name and booking text are separated by two spaces, and the list is sorted by name.
    Abfrage a(m_db, QStringLiteral("SELECT TSName, Buchungstext FROM Textschluessel WHERE Konto=? ORDER BY TSName"));
    a.binden(1, konto);
    QStringList liste;
    while (a.naechste())
        liste << a.text(0) + QStringLiteral("  ") + a.text(1);
    return liste;
}

QStringList TextschluesselSpeicher::buchungstexte(int konto, const QString& name)
{
    // Texts that are NULL or empty are skipped, and each text appears once.
    Abfrage a(m_db, QStringLiteral("SELECT DISTINCT Buchungstext FROM Textschluessel WHERE (Konto=? OR TSName=?) AND COALESCE(Buchungstext, '')<>'' "
                                   "ORDER BY Buchungstext"));
    a.bindenAlle({konto, name});
    QStringList liste;
    while (a.naechste())
        liste << a.text(0);
    return liste;
}

void TextschluesselSpeicher::alsVerwendetMarkieren(const QString& name)
{
    // Every key whose name matches case-insensitively is marked, not only one.
    m_db.ausfuehren(QStringLiteral("UPDATE Textschluessel SET Verwendet=? WHERE UPPER(TSName)=UPPER(?)"), {true, name});
}

int TextschluesselSpeicher::lerneintraege(int id)
{
    return int(m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM LernEintraege WHERE TSID=?"), {id}).toLongLong());
}

QList<TextschluesselSpeicher::Listenzeile> TextschluesselSpeicher::liste(const QString& mnr, const QString& bedingung, const QVariantList& werte)
{
    // The prefix t. is needed because the joined tables share column names such as Konto.
    QStringList spalten;
    for (const auto& n : storage::SpaltenNamen(alleSpalten()))
        spalten << QStringLiteral("t.") + n;
    // The account name is taken from the supplier first, then the customer, then the ledger
    // account, else empty. Suppliers and customers join only when they are public or owned by mnr,
    // and the same rule selects the visible keys.
    QString sql = QStringLiteral(
        "SELECT %1, COALESCE(l.Bezeichnung, k.Bezeichnung, s.Bezeichnung, '') FROM Textschluessel t "
        "LEFT JOIN Lieferanten l ON l.Konto = t.Konto AND (l.Oeffentlich<>0 OR l.AngelegtVonMNr=?) "
        "LEFT JOIN Kunden k ON k.Konto = t.Konto AND (k.Oeffentlich<>0 OR k.AngelegtVonMNr=?) "
        "LEFT JOIN Sachkonten s ON s.Konto = t.Konto "
        "WHERE (t.Oeffentlich<>0 OR t.AngelegtVonMNr=? OR t.AngelegtVonMNr IS NULL OR t.AngelegtVonMNr='')")
                      .arg(spalten.join(QStringLiteral(", ")));
    // The condition is appended as given. Its placeholders are bound after the three mnr values.
    if (!bedingung.isEmpty())
        sql += QStringLiteral(" AND ") + bedingung;
    sql += QStringLiteral(" ORDER BY UPPER(t.TSName)");
    Abfrage a(m_db, sql);
    a.bindenAlle(QVariantList{mnr, mnr, mnr} + werte);
    QList<Listenzeile> liste;
    while (a.naechste())
        liste.append({storage::ZeileLesen(alleSpalten(), a), a.text(int(alleSpalten().size()))});
    return liste;
}

} // namespace kivo
