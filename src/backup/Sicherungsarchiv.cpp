#include "backup/Sicherungsarchiv.h"
#include "storage/Datenbank.h"
#include "storage/DbFehler.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include "backup/ZipLesen.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace kivo {

namespace {

bool istDatenbank(const QString& pfad) { return pfad.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive); }

// Rollback journals belong to a write in progress elsewhere; the copied
// database is consistent without them, and restored they would only be undone.
// The usage-lock companions say who has a file open now: nothing to keep.
bool gehoertInsArchiv(const QString& pfad)
{
    return !pfad.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive) && !pfad.endsWith(QStringLiteral(".benutzt"), Qt::CaseInsensitive);
}

QString zipFehler(zip_t* za) { return QString::fromLocal8Bit(zip_strerror(za)); }

// Copies a database file while a read transaction keeps every writer from committing.
bool datenbankKopieren(const QString& quelle, const QString& ziel, const QString& passwort, QString& fehler)
{
    try {
        auto db = storage::Datenbank::oeffnen(quelle, passwort, storage::Datenbank::Modus::NurOeffnen);
        db->ausfuehren(QStringLiteral("BEGIN"));
        db->einzelwert(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        QDir().mkpath(QFileInfo(ziel).absolutePath());
        QFile::remove(ziel);
        const bool ok = QFile::copy(quelle, ziel);
        db->ausfuehren(QStringLiteral("ROLLBACK"));
        if (!ok)
            fehler = QStringLiteral("Die Datei %1 konnte nicht gelesen werden.").arg(QFileInfo(quelle).fileName());
        return ok;
    } catch (const storage::DbFehler& f) {
        fehler = QStringLiteral("Die Datei %1 konnte nicht gesichert werden, weil ein anderer Arbeitsplatz gerade darin schreibt. "
                                "Bitte versuchen Sie es in einem Augenblick erneut.\n%2")
                     .arg(QFileInfo(quelle).fileName(), f.meldung());
        return false;
    }
}

struct Fortschritt {
    const SicherungsFortschritt* melden;
};

void fortschrittMelden(zip_t*, double anteil, void* daten)
{
    auto* f = static_cast<Fortschritt*>(daten);
    if (f->melden && *f->melden)
        (*f->melden)(QStringLiteral("Sicherung wird geschrieben"), QString(), 10 + int(anteil * 80));
}

} // namespace

QByteArray ZipPasswort(const QString& passwort)
{
    QStringEncoder kodierer("windows-1252");
    return kodierer.encode(passwort);
}

bool SicherungsarchivSchreiben(const QString& root, const QString& bereich, const QString& passwort, const QString& ziel, QString& fehler,
                               const SicherungsFortschritt& fortschritt)
{
    const QDir daten(root + QStringLiteral("daten"));
    const QString quelle = daten.filePath(bereich);
    if (bereich.isEmpty() || !QFileInfo(quelle).isDir()) {
        fehler = QStringLiteral("Das Verzeichnis des Betriebsbereichs %1 gibt es nicht.").arg(bereich);
        return false;
    }
    auto melden = [&](const QString& schritt, const QString& datei, int prozent) {
        if (fortschritt)
            fortschritt(schritt, datei, prozent);
    };
    // Snapshots of the databases lie beside the target until the archive is written.
    const QString tempArchiv = ziel + QStringLiteral(".tmp-%1").arg(getpid());
    QDir schnappschuss(QFileInfo(ziel).absolutePath() + QStringLiteral("/.dasi-%1-%2").arg(getpid()).arg(QFileInfo(ziel).fileName()));
    schnappschuss.removeRecursively();
    auto aufraeumen = [&] {
        schnappschuss.removeRecursively();
        QFile::remove(tempArchiv);
    };

    QStringList dateien;
    QDirIterator it(quelle, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        if (gehoertInsArchiv(pfad) && !QFileInfo(pfad).isSymLink())
            dateien << pfad;
    }
    dateien.sort();
    QList<QPair<QString, QString>> eintraege;   // name in the archive, file to read
    for (int i = 0; i < dateien.size(); ++i) {
        const QString name = daten.relativeFilePath(dateien[i]);
        melden(QStringLiteral("Datenbanken werden gelesen"), QFileInfo(name).fileName(), 10 * i / qMax(1, int(dateien.size())));
        if (istDatenbank(dateien[i])) {
            const QString kopie = schnappschuss.filePath(name);
            if (!datenbankKopieren(dateien[i], kopie, passwort, fehler)) {
                aufraeumen();
                return false;
            }
            eintraege.append({name, kopie});
        } else {
            eintraege.append({name, dateien[i]});
        }
    }

    int fehlercode = 0;
    zip_t* za = zip_open(QFile::encodeName(tempArchiv).constData(), ZIP_CREATE | ZIP_TRUNCATE, &fehlercode);
    if (!za) {
        fehler = QStringLiteral("Die Sicherungsdatei %1 konnte nicht angelegt werden.").arg(ziel);
        aufraeumen();
        return false;
    }
    const QByteArray zipPasswort = ZipPasswort(passwort);
    for (const auto& [name, pfad] : eintraege) {
        zip_source_t* src = zip_source_file(za, QFile::encodeName(pfad).constData(), 0, 0);
        const QByteArray n = name.toUtf8();
        const zip_int64_t idx = src ? zip_file_add(za, n.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (idx < 0) {
            if (src)
                zip_source_free(src);
            fehler = QStringLiteral("Fehler beim Sichern der Daten! (%1: %2)").arg(name, zipFehler(za));
            zip_discard(za);
            aufraeumen();
            return false;
        }
        // SQLCipher pages are encrypted and do not compress: stored, the rest deflated.
        const bool db = istDatenbank(pfad);
        zip_set_file_compression(za, zip_uint64_t(idx), db ? ZIP_CM_STORE : ZIP_CM_DEFLATE, db ? 0 : 9);
        zip_file_set_encryption(za, zip_uint64_t(idx), ZIP_EM_TRAD_PKWARE, zipPasswort.constData());
        zip_file_set_mtime(za, zip_uint64_t(idx), QFileInfo(pfad).lastModified().toSecsSinceEpoch(), 0);
    }
    Fortschritt f{&fortschritt};
    zip_register_progress_callback_with_state(za, 0.01, fortschrittMelden, nullptr, &f);
    if (zip_close(za) != 0) {
        const int sys = zip_error_code_system(zip_get_error(za));
        fehler = sys == ENOSPC ? QStringLiteral("Fehler beim Sichern der Daten. Das Laufwerk ist voll!")
                               : QStringLiteral("Fehler beim Sichern der Daten! (%1)").arg(zipFehler(za));
        zip_discard(za);
        aufraeumen();
        return false;
    }
    schnappschuss.removeRecursively();
    melden(QStringLiteral("Sicherung wird geprüft"), QString(), 92);
    if (!SicherungsarchivPruefen(tempArchiv, passwort, fehler)) {
        aufraeumen();
        return false;
    }
    QFile::setPermissions(tempArchiv, QFile::ReadOwner | QFile::WriteOwner);
    if (std::rename(QFile::encodeName(tempArchiv).constData(), QFile::encodeName(ziel).constData()) != 0) {
        fehler = QStringLiteral("Die Sicherungsdatei %1 konnte nicht gespeichert werden.").arg(ziel);
        aufraeumen();
        return false;
    }
    melden(QStringLiteral("Sicherung erfolgreich beendet"), QString(), 100);
    return true;
}

zip_t* ArchivZumLesen(const QString& datei, const QString& passwort)
{
    int fehlercode = 0;
    zip_t* za = zip_open(QFile::encodeName(datei).constData(), ZIP_CHECKCONS | ZIP_RDONLY, &fehlercode);
    if (za)
        zip_set_default_password(za, ZipPasswort(passwort).constData());
    return za;
}

bool EintragLesen(zip_t* za, zip_uint64_t index, const std::function<bool(const char* daten, qint64 laenge)>& schreiben)
{
    zip_file_t* zf = zip_fopen_index(za, index, 0);
    if (!zf)
        return false;
    QByteArray puffer(1 << 16, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, puffer.data(), zip_uint64_t(puffer.size()));
        if (n < 0 || (n > 0 && !schreiben(puffer.constData(), n)))
            ok = false;
        if (n <= 0 || !ok)
            break;
    }
    return zip_fclose(zf) == 0 && ok;
}

bool SicherungsarchivPruefen(const QString& datei, const QString& passwort, QString& fehler)
{
    zip_t* za = ArchivZumLesen(datei, passwort);
    if (!za) {
        fehler = QStringLiteral("Die Sicherungsdatei ist beschädigt.");
        return false;
    }
    const zip_int64_t anzahl = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < anzahl; ++i) {
        if (!EintragLesen(za, zip_uint64_t(i), [](const char*, qint64) { return true; })) {
            fehler = QStringLiteral("Die Sicherungsdatei ist beschädigt (Eintrag %1: %2).")
                         .arg(QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0)), zipFehler(za));
            zip_discard(za);
            return false;
        }
    }
    zip_discard(za);
    return true;
}

QStringList SicherungsarchivEintraege(const QString& datei, QString& fehler)
{
    int fehlercode = 0;
    zip_t* za = zip_open(QFile::encodeName(datei).constData(), ZIP_RDONLY, &fehlercode);
    if (!za) {
        fehler = QStringLiteral("Die Sicherungsdatei ist beschädigt.");
        return {};
    }
    QStringList namen;
    const zip_int64_t anzahl = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < anzahl; ++i)
        namen << QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
    zip_discard(za);
    return namen;
}

} // namespace kivo
