/*
 * Keeps the table of import runs, each tagged with this computer's name and process id. A run's
 * staging rows in Erfassungen_CSV and Erfassungen_DatevSelf are deleted together with it. Runs of
 * the current process are ended in bulk by prozessBeenden, and runs of dead processes on this
 * computer by verwaisteBeenden.
 */
#include "storage/Importlaeufe.h"
#include "common/VerwaisteDateien.h"
#include "storage/Abfrage.h"
#include "storage/Datenbank.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSysInfo>

#include <cerrno>
#include <signal.h>

namespace kivo::storage {

// The host name is cut to 64 characters, so the same value is stored and later compared.
QString ImportlaufSpeicher::rechner() { return QSysInfo::machineHostName().left(64); }

qint64 ImportlaufSpeicher::prozess() { return QCoreApplication::applicationPid(); }

int ImportlaufSpeicher::anlegen(int benutzerID)
{
    Transaktion t(m_db);
    m_db.ausfuehren(QStringLiteral("INSERT INTO Importlaeufe (BenutzerID, Rechner, ProzessID, Beginn) VALUES (?, ?, ?, ?)"),
                    {benutzerID, rechner(), prozess(), QDateTime::currentDateTime()});
    // The new ID is read inside the same transaction as the INSERT, so it is this run's number.
    const int lauf = int(m_db.letzteId());
    t.bestaetigen();
    return lauf;
}

void ImportlaufSpeicher::zeilenLoeschen(int lauf)
{
    Transaktion t(m_db);
    // Both staging tables are cleared in one transaction; the Importlaeufe row stays for further
    // files of the run.
    m_db.ausfuehren(QStringLiteral("DELETE FROM Erfassungen_CSV WHERE Importlauf=?"), {lauf});
    m_db.ausfuehren(QStringLiteral("DELETE FROM Erfassungen_DatevSelf WHERE Importlauf=?"), {lauf});
    t.bestaetigen();
}

void ImportlaufSpeicher::beenden(int lauf)
{
    Transaktion t(m_db);
    // The staging rows are removed before the run row they belong to.
    zeilenLoeschen(lauf);
    m_db.ausfuehren(QStringLiteral("DELETE FROM Importlaeufe WHERE ID=?"), {lauf});
    t.bestaetigen();
}

void ImportlaufSpeicher::prozessBeenden()
{
    QList<int> laeufe;
    {
        // The IDs are collected inside their own block so that the query is finished before the
        // deletions start. Matching both computer and process keeps other processes' runs alive.
        Abfrage a(m_db, QStringLiteral("SELECT ID FROM Importlaeufe WHERE Rechner=? AND ProzessID=?"));
        a.bindenAlle({rechner(), prozess()});
        while (a.naechste())
            laeufe << int(a.ganzzahl(0));
    }
    if (laeufe.isEmpty())
        return;
    Transaktion t(m_db);
    for (int lauf : laeufe)
        beenden(lauf);
    t.bestaetigen();
}

int ImportlaufSpeicher::verwaisteBeenden()
{
    QList<int> laeufe;
    {
        Abfrage a(m_db, QStringLiteral("SELECT ID, ProzessID FROM Importlaeufe WHERE Rechner=?"));
        // Only this computer's runs are checked, because a process id can only be tested on the
        // machine it belongs to.
        a.binden(1, rechner());
        while (a.naechste())
            if (!ProzessLaeuft(a.ganzzahl(1)))
                laeufe << int(a.ganzzahl(0));
    }
    if (laeufe.isEmpty())
        return 0;
    Transaktion t(m_db);
    for (int lauf : laeufe)
        beenden(lauf);
    t.bestaetigen();
    // The count of runs that were ended; it is 0 when every run found still has a live process.
    return int(laeufe.size());
}

} // namespace kivo::storage
