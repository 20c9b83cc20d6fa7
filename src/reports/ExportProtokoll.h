#pragma once
#include <QDateTime>
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }

// The export record of the log database (table ErfassungsExport).
class ExportProtokollSpeicher {
public:
    explicit ExportProtokollSpeicher(storage::Datenbank& log) : m_db(log) {}
    void kassenexportEintragen(const QDateTime& zeitpunkt, const QString& mnr, const QString& benutzer, const QDate& von, const QDate& bis);

private:
    storage::Datenbank& m_db;
};

} // namespace kivo
