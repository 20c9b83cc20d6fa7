// A backup of a data folder this workstation may only read, into a folder it
// may write: the archive is complete, so the command succeeds and only warns
// that the list of recent backups could not be written.
#include "cli/CliHilfen.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace {

class SicherungSchreibgeschuetztCliTest : public CliTest {};

TEST_F(SicherungSchreibgeschuetztCliTest, VollstaendigesArchivIstErfolg)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    ASSERT_EQ(kivoCli(QStringList{QStringLiteral("bereiche")} + anmeldung, "geheim\n").rc, 0);   // every file created once
    const QString ziel = pfad(QStringLiteral("ziel/b1.dasi"));
    QDir().mkpath(pfad(QStringLiteral("ziel")));
    const QString befehl = QStringLiteral("echo geheim | '%1' sicherung --root '%2' --bereich b1 --mnr 50240 --benutzer Anna --datei '%3'")
                               .arg(QStringLiteral(KIVO_CLI), root, ziel);
    QProcess p;
    if (geteuid() == 0) {
        // Root writes everywhere: the data folder is mounted read-only in a mount namespace of its own.
        p.start(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                                            QStringLiteral("mount --bind '%1' '%1' && mount -o remount,bind,ro '%1' && %2").arg(root, befehl)});
    } else {
        ASSERT_EQ(QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a-w"), root}), 0);
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"), befehl});
    }
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (geteuid() != 0)
        QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), root});
    if (err.contains(QStringLiteral("unshare")) || err.contains(QStringLiteral("mount:")))
        GTEST_SKIP() << "no read-only mount here: " << err.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(QFile::exists(ziel));
    EXPECT_TRUE(err.contains(QStringLiteral("vollständig erstellt"))) << err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("Datensicherung erfolgreich erstellt")));
}

} // namespace
