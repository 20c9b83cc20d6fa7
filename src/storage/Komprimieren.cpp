#define SQLITE_HAS_CODEC 1
#include "storage/Komprimieren.h"
#include "storage/Abfrage.h"
#include "storage/Datenbank.h"
#include "storage/Nutzungssperre.h"
#include "common/Dateirechte.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <cstdio>

namespace kivo::storage {

namespace {

// Copies the whole content of the open source into a new file. The source is
// locked exclusively for the copy so nobody writes into it half way.
bool exportieren(const QString& quelle, const QString& ziel, const QString& quellPasswort, const QString& zielPasswort)
{
    if (!QFileInfo::exists(quelle))
        return false;
    try {
        // Attached files inherit the open flags: the target must be creatable.
        auto db = Datenbank::oeffnen(quelle, quellPasswort, Datenbank::Modus::OeffnenOderAnlegen, false);
        sqlite3_busy_timeout(db->handle(), 2000);
        db->ausfuehren(QStringLiteral("ATTACH DATABASE ? AS kompakt KEY ?"), {ziel, zielPasswort});
        bool ok = false;
        try {
            db->skriptAusfuehren(QStringLiteral("BEGIN EXCLUSIVE"));
            db->einzelwert(QStringLiteral("SELECT sqlcipher_export('kompakt')"));
            // Counter positions travel with the data.
            if (db->tabelleVorhanden(QStringLiteral("sqlite_sequence"))) {
                db->skriptAusfuehren(QStringLiteral("DELETE FROM kompakt.sqlite_sequence"));
                db->skriptAusfuehren(QStringLiteral("INSERT INTO kompakt.sqlite_sequence SELECT * FROM main.sqlite_sequence"));
            }
            db->skriptAusfuehren(QStringLiteral("COMMIT"));
            ok = true;
        } catch (const DbFehler&) {
            sqlite3_exec(db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
        db->skriptAusfuehren(QStringLiteral("DETACH DATABASE kompakt"));
        return ok;
    } catch (const DbFehler&) {
        return false;
    }
}

bool ersetzen(const QString& neu, const QString& alt)
{
    // rename() replaces atomically: at every moment one complete file stands
    // under the old name. The new file was made by the engine; it takes our rights first.
    DateirechteSetzen(neu);
    return std::rename(QFile::encodeName(neu).constData(), QFile::encodeName(alt).constData()) == 0;
}

} // namespace

bool DatenbankKomprimieren(const QString& datei, const QString& passwort)
{
    // Replacing a file that another workstation has open, even idle, would
    // leave it writing into the old one: only a file nobody else uses is compacted.
    Nutzungssperre alleinig;
    if (!alleinig.setzen(datei, Nutzungssperre::Art::Exklusiv))
        return false;
    const QString ziel = datei + QLatin1Char('x');
    QFile::remove(ziel);
    if (QFileInfo::exists(ziel) || !QFileInfo::exists(datei))
        return false;
    if (!exportieren(datei, ziel, passwort, passwort) || !QFileInfo::exists(ziel)) {
        QFile::remove(ziel);
        return false;
    }
    if (!ersetzen(ziel, datei)) {
        QFile::remove(ziel);
        return false;
    }
    return true;
}

bool DaoDatenbankKomprimieren(const QString& quelle, const QString& ziel, const QString& passwort)
{
    QFile::remove(ziel);
    if (QFileInfo::exists(ziel))
        return false;
    if (!exportieren(quelle, ziel, passwort, passwort) || !QFileInfo::exists(ziel)) {
        QFile::remove(ziel);
        return false;
    }
    return ersetzen(ziel, quelle);
}

} // namespace kivo::storage
