#include "common/Dateirechte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace kivo {

namespace {

// The group's bits of a folder (read, write, search), 0 when it cannot be read.
mode_t gruppenbits(const QString& ordner)
{
    struct stat st {};
    if (::stat(QFile::encodeName(ordner).constData(), &st) != 0)
        return 0;
    return st.st_mode & S_IRWXG;
}

} // namespace

QFileDevice::Permissions DateirechteImOrdner(const QString& ordner)
{
    QFileDevice::Permissions rechte = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const mode_t g = gruppenbits(ordner);
    if (g & S_IRGRP)
        rechte |= QFileDevice::ReadGroup;
    if (g & S_IWGRP)
        rechte |= QFileDevice::WriteGroup;
    return rechte;
}

bool DateirechteSetzen(const QString& datei)
{
    const mode_t g = gruppenbits(QFileInfo(datei).absolutePath());
    return ::chmod(QFile::encodeName(datei).constData(), S_IRUSR | S_IWUSR | (g & (S_IRGRP | S_IWGRP))) == 0;
}

bool OrdnerAnlegen(const QString& ordner)
{
    const QString ziel = QDir::cleanPath(QFileInfo(ordner).absoluteFilePath());
    if (QFileInfo(ziel).isDir())
        return true;
    // The missing folders from the top down, so each one can follow its parent.
    QStringList fehlend;
    for (QString p = ziel; !QFileInfo::exists(p); p = QFileInfo(p).absolutePath()) {
        fehlend.prepend(p);
        if (QFileInfo(p).absolutePath() == p)
            break;
    }
    for (const QString& p : fehlend) {
        const QByteArray name = QFile::encodeName(p);
        const mode_t g = gruppenbits(QFileInfo(p).absolutePath());
        if (::mkdir(name.constData(), S_IRWXU | g) != 0 && !QFileInfo(p).isDir())
            return false;
        // mkdir's mode passes the umask; chmod sets it exactly and keeps the
        // setgid bit the folder inherited from a shared parent.
        struct stat st {};
        if (::stat(name.constData(), &st) == 0)
            ::chmod(name.constData(), (st.st_mode & S_ISGID) | S_IRWXU | g);
    }
    return QFileInfo(ziel).isDir();
}

} // namespace kivo
