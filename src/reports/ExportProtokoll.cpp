/*
 * Writes one row per cash-data export into the ErfassungsExport table of the log database. The row
 * holds the export time, client number, user and date range, with Buchungsbereich fixed at 1.
 */
#include "reports/ExportProtokoll.h"
#include "storage/Datenbank.h"

namespace kivo {

void ExportProtokollSpeicher::kassenexportEintragen(const QDateTime& zeitpunkt, const QString& mnr, const QString& benutzer, const QDate& von,
                                                    const QDate& bis)
{
    m_db.ausfuehren(QStringLiteral("INSERT INTO ErfassungsExport (Datum, MNr, Buchungsbereich, Username, VonDatum, BisDatum) "
                                   "VALUES (?, ?, 1, ?, ?, ?)"),
                    {zeitpunkt, mnr, benutzer, von, bis});
}

} // namespace kivo
