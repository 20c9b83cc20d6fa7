// What an installed update leaves behind: the files in the program's own
// folder (not the data root), with the mode and date they have in the
// package, so an installed program runs and the same package is not fetched
// again at the next check.
#include "UpdateServerFixture.h"

#include <QFileInfo>

namespace kivo::test {
namespace {

class UpdateInstallationTest : public ProgrammupdateTest {
protected:
    // The package's rows, and the update information signed anew.
    void dateienSetzen(const QString& sql)
    {
        const QString datei = server + QStringLiteral("/KIVOOnlineUpdate.mdb");
        {
            auto db = storage::Datenbank::oeffnen(datei, dm->Passwort(), storage::Datenbank::Modus::NurOeffnen, false);
            db->skriptAusfuehren(QStringLiteral("DELETE FROM updDateien;") + sql);
        }
        signieren(datei);
    }
};

TEST_F(UpdateInstallationTest, ProgrammLaeuftNachDemUpdateUndWirdNichtErneutGeladen)
{
    // An executable and a text file packed on Unix on 15 January, a script
    // packed without a mode (as a Windows packer does) replacing an executable,
    // and a file for the data root.
    ASSERT_NO_FATAL_FAILURE(paketSchreiben(QStringLiteral(
        "def eintrag(name, inhalt, modus, system=3):\n"
        "    i = zipfile.ZipInfo(name, date_time=(2026, 1, 15, 10, 30, 0))\n"
        "    i.create_system = system\n"
        "    i.external_attr = modus << 16\n"
        "    z.writestr(i, inhalt)\n"
        "eintrag('bin/kivo-hallo', '#!/bin/sh\\necho Update-OK\\n', 0o100755)\n"
        "eintrag('bin/liesmich.txt', 'Hilfe', 0o100644)\n"
        "eintrag('bin/alt.sh', '#!/bin/sh\\necho Alt-OK\\n', 0, 0)\n"
        "eintrag('stamm/daten.txt', 'Stamm', 0o100644)\n")));
    signieren(server + QStringLiteral("/paket1.zip"));
    dateienSetzen(QStringLiteral(
        "INSERT INTO updDateien VALUES (1, 1, 'bin\\kivo-hallo', '<PROGRAMMVERZEICHNIS>\\bin', '2026-01-15', 0, 0);"
        "INSERT INTO updDateien VALUES (2, 1, 'bin\\liesmich.txt', '<programmverzeichnis>\\bin', '2026-01-15', 0, 0);"
        "INSERT INTO updDateien VALUES (3, 1, 'bin\\alt.sh', '<PROGRAMMVERZEICHNIS>\\bin', '2026-01-15', 0, 0);"
        "INSERT INTO updDateien VALUES (4, 1, 'stamm\\daten.txt', '<datenverzeichnis>\\stamm', '2026-01-15', 0, 0);"));
    schreiben(QStringLiteral("programm/bin/alt.sh"), "#!/bin/sh\necho vorher\n");
    QFile::setPermissions(programm + QStringLiteral("/bin/alt.sh"), QFile(programm + QStringLiteral("/bin/alt.sh")).permissions() | QFile::ExeOwner);

    UpdateErgebnis r = pruefen();
    ASSERT_TRUE(r.installiert) << meldungen().toStdString();
    EXPECT_EQ(r.geladen, QStringList{QStringLiteral("paket1.zip")});
    // In the program's folder; nothing of it in the data root but the file meant for it.
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("bin")));
    EXPECT_TRUE(QFileInfo::exists(root() + QStringLiteral("stamm/daten.txt")));
    for (const char* name : {"kivo-hallo", "alt.sh"}) {
        QProcess p;
        p.start(programm + QStringLiteral("/bin/") + QString::fromLatin1(name), QStringList());
        ASSERT_TRUE(p.waitForFinished(10000)) << name << ": " << p.errorString().toStdString();
        EXPECT_EQ(p.exitCode(), 0) << name;
        EXPECT_EQ(p.readAllStandardOutput().trimmed(), name[0] == 'k' ? QByteArray("Update-OK") : QByteArray("Alt-OK")) << name;
    }
    const QFileInfo text(programm + QStringLiteral("/bin/liesmich.txt"));
    EXPECT_FALSE(text.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    EXPECT_FALSE(text.permissions() & QFile::WriteOther);
    for (const QString& datei : {programm + QStringLiteral("/bin/kivo-hallo"), text.filePath(), root() + QStringLiteral("stamm/daten.txt")})
        EXPECT_EQ(QFileInfo(datei).lastModified(), QDateTime(QDate(2026, 1, 15), QTime(10, 30))) << datei.toStdString();

    // The next check finds every file of the package's day: nothing is fetched or installed again.
    dialoge.leeren();
    r = pruefen();
    EXPECT_TRUE(r.geladen.isEmpty()) << meldungen().toStdString();
}

} // namespace
} // namespace kivo::test
