/*
 * Reads and writes the single-row settings tables, but only for the names on a fixed list, and
 * keeps a record of update checks in ProgrammUpdates.
 */
#include "storage/EinstellungsSpeicher.h"

#include "storage/Abfrage.h"

#include <stdexcept>

namespace kivo::storage {

namespace {

// Only the settings tables; a name from elsewhere never reaches a statement.
QString einstellungsTabelle(const QString& tabelle)
{
    static const QStringList erlaubt = {QStringLiteral("Optionen"), QStringLiteral("OptionenKommunikation"), QStringLiteral("SEPAInfo")};
    if (!erlaubt.contains(tabelle))
        throw std::invalid_argument("keine Einstellungstabelle: " + tabelle.toStdString());
    return Datenbank::Bezeichner(tabelle);
}

} // namespace

// Only the first row is read. The result is false for an empty table, and the callback then does
// not run.
bool EinstellungsSpeicher::zeileLesen(const QString& tabelle, const std::function<void(const Abfrage&)>& lesen)
{
    Abfrage a(m_db, QStringLiteral("SELECT * FROM %1").arg(einstellungsTabelle(tabelle)));
    if (!a.naechste())
        return false;
    lesen(a);
    return true;
}

// The count and the write run in one transaction. An empty table gets one INSERT; otherwise an
// UPDATE without WHERE sets every row. With spalten {"A","B"} the statements are INSERT INTO t
// ("A", "B") VALUES (?, ?) or UPDATE t SET "A"=?, "B"=?. The werte must follow the same order.
void EinstellungsSpeicher::zeileSchreiben(const QString& tabelle, const QStringList& spalten, const QVariantList& werte)
{
    const QString name = einstellungsTabelle(tabelle);
    Transaktion t(m_db);
    const bool leer = m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM %1").arg(name)).toLongLong() == 0;
    QStringList teile;
    for (const auto& s : spalten)
        teile << (leer ? Datenbank::Bezeichner(s) : Datenbank::Bezeichner(s) + QStringLiteral("=?"));
    if (leer) {
        QStringList platz;
        for (int i = 0; i < spalten.size(); ++i)
            platz << QStringLiteral("?");
        m_db.ausfuehren(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(name, teile.join(QStringLiteral(", ")), platz.join(QStringLiteral(", "))),
                        werte);
    } else {
        m_db.ausfuehren(QStringLiteral("UPDATE %1 SET %2").arg(name, teile.join(QStringLiteral(", "))), werte);
    }
    t.bestaetigen();
}

// MAX is NULL when no check was ever recorded, which yields an invalid QDate.
QDate EinstellungsSpeicher::letzterUpdateAbruf()
{
    const QVariant letzte = m_db.einzelwert(QStringLiteral("SELECT MAX(UpdateCheck) FROM ProgrammUpdates"));
    return letzte.isNull() ? QDate() : ZeitpunktAusText(letzte.toString()).date();
}

void EinstellungsSpeicher::updateAbrufMerken(const QDate& tag, const QString& version)
{
    m_db.ausfuehren(QStringLiteral("INSERT INTO ProgrammUpdates (UpdateCheck, UpdateVersion) VALUES (?, ?)"), {tag, version});
}

} // namespace kivo::storage
