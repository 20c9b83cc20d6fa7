/*
 * Keeps the path and password of a connection and opens the database lazily: zeigen and
 * uebernehmen reset it, and db() opens it on first use.
 */
#include "storage/Verbindung.h"

namespace kivo::storage {

void Verbindung::zeigen(const QString& pfad, const QString& passwort)
{
    m_db.reset();
    m_pfad = pfad;
    m_passwort = passwort;
}

void Verbindung::oeffnen()
{
    if (m_db)
        return;
    if (m_pfad.isEmpty())
        throw DbFehler(QStringLiteral("Die Verbindung %1 zeigt auf keine Datei.").arg(m_name));
    m_db = Datenbank::oeffnen(m_pfad, m_passwort);
}

void Verbindung::uebernehmen(const QString& pfad, const QString& passwort, std::unique_ptr<Datenbank> db)
{
    // zeigen closes any previous connection first, so the handed-over one replaces it.
    zeigen(pfad, passwort);
    m_db = std::move(db);
}

Datenbank& Verbindung::db()
{
    oeffnen();
    return *m_db;
}

} // namespace kivo::storage
