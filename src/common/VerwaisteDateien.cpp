/*
 * Finds and removes temporary files and folders left by processes that died. Names carry a
 * "<pid>@<host>" mark, which is split and checked against the local host name and the running
 * processes. Only entries that match the caller's pattern and have a stale mark are deleted.
 */
#include "common/VerwaisteDateien.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

namespace kivo {

namespace {

// A host name as it may stand in a file name.
QString rechnername()
{
    QString n = QSysInfo::machineHostName();
    // Every character other than a letter, digit, '-' or '.' becomes '_', so the host part never
    // holds '@' or a path separator.
    for (QChar& c : n)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('.'))
            c = QLatin1Char('_');
    return n.isEmpty() ? QStringLiteral("unbekannt") : n;
}

} // namespace

bool ProzessLaeuft(qint64 pid)
{
    if (pid <= 0)
        return false;
    // The own process counts as running without a system call.
    if (pid == QCoreApplication::applicationPid())
        return true;
    // Signal 0 only asks whether the process exists; EPERM means it does, under another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

QString TempKennung() { return QStringLiteral("%1@%2").arg(QCoreApplication::applicationPid()).arg(rechnername()); }

bool KennungVerwaist(const QString& kennung)
{
    // "1234@pc1" splits into "1234" and "pc1"; a bare "1234" gives an empty host, which is taken
    // as this computer.
    const QString pidText = kennung.section(QLatin1Char('@'), 0, 0);
    const QString rechner = kennung.contains(QLatin1Char('@')) ? kennung.section(QLatin1Char('@'), 1) : QString();
    bool ok = false;
    const qint64 pid = pidText.toLongLong(&ok);
    // A mark whose process part is not a number is never stale, so nothing is deleted when parsing
    // fails.
    if (!ok)
        return false;
    if (!rechner.isEmpty() && rechner != rechnername())
        return false;
    return !ProzessLaeuft(pid);
}

QStringList VerwaisteEntfernen(const QString& verzeichnis, const QRegularExpression& muster)
{
    QStringList entfernt;
    const QDir dir(verzeichnis);
    if (verzeichnis.isEmpty() || !dir.exists())
        return entfernt;
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = muster.match(fi.fileName());
        if (!m.hasMatch() || !KennungVerwaist(m.captured(QStringLiteral("k"))))
            continue;
        // Real folders go with their content; a symbolic link, even one to a folder, is removed as
        // a file, so its target stays.
        const bool weg = fi.isDir() && !fi.isSymLink() ? QDir(fi.absoluteFilePath()).removeRecursively() : QFile::remove(fi.absoluteFilePath());
        if (weg)
            entfernt << fi.fileName();
    }
    return entfernt;
}

QRegularExpression TempMusterFuerEndung(const QString& endung)
{
    // For endung "csv" the pattern matches "daten.csv.tmp-1234@pc1" and captures "1234@pc1" as k.
    // The ending is escaped, so a dot in it is matched literally.
    return QRegularExpression(QStringLiteral("^.+\\.%1\\.tmp-(?<k>\\d+(@[^/\\\\]*)?)$").arg(QRegularExpression::escape(endung)));
}

} // namespace kivo
