/*
 * Writes and reads rows of the OnlineVersandInfo table in the log database. VersandSpeicher wraps
 * one database connection for inserting and querying. VersandProtokollieren fills a row for the
 * current company and user with the current time. VersandLogLaden reads back the company's rows of
 * the last 365 days.
 */
#include "transfer/Versandprotokoll.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"

namespace kivo {

void VersandSpeicher::eintragen(const VersandEintrag& e)
{
    // ID is left to the database. Passwort is stored as 1 or 0, and the bound values follow the
    // column list in order.
    m_db.ausfuehren(QStringLiteral("INSERT INTO OnlineVersandInfo (Versandart, Datum, MNr, Username, EMailAdresse, Passwort, Dateiname, Status) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {e.Versandart, e.Datum, e.MNr, e.Username, e.EMailAdresse, e.Passwort ? 1 : 0, e.Dateiname, e.Status});
}

QList<VersandEintrag> VersandSpeicher::liste(const QString& mnr, const QDateTime& nach)
{
    // The comparison Datum > ? excludes a row stamped exactly at the limit; ID orders rows that
    // share a time.
    storage::Abfrage a(m_db, QStringLiteral("SELECT ID, Versandart, Datum, MNr, Username, EMailAdresse, Passwort, Dateiname, Status "
                                            "FROM OnlineVersandInfo WHERE MNr=? AND Datum > ? ORDER BY Datum, ID"));
    a.bindenAlle({mnr, nach});
    QList<VersandEintrag> zeilen;
    while (a.naechste())
        zeilen << VersandEintrag{int(a.ganzzahl(0)), a.text(1), a.zeitpunkt(2), a.text(3), a.text(4), a.text(5), a.janein(6, false), a.text(7),
                                 a.text(8)};
    return zeilen;
}

void VersandProtokollieren(const ProgrammStatus& status, storage::TDataModule1& dm, bool erfolg, const QString& versandart,
                           const QString& eMailAdresse, bool mitPasswort, const QString& dateiname)
{
    // An empty address means the user cancelled and logs "Abbruch" whatever erfolg says; otherwise
    // erfolg chooses "OK" or "Fehler".
    const QString zustand = eMailAdresse.isEmpty() ? QStringLiteral("Abbruch") : erfolg ? QStringLiteral("OK") : QStringLiteral("Fehler");
    VersandSpeicher(dm.LogVerbunden()).eintragen(VersandEintrag{0, versandart, QDateTime::currentDateTime(), status.MNr, status.BenutzerName,
                                                       eMailAdresse, mitPasswort, dateiname, zustand});
}

QList<VersandEintrag> VersandLogLaden(const ProgrammStatus& status, storage::TDataModule1& dm)
{
    // The limit is midnight at the start of the day 365 days ago, so that day's rows after
    // 00:00:00 are included.
    return VersandSpeicher(dm.LogVerbunden()).liste(status.MNr, QDateTime(QDate::currentDate().addDays(-365), QTime(0, 0)));
}

} // namespace kivo
