#include "backup/ZipDatei.h"
#include "backup/ZipLesen.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>
#include <zip.h>

namespace kivo {

namespace {

bool zurueckLesen(const QString& datei, const QByteArray& zipPasswort, QString& fehler)
{
    int fehlercode = 0;
    zip_t* za = zip_open(QFile::encodeName(datei).constData(), ZIP_CHECKCONS | ZIP_RDONLY, &fehlercode);
    if (!za) {
        fehler = QStringLiteral("Die ZIP-Datei lässt sich nicht wieder öffnen.");
        return false;
    }
    zip_set_default_password(za, zipPasswort.constData());
    bool ok = true;
    for (zip_int64_t i = 0; ok && i < zip_get_num_entries(za, 0); ++i)
        ok = EintragLesen(za, zip_uint64_t(i), [](const char*, qint64) { return true; });
    if (!ok)
        fehler = QStringLiteral("Die ZIP-Datei ist nicht lesbar: %1").arg(QString::fromLocal8Bit(zip_strerror(za)));
    zip_discard(za);
    return ok;
}

} // namespace

bool ZipMitKennwortSchreiben(const QString& ziel, const QList<QPair<QString, QString>>& eintraege, const QByteArray& zipPasswort,
                             QString& fehler)
{
    const QString temp = ziel + QStringLiteral(".tmp-%1").arg(getpid());
    int fehlercode = 0;
    zip_t* za = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &fehlercode);
    if (!za) {
        fehler = QStringLiteral("Die ZIP-Datei \"%1\" konnte nicht angelegt werden.").arg(ziel);
        return false;
    }
    for (const auto& [name, pfad] : eintraege) {
        zip_source_t* src = zip_source_file(za, QFile::encodeName(pfad).constData(), 0, 0);
        const QByteArray n = name.toUtf8();
        const zip_int64_t idx = src ? zip_file_add(za, n.constData(), src, ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE) : -1;
        if (idx < 0) {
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
    if (zip_close(za) != 0) {
        fehler = QStringLiteral("Die ZIP-Datei \"%1\" konnte nicht geschrieben werden: %2").arg(ziel, QString::fromLocal8Bit(zip_strerror(za)));
        zip_discard(za);
        QFile::remove(temp);
        return false;
    }
    if (!zurueckLesen(temp, zipPasswort, fehler)) {
        QFile::remove(temp);
        return false;
    }
    QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner);
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(ziel).constData()) != 0) {
        fehler = QStringLiteral("Die ZIP-Datei \"%1\" konnte nicht gespeichert werden.").arg(ziel);
        QFile::remove(temp);
        return false;
    }
    return true;
}

} // namespace kivo
