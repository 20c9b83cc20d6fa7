/*
 * Implements the cooperation half of OffenePostenSpeicher on the Zentralregulierer table, where a
 * regulator has one row with partner 0 and one row per partner. The lookups return sorted account
 * lists through one helper. The two inserts count and insert inside one transaction, so the check
 * and the write commit together or not at all.
 */
#include "booking/OffenePostenSpeicher.h"
#include "storage/Abfrage.h"
#include "storage/Datenbank.h"

namespace kivo {

namespace {

// Binds the values in order, runs the statement and collects column 0 of every row as int; no rows
// give an empty list.
QList<int> zahlen(storage::Datenbank& db, const QString& sql, const QVariantList& werte)
{
    storage::Abfrage a(db, sql);
    a.bindenAlle(werte);
    QList<int> ergebnis;
    while (a.naechste())
        ergebnis << int(a.ganzzahl(0));
    return ergebnis;
}

} // namespace

QList<int> OffenePostenSpeicher::zentralregulierer()
{
    return zahlen(m_db, QStringLiteral("SELECT DISTINCT KHaupt FROM Zentralregulierer ORDER BY KHaupt"), {});
}

QList<int> OffenePostenSpeicher::partnerVon(int haupt)
{
    return zahlen(m_db, QStringLiteral("SELECT KPartner FROM Zentralregulierer WHERE KHaupt=? AND KPartner<>0 ORDER BY KPartner"),
                  {haupt});
}

bool OffenePostenSpeicher::zentralreguliererAnlegen(int konto)
{
    storage::Transaktion t(m_db);
    if (m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Zentralregulierer WHERE KHaupt=?"), {konto}).toLongLong() > 0)
        return false;
    m_db.ausfuehren(QStringLiteral("INSERT INTO Zentralregulierer (KHaupt, KPartner) VALUES (?, 0)"), {konto});
    t.bestaetigen();
    return true;
}

bool OffenePostenSpeicher::partnerAnlegen(int haupt, int partner)
{
    storage::Transaktion t(m_db);
    // A partner is refused when it already appears as a partner under any regulator, not just
    // under haupt.
    if (m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Zentralregulierer WHERE KPartner=?"), {partner}).toLongLong() > 0)
        return false;
    m_db.ausfuehren(QStringLiteral("INSERT INTO Zentralregulierer (KHaupt, KPartner) VALUES (?, ?)"), {haupt, partner});
    t.bestaetigen();
    return true;
}

void OffenePostenSpeicher::zentralreguliererLoeschen(int konto)
{
    // Removes the regulator's 0 row and all its partner rows in one statement.
    m_db.ausfuehren(QStringLiteral("DELETE FROM Zentralregulierer WHERE KHaupt=?"), {konto});
}

void OffenePostenSpeicher::partnerLoeschen(int konto)
{
    m_db.ausfuehren(QStringLiteral("DELETE FROM Zentralregulierer WHERE KPartner=?"), {konto});
}

} // namespace kivo
