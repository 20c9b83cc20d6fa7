// A month file that does not fit on the disk says so in German; the
// engine's words stay on a details line.
#include "cli/CliHilfen.h"

#include <QDir>
#include <unistd.h>

namespace {

class MonatsdateiPlatzCliTest : public CliTest {};

TEST_F(MonatsdateiPlatzCliTest, VollerDatentraegerAufDeutsch)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a small file system of its own needs root (unshare -m)";
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    ASSERT_EQ(kivoCli(QStringList{QStringLiteral("abschluss"), QStringLiteral("--monat"), QStringLiteral("01.2026"), QStringLiteral("--fragen"),
                                  QStringLiteral("ja"), QStringLiteral("--email"), QStringLiteral("info@korn.de")}
                          + anmeldung,
                      "geheim\n")
                  .rc,
              0);
    const QString abschluss = root + QStringLiteral("/daten/b1/50240/Abschluss");
    ASSERT_TRUE(QDir(abschluss).exists());
    // The closing folder becomes a file system of 64 KiB in a mount namespace of its own.
    QProcess p;
    p.start(QStringLiteral("unshare"),
            {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
             QStringLiteral("mount -t tmpfs -o size=64k tmpfs '%1' && echo geheim | '%2' monatsdatei --root '%3' --bereich b1 --mnr 50240 "
                            "--benutzer Anna --monat 01.2026")
                 .arg(abschluss, QStringLiteral(KIVO_CLI), root)});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (err.contains(QStringLiteral("unshare")) || err.contains(QStringLiteral("mount:")))
        GTEST_SKIP() << "no mount namespace here: " << err.toStdString();
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("ist nicht genug Platz frei, um die Monatsdatei zu erstellen"))) << err.toStdString();
    // English only on the details line.
    for (const QString& zeile : err.split(QLatin1Char('\n')))
        if (zeile.contains(QStringLiteral("disk is full")))
            EXPECT_TRUE(zeile.startsWith(QStringLiteral("Details: "))) << zeile.toStdString();
}

} // namespace
