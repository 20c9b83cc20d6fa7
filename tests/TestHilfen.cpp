/*
 * File helpers for tests: writing files and opening databases in the per-test directory, a
 * template folder shared between test processes, a Python runner and a recursive copy.
 * GeteilteVorlage and VerzeichnisKopieren work as a pair: a template is built once under a lock
 * and marked finished, and each test then copies it into its own temporary directory.
 */
#include "TestHilfen.h"
#include "storage/Datenwurzel.h"

#include <QDir>
#include <QFile>
#include <QDate>
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include <stdexcept>

namespace kivo::test {

QString TempVerzeichnisTest::schreiben(const QString& name, const QByteArray& inhalt) const
{
    const QString p = pfad(name);
    // Parent folders are created, so names such as "a/b.txt" work.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write " << p.toStdString();
    f.write(inhalt);
    return p;
}

std::unique_ptr<storage::Datenbank> TempVerzeichnisTest::neueDb(const QString& name) const
{
    // OeffnenOderAnlegen creates the database file when it is absent.
    return storage::Datenbank::oeffnen(pfad(name), kPasswort, storage::Datenbank::Modus::OeffnenOderAnlegen);
}

QString GeteilteVorlage(const QString& name, const std::function<void(const QString& root)>& einrichten)
{
    // The symlink target of /proc/self/exe is the running test binary; its name keeps templates of
    // different test programs apart.
    const QFileInfo programm(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    const QString praefix = programm.fileName() + QLatin1Char('-') + name + QLatin1Char('-');
    // Binary modification time in milliseconds plus the date, so a rebuild or a new day yields a
    // new folder name and thus a fresh template.
    const QString stempel = QString::number(programm.lastModified().toMSecsSinceEpoch()) + QLatin1Char('-')
        + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QDir basis(QStringLiteral(KIVO_TESTVORLAGEN));
    basis.mkpath(QStringLiteral("."));
    const QString root = basis.filePath(praefix + stempel) + QLatin1Char('/');
    const QString fertig = basis.filePath(praefix + stempel + QStringLiteral(".fertig"));
    // One lock per program and template name across processes; a stale time of 0 means a waiting
    // process never takes over the lock during a long build.
    QLockFile sperre(basis.filePath(praefix + QStringLiteral("lock")));
    sperre.setStaleLockTime(0);
    if (!sperre.lock())
        throw std::runtime_error("Sperre der Testvorlage nicht zu bekommen");
    // The marker is written only after einrichten returns, so a crashed build leaves none and the
    // next process cleans up and builds again.
    if (!QFileInfo::exists(fertig)) {
        // Earlier builds' templates of this program go; a half-built one is built again.
        for (const QFileInfo& alt : basis.entryInfoList({praefix + QLatin1Char('*')}, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
            if (alt.isDir())
                QDir(alt.filePath()).removeRecursively();
            else if (!alt.fileName().endsWith(QStringLiteral("lock")))
                QFile::remove(alt.filePath());
        }
        QDir().mkpath(root);
        einrichten(root);
        // Opening for writing creates the empty marker file; it is closed when marke leaves scope.
        QFile marke(fertig);
        if (!marke.open(QIODevice::WriteOnly))
            throw std::runtime_error("Testvorlage nicht fertig zu melden");
    }
    return root;
}

QString PythonAusfuehren(const QString& skript, const QStringList& argumente)
{
    QProcess p;
    // Waits at most 60 seconds; the result is stdout then stderr, concatenated rather than
    // interleaved.
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), skript} + argumente);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

void VerzeichnisKopieren(const QString& von, const QString& ziel)
{
    // Only files are visited, hidden ones included, so empty folders are not recreated in the
    // copy.
    QDirIterator it(von, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString datei = it.next();
        const QString kopie = ziel + QDir(von).relativeFilePath(datei);
        QDir().mkpath(QFileInfo(kopie).absolutePath());
        if (!QFile::copy(datei, kopie))
            throw std::runtime_error("Vorlage nicht kopierbar: " + kopie.toStdString());
    }
}

const QString& GemeinsameDatenwurzel()
{
    // Built once per process; the lambda sets up only the data root, without area or company.
    static const QString root = GeteilteVorlage(QStringLiteral("wurzel"), [](const QString& r) { storage::DatenwurzelEinrichten(r, kPasswort); });
    return root;
}

} // namespace kivo::test
