/*
 * Reads and appends rows of the Journalkette table through parameterised SQL. One column list
 * serves the SELECTs, the row reader and the INSERT, so their positions must stay in step. Lookups
 * return the newest entry of a fiscal year or of a booking, the hash of the predecessor, the set
 * of chained bookings, a count, or all entries in ascending order.
 */
#include "booking/JournalketteSpeicher.h"

#include "storage/Abfrage.h"
#include "storage/Datenbank.h"

namespace kivo {

using storage::Abfrage;

namespace {

// The order here fixes the indexes 0–7 used in lesen and the order of the bound INSERT values.
const QString kSpalten = QStringLiteral("Geschaeftsjahr, Laufnummer, BuchungsID, Art, Zeitpunkt, Benutzer, Formatversion, Hash");

KettenEintrag lesen(const Abfrage& a)
{
    KettenEintrag e;
    e.Geschaeftsjahr = int(a.ganzzahl(0));
    e.Laufnummer = int(a.ganzzahl(1));
    e.BuchungsID = int(a.ganzzahl(2));
    e.Art = int(a.ganzzahl(3));
    e.Zeitpunkt = a.zeitpunkt(4);
    e.Benutzer = a.text(5);
    e.Formatversion = int(a.ganzzahl(6));
    e.Hash = a.text(7);
    return e;
}

// Only the first result row is read. On no match it returns false and leaves e unchanged.
bool erster(storage::Datenbank& db, const QString& sql, const QVariantList& werte, KettenEintrag& e)
{
    Abfrage a(db, sql);
    a.bindenAlle(werte);
    if (!a.naechste())
        return false;
    e = lesen(a);
    return true;
}

} // namespace

// Sorting descending with LIMIT 1 returns the highest number of the year, which the next entry
// continues from.
bool JournalketteSpeicher::letzter(int geschaeftsjahr, KettenEintrag& e)
{
    return erster(m_db,
                  QStringLiteral("SELECT %1 FROM Journalkette WHERE Geschaeftsjahr=? ORDER BY Laufnummer DESC LIMIT 1").arg(kSpalten),
                  {geschaeftsjahr}, e);
}

// Searches across all fiscal years, so the returned entry also tells which year's chain the
// booking belongs to.
bool JournalketteSpeicher::letzterZuBuchung(int buchungsID, KettenEintrag& e)
{
    return erster(m_db, QStringLiteral("SELECT %1 FROM Journalkette WHERE BuchungsID=? ORDER BY Laufnummer DESC LIMIT 1").arg(kSpalten),
                  {buchungsID}, e);
}

void JournalketteSpeicher::anfuegen(const KettenEintrag& e)
{
    m_db.ausfuehren(QStringLiteral("INSERT INTO Journalkette (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(kSpalten),
                    {e.Geschaeftsjahr, e.Laufnummer, e.BuchungsID, e.Art, e.Zeitpunkt, e.Benutzer, e.Formatversion, e.Hash});
}

// Looks up number minus one in the same year. Entry 5 returns the hash of entry 4.
QString JournalketteSpeicher::hashDavor(int geschaeftsjahr, int laufnummer)
{
    return m_db.einzelwert(QStringLiteral("SELECT Hash FROM Journalkette WHERE Geschaeftsjahr=? AND Laufnummer=?"),
                           {geschaeftsjahr, laufnummer - 1})
        .toString();
}

// DISTINCT is needed because a booking gains further entries when it is changed or deleted.
QSet<int> JournalketteSpeicher::buchungen(int geschaeftsjahr)
{
    Abfrage a(m_db, QStringLiteral("SELECT DISTINCT BuchungsID FROM Journalkette WHERE Geschaeftsjahr=?"));
    a.binden(1, geschaeftsjahr);
    QSet<int> ids;
    while (a.naechste())
        ids.insert(int(a.ganzzahl(0)));
    return ids;
}

// Ascending order lets KettePruefen check that numbers follow each other without gaps.
void JournalketteSpeicher::durchgehen(int geschaeftsjahr, const std::function<void(const KettenEintrag&)>& besuchen)
{
    Abfrage a(m_db, QStringLiteral("SELECT %1 FROM Journalkette WHERE Geschaeftsjahr=? ORDER BY Laufnummer").arg(kSpalten));
    a.binden(1, geschaeftsjahr);
    while (a.naechste())
        besuchen(lesen(a));
}

int JournalketteSpeicher::anzahl(int geschaeftsjahr)
{
    return int(m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Journalkette WHERE Geschaeftsjahr=?"), {geschaeftsjahr}).toLongLong());
}

} // namespace kivo
