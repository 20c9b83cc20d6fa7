/*
 * Unpacks password-protected archives into a folder and writes password-protected ZIP files
 * through the archive library. ZipSicherEntpacken first checks every entry name and the total
 * plain size against the target folder and its free space. Only then does it create folders and
 * write files on several threads, with large files decoded in pairs. The bytes written are counted
 * in one shared total that stops at the free space found beforehand, and the first failure becomes
 * the result. ZipMitKennwortSchreiben builds the archive under a temporary name, reads it back
 * with SicherungsarchivPruefen, and only then renames it onto the target.
 */
#include "backup/ZipDatei.h"
#include "common/VerwaisteDateien.h"
#include "backup/Sicherungsarchiv.h"
#include "backup/ZipLesen.h"
#include "backup/Parallel.h"
#include "common/Dateirechte.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <mutex>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace kivo {

namespace {

// Entries of 1 MiB or more are paired, so two ciphers share one thread; smaller ones are read one
// at a time.
constexpr zip_uint64_t PaarAb = 1 << 20;

// Backslashes become slashes, so names written with DOS separators are checked and placed as
// folder paths.
QString normiert(QString name) { return name.replace(QLatin1Char('\\'), QLatin1Char('/')); }

// A name that stays inside the folder it is unpacked into.
bool sichererName(const QString& name)
{
    const QString n = normiert(name);
    // Rejects an empty name, a leading slash and a drive letter such as "C:", any of which would
    // leave the folder.
    if (n.isEmpty() || n.startsWith(QLatin1Char('/')) || (n.size() > 1 && n[1] == QLatin1Char(':')))
        return false;
    for (const QString& teil : n.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (teil == QStringLiteral(".."))
            return false;
    return true;
}

// Every name and the total size, before the first byte is written.
EntpackErgebnis namenPruefen(zip_t* za, const QString& ordner)
{
    const QDir ziel(ordner);
    // The trailing slash keeps a sibling such as "/x/ziel2" from passing as inside "/x/ziel".
    const QString zielKanonisch = QFileInfo(ordner).absoluteFilePath() + QLatin1Char('/');
    qint64 summe = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_uint8_t system = 0;
        zip_uint32_t attribute = 0;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || zip_file_get_external_attributes(za, zip_uint64_t(i), 0, &system, &attribute) != 0)
            return {EntpackFehler::Verzeichnis, QString(), 0, QString::fromLocal8Bit(zip_strerror(za))};
        const QString name = QString::fromUtf8(st.name);
        // A link is recognised from the Unix file type in the high 16 bits of the external
        // attributes; link entries are refused outright.
        const bool link = system == ZIP_OPSYS_UNIX && ((attribute >> 16) & S_IFMT) == S_IFLNK;
        const QString pfad = QDir::cleanPath(ziel.absoluteFilePath(normiert(name)));
        // The slash appended to pfad lets an entry that resolves to the folder itself pass, while
        // "/x/ziel" plus "../ziel2/a" still fails the prefix test.
        if (!sichererName(name) || link || !(pfad + QLatin1Char('/')).startsWith(zielKanonisch))
            return {EntpackFehler::UngueltigerName, name, 0, QString()};
        summe += qint64(st.size);
    }
    const QStorageInfo platz(ordner);
    // The free-space test runs only when the storage information is valid; the shortfall is
    // returned in fehlendeBytes.
    if (platz.isValid() && summe > platz.bytesAvailable())
        return {EntpackFehler::KeinPlatz, QString(), summe - platz.bytesAvailable(), QString()};
    return {};
}

} // namespace

EntpackErgebnis ZipSicherEntpacken(const QString& datei, const QString& passwort, const QString& ordner,
                                   const std::function<void(const QString& name, int prozent)>& fortschritt)
{
    zip_t* za = ArchivZumLesen(datei, passwort);
    if (!za)
        return {EntpackFehler::Unlesbar, QString(), 0, QString()};
    QDir().mkpath(ordner);
    // When the check fails, the loop below creates nothing, no thread runs, and this result is
    // returned unchanged.
    EntpackErgebnis e = namenPruefen(za, ordner);
    const QDir ziel(ordner);
    // Folders first; then the files, largest first, on several threads, each
    // with its own handle on the archive.
    struct Datei {
        zip_uint64_t index;
        QString name;
        zip_uint64_t groesse;
    };
    std::vector<Datei> dateien;
    // The total starts at 1, so the progress division also works for an archive without files.
    qint64 gesamt = 1;
    for (zip_int64_t i = 0; e.fehler == EntpackFehler::Keiner && i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        const QString name = normiert(QString::fromUtf8(st.name));
        // A folder entry creates itself; a file entry creates its parent folder.
        OrdnerAnlegen(name.endsWith(QLatin1Char('/')) ? ziel.absoluteFilePath(name) : QFileInfo(ziel.absoluteFilePath(name)).absolutePath());
        if (!name.endsWith(QLatin1Char('/'))) {
            dateien.push_back({zip_uint64_t(i), name, st.size});
            gesamt += qint64(st.size);
        }
    }
    // Largest first, so the threads end at about the same time.
    std::sort(dateien.begin(), dateien.end(), [](const Datei& a, const Datei& b) { return a.groesse > b.groesse; });
    // Large files two at a time: their ciphers run side by side in one thread.
    const std::vector<ParallelPaar> aufgaben = PaareBilden(dateien.size(), [&](size_t i) { return dateien[i].groesse >= PaarAb; });
    ArchivJeFaden archive(datei, passwort, za);
    std::atomic<qint64> geschrieben{0};
    std::mutex sperre;
    LaufenderName aktuell;
    const QByteArray zipPasswort = ZipPasswort(passwort);
    // Each entry stops at its declared size (EintragLesen); all of them
    // together stop at the free space found before the first byte.
    const QStorageInfo platz(ordner);
    // When the free space is unknown, the limit is the largest qint64, so only write errors can
    // stop the unpacking.
    const qint64 frei = platz.isValid() ? platz.bytesAvailable() : std::numeric_limits<qint64>::max();
    std::atomic<bool> voll{false};
    auto schreiber = [&](QFile& aus) {
        return [&](const char* daten, qint64 laenge) {
            // The counter is shared by all threads and grows even for a refused piece; with 100 MB
            // free and 60 MB plus 45 MB written, the second write fails and geschrieben minus frei
            // gives the 5 MB shortfall.
            if ((geschrieben += laenge) > frei) {
                voll = true;
                return false;
            }
            // A short write fails the entry.
            return aus.write(daten, laenge) == laenge;
        };
    };
    if (e.fehler == EntpackFehler::Keiner)
        ParallelAbarbeiten(
            int(aufgaben.size()),
            [&](int i, int faden) {
                const Datei& a = dateien[aufgaben[size_t(i)].a];
                const Datei* b = aufgaben[size_t(i)].b ? &dateien[*aufgaben[size_t(i)].b] : nullptr;
                zip_t* h = archive.fuer(faden);
                aktuell.setzen(QFileInfo(a.name).fileName());
                QFile ausA(ziel.absoluteFilePath(a.name));
                QFile ausB(b ? ziel.absoluteFilePath(b->name) : QString());
                // Truncate replaces a file of the same name.
                bool ok = h && ausA.open(QIODevice::WriteOnly | QIODevice::Truncate) && (!b || ausB.open(QIODevice::WriteOnly | QIODevice::Truncate));
                if (ok && !(DateirechteSetzen(ausA.fileName()) && (!b || DateirechteSetzen(ausB.fileName()))))
                    ok = false;
                if (ok)
                    ok = b ? EintraegeLesen(h, a.index, schreiber(ausA), b->index, schreiber(ausB), zipPasswort)
                           : EintragLesen(h, a.index, schreiber(ausA), zipPasswort);
                if (ok)
                    return true;
                std::lock_guard<std::mutex> g(sperre);
                // Only the first failure is kept; a full disk is reported as KeinPlatz in
                // preference to a plain write error.
                if (e.fehler == EntpackFehler::Keiner && voll)
                    e = {EntpackFehler::KeinPlatz, a.name, geschrieben - frei, QString()};
                else if (e.fehler == EntpackFehler::Keiner)
                    e = {EntpackFehler::Schreiben, a.name, 0, h ? QString::fromLocal8Bit(zip_strerror(h)) : QString()};
                return false;
            },
            [&] {
                if (fortschritt)
                    fortschritt(aktuell.lesen(), int(90 * geschrieben / gesamt));
            });
    // The parallel run's own result is not used; any failure is already recorded in e.
    return e;
}

bool ZipMitKennwortSchreiben(const QString& ziel, const QList<QPair<QString, QString>>& eintraege, const QString& passwort, QString& fehler)
{
    const QByteArray zipPasswort = ZipPasswort(passwort);
    // A killed writer's temporary file (its process is gone) goes first.
    VerwaisteEntfernen(QFileInfo(ziel).absolutePath(), TempMusterFuerEndung(QFileInfo(ziel).suffix()));
    const QString temp = ziel + QStringLiteral(".tmp-") + TempKennung();
    int fehlercode = 0;
    zip_t* za = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &fehlercode);
    if (!za) {
        fehler = QStringLiteral("Die ZIP-Datei \"%1\" konnte nicht angelegt werden.").arg(ziel);
        return false;
    }
    for (const auto& [name, pfad] : eintraege) {
        zip_source_t* src = zip_source_file(za, QFile::encodeName(pfad).constData(), 0, 0);
        const QByteArray n = name.toUtf8();
        // With ZIP_FL_OVERWRITE a repeated name replaces the entry added before it rather than
        // failing.
        const zip_int64_t idx = src ? zip_file_add(za, n.constData(), src, ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE) : -1;
        if (idx < 0) {
            // The library takes ownership of the source only when the add succeeds, so it is freed
            // here.
            if (src)
                zip_source_free(src);
            fehler = QStringLiteral("Die Datei \"%1\" konnte nicht gepackt werden: %2").arg(pfad, QString::fromLocal8Bit(zip_strerror(za)));
            zip_discard(za);
            QFile::remove(temp);
            return false;
        }
        zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_DEFLATE, 9);
        zip_file_set_encryption(za, zip_uint64_t(idx), ZIP_EM_TRAD_PKWARE, zipPasswort.constData());
        zip_file_set_mtime(za, zip_uint64_t(idx), QFileInfo(pfad).lastModified().toSecsSinceEpoch(), 0);
    }
    // The library reads the source files while closing, so a file that cannot be read by then
    // makes this fail; zip_discard then frees the handle.
    if (zip_close(za) != 0) {
        fehler = QStringLiteral("Die ZIP-Datei \"%1\" konnte nicht geschrieben werden: %2").arg(ziel, QString::fromLocal8Bit(zip_strerror(za)));
        zip_discard(za);
        QFile::remove(temp);
        return false;
    }
    if (!SicherungsarchivPruefen(temp, passwort, fehler)) {
        QFile::remove(temp);
        return false;
    }
    // Permissions are set before the rename, so the file appears under its final name already
    // carrying them.
    QFile::setPermissions(temp, DateirechteImOrdner(QFileInfo(ziel).absolutePath()));
    // The temporary file sits next to the target, so the rename stays on one filesystem and
    // replaces the target in a single step.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(ziel).constData()) != 0) {
        fehler = QStringLiteral("Die ZIP-Datei \"%1\" konnte nicht gespeichert werden.").arg(ziel);
        QFile::remove(temp);
        return false;
    }
    return true;
}

} // namespace kivo
