/*
 * Reads the downloaded update information tables and the shipped change-note table through
 * storage::Abfrage. Each method runs one query and maps every row by column position into the
 * structs of Updateplan.h and UpdateInfoSpeicher.h. Neither class writes. Both hold only a
 * reference to a database that the caller owns and that must outlive them.
 */
#include "update/UpdateInfoSpeicher.h"

#include "storage/Abfrage.h"
#include "storage/Datenbank.h"

namespace kivo {

using storage::Abfrage;

QList<UpdVersion> UpdateInfoSpeicher::versionen()
{
    // The list is sorted by build, newest first. janein(2, false) makes a missing beta flag count
    // as no.
    Abfrage a(m_db, QStringLiteral("SELECT VersionsID, MinVersionsID, BetaVersion, Versionsnummer, Beschreibung FROM updVersion ORDER BY VersionsID DESC"));
    QList<UpdVersion> liste;
    while (a.naechste())
        liste.append({int(a.ganzzahl(0)), int(a.ganzzahl(1)), a.janein(2, false), a.text(3), a.text(4)});
    return liste;
}

QList<UpdPaket> UpdateInfoSpeicher::pakete(int versionsID)
{
    Abfrage a(m_db, QStringLiteral("SELECT PaketID, VersionsID, UpdatePaketName FROM updPakete WHERE VersionsID=? ORDER BY PaketID"));
    a.binden(1, versionsID);
    QList<UpdPaket> liste;
    while (a.naechste())
        liste.append({int(a.ganzzahl(0)), int(a.ganzzahl(1)), a.text(2).trimmed()});
    return liste;
}

QList<UpdDatei> UpdateInfoSpeicher::dateien(int paketID)
{
    Abfrage a(m_db, QStringLiteral("SELECT DateiID, PaketID, Quelle, Ziel, DateiDatum, MitUnterVerzeichnissen, ImmerAktualisieren FROM updDateien "
                                   "WHERE PaketID=? ORDER BY DateiID"));
    a.binden(1, paketID);
    QList<UpdDatei> liste;
    while (a.naechste())
        liste.append({int(a.ganzzahl(0)), int(a.ganzzahl(1)), a.text(2), a.text(3), a.datum(4), a.janein(5, true), a.janein(6, true)});
    return liste;
}

bool UpdateInfoSpeicher::betaTester(const QString& mnr)
{
    // Any row for the company number makes it a beta tester, whatever their count.
    return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM updBetaMandanten WHERE MNr=?"), {mnr}).toLongLong() > 0;
}

QStringList AenderungshinweisSpeicher::versionen()
{
    // GROUP BY yields each version once, in descending order as the database sorts the column.
    Abfrage a(m_db, QStringLiteral("SELECT Version FROM Updateinfo GROUP BY Version ORDER BY Version DESC"));
    QStringList liste;
    while (a.naechste())
        liste << a.text(0);
    return liste;
}

QStringList AenderungshinweisSpeicher::aenderungsarten()
{
    Abfrage a(m_db, QStringLiteral("SELECT Aenderungsart FROM Updateinfo GROUP BY Aenderungsart ORDER BY Aenderungsart"));
    QStringList liste;
    while (a.naechste())
        liste << a.text(0);
    return liste;
}

QList<Aenderungshinweis> AenderungshinweisSpeicher::hinweise(const QString& version)
{
    Abfrage a(m_db, QStringLiteral("SELECT Version, Datum, Aenderungsart, Kurzbeschreibung, Gesamtbeschreibung, Wichtig FROM Updateinfo "
                                   "WHERE Version=? ORDER BY ID DESC"));
    a.binden(1, version);
    QList<Aenderungshinweis> liste;
    while (a.naechste())
        liste.append({a.text(0), a.datum(1), a.text(2), a.text(3), a.text(4), a.janein(5, false)});
    return liste;
}

} // namespace kivo
