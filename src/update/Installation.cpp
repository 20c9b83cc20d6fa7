/*
 * Installs the files of an unpacked update package. GepackteDateienLesen reads each archive
 * entry's Unix mode and modification time, keyed by the absolute path the entry has below the
 * unpack folder; DateienKopieren walks a mask inside that folder and hands each file to
 * dateiKopieren, which looks it up by the same key. Each file is written under "<name>.neu" and
 * renamed onto the target, which was first removed or moved aside to "<name>.tmp".
 */
#include "update/Installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <zip.h>

namespace kivo {

namespace {

// Suffix for the error text, telling whether a path exists at the moment of the failure.
QString vorhanden(const QString& pfad) { return QFileInfo::exists(pfad) ? QStringLiteral(" (vorhanden)") : QStringLiteral(" (nicht vorhanden)"); }

bool dateiKopieren(const QString& quelle, const QString& ziel, QString& fehler, const GepackteDateien& gepackt)
{
    auto scheitern = [&] {
        fehler = QStringLiteral("Die Datei\n\n\"%1\" %2\n\nkonnte nicht nach\n\n\"%3\"%4\n\nkopiert werden!")
                     .arg(quelle, vorhanden(quelle), ziel, vorhanden(ziel));
        return false;
    };
    if (!QDir().mkpath(QFileInfo(ziel).absolutePath()))
        return scheitern();
    // Looked up by the source's absolute path, the key GepackteDateienLesen builds from the unpack
    // folder; a file not found gets a default entry with no mode and an invalid date.
    const GepackteDatei angaben = gepackt.value(QFileInfo(quelle).absoluteFilePath());
    // Without a mode in the package the file keeps the one it replaces (a program stays executable).
    const QFileDevice::Permissions rechte = angaben.rechte ? *angaben.rechte
        : QFileInfo::exists(ziel)                          ? QFile(ziel).permissions()
                                                           : QFile(quelle).permissions();
    // A leftover from an earlier run is removed so the rename aside can succeed.
    const QString beiseite = ziel + QStringLiteral(".tmp");
    QFile::remove(beiseite);
    // A target that cannot be deleted, for example a running program, is renamed aside instead;
    // the copy stops only when both fail.
    if (QFileInfo::exists(ziel) && !QFile::remove(ziel) && !QFile::rename(ziel, beiseite))
        return scheitern();
    // The copy goes to a temporary name first, so the target name never holds a half-written file.
    const QString neu = ziel + QStringLiteral(".neu");
    QFile::remove(neu);
    if (!QFile::copy(quelle, neu))
        return scheitern();
    QFile kopie(neu);
    // The date as packed: a package check compares it with the update information.
    const QDateTime geaendert = angaben.geaendert.isValid() ? angaben.geaendert : QFileInfo(quelle).lastModified();
    // setFileTime needs an open file, so the copy is opened read-write for it.
    const bool zeitGesetzt = kopie.open(QIODevice::ReadWrite) && kopie.setFileTime(geaendert, QFileDevice::FileModificationTime);
    kopie.close();
    if (!zeitGesetzt || !kopie.setPermissions(rechte)) {
        QFile::remove(neu);
        return scheitern();
    }
    // QFile::rename does not overwrite, which is why the target was removed or moved aside above.
    if (!QFile::rename(neu, ziel)) {
        QFile::remove(neu);
        return scheitern();
    }
    return true;
}

} // namespace

GepackteDateien GepackteDateienLesen(const QString& archiv, const QString& ordner)
{
    GepackteDateien dateien;
    // An archive that cannot be opened yields an empty map, and every file then keeps the existing
    // or source mode and the source date.
    zip_t* za = zip_open(QFile::encodeName(archiv).constData(), ZIP_RDONLY, nullptr);
    if (!za)
        return dateien;
    const QDir ziel(ordner);
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            continue;
        // Backslashes become slashes so names match the unpacked files; a name ending in a slash
        // is a directory entry.
        const QString name = QString::fromUtf8(st.name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (name.endsWith(QLatin1Char('/')))
            continue;
        GepackteDatei d;
        if (st.valid & ZIP_STAT_MTIME)
            d.geaendert = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        zip_uint8_t system = 0;
        zip_uint32_t attribute = 0;
        // The Unix mode sits in the upper 16 bits of the external attributes and is read only for
        // entries made on Unix.
        if (zip_file_get_external_attributes(za, zip_uint64_t(i), 0, &system, &attribute) == 0 && system == ZIP_OPSYS_UNIX) {
            const mode_t modus = mode_t(attribute >> 16);
            // Only regular files (or entries without a type) carry a mode worth keeping.
            if (modus != 0 && (S_ISREG(modus) || (modus & S_IFMT) == 0)) {
                // Index b matches mode bit b: bit 0 is execute for others, bit 8 read for the
                // owner. Mode 0755 gives all three owner bits plus read and execute for group and
                // others. Only the low nine bits are read, so set-user-ID, set-group-ID and sticky
                // are dropped.
                static const QFileDevice::Permission bits[] = {QFileDevice::ExeOther, QFileDevice::WriteOther, QFileDevice::ReadOther,
                                                               QFileDevice::ExeGroup, QFileDevice::WriteGroup, QFileDevice::ReadGroup,
                                                               QFileDevice::ExeOwner, QFileDevice::WriteOwner, QFileDevice::ReadOwner};
                QFileDevice::Permissions r;
                for (int b = 0; b < 9; ++b)
                    if (modus & (1u << b))
                        r |= bits[b];
                // Qt's "user" bits stand for the owner when the process owns the file.
                if (r & QFileDevice::ReadOwner)
                    r |= QFileDevice::ReadUser;
                if (r & QFileDevice::WriteOwner)
                    r |= QFileDevice::WriteUser;
                if (r & QFileDevice::ExeOwner)
                    r |= QFileDevice::ExeUser;
                d.rechte = r;
            }
        }
        // The key is the absolute path below the unpack folder, matching the paths dateiKopieren
        // looks up.
        dateien.insert(QFileInfo(ziel.absoluteFilePath(name)).absoluteFilePath(), d);
    }
    // Closes the read-only archive without writing anything.
    zip_discard(za);
    return dateien;
}

bool DateienKopieren(const QString& paketOrdner, const QString& quelleMaske, const QString& zielVerzeichnis, bool mitUnterverzeichnissen,
                     QString& fehler, const GepackteDateien& gepackt)
{
    // Backslashes become slashes, then absolute masks and any ".." segment are refused, keeping
    // the source inside the package folder.
    const QString maske = QString(quelleMaske).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (maske.startsWith(QLatin1Char('/')) || maske.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        fehler = QStringLiteral("Die Quelle \"%1\" liegt außerhalb des Update-Pakets.").arg(quelleMaske);
        return false;
    }
    const QFileInfo teil(QDir(paketOrdner).filePath(maske));
    QDir quelle(teil.absolutePath());
    // Sorted by name, so files are copied in a fixed order and the first failure stops the walk.
    const QFileInfoList eintraege = quelle.entryInfoList({teil.fileName()}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                                         QDir::Name);
    bool ok = true;
    for (const QFileInfo& e : eintraege) {
        // Hidden entries are listed but skipped here along with symbolic links, so neither is
        // copied.
        if (e.fileName().startsWith(QLatin1Char('.')) || e.isSymLink())
            continue;
        if (e.isFile()) {
            ok = dateiKopieren(e.absoluteFilePath(), QDir(zielVerzeichnis).filePath(e.fileName()), fehler, gepackt);
        } else if (mitUnterverzeichnissen) {
            // A subdirectory is copied whole with the mask "*" into a folder of the same name
            // below the target.
            ok = DateienKopieren(e.absoluteFilePath(), QStringLiteral("*"), QDir(zielVerzeichnis).filePath(e.fileName()), true, fehler, gepackt);
        } else {
            ok = false;
        }
        if (!ok)
            return false;
    }
    // A mask that matches nothing returns true.
    return ok;
}

} // namespace kivo
