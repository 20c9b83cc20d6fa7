// A signature vouches for name, build, size and SHA-256: a package or an
// update information that is correctly signed but belongs to another (older)
// build is refused, and nothing is installed or recorded.
#include "UpdateServerFixture.h"

namespace kivo::test {
namespace {

class UpdateVersionTest : public ProgrammupdateTest {
protected:
    int pruefungen() { return dm->Bereich().einzelwert(QStringLiteral("SELECT COUNT(*) FROM ProgrammUpdates")).toInt(); }
};

TEST_F(UpdateVersionTest, AeltereSignierteDateienWerdenAbgelehnt)
{
    const QString info = server + QStringLiteral("/KIVOOnlineUpdate.mdb");
    const QString paket1 = server + QStringLiteral("/paket1.zip");
    struct Fall {
        const char* name;
        int infoBuild;         // build the update information is signed for
        int paketBuild;        // build the package is signed for
        const char* paketName; // name the package's statement gives
        bool aufgezeichnet;    // the check counts as made
        const char* meldung;
    };
    const Fall faelle[] = {
        {"Paket einer älteren Version", 121, 118, "paket1.zip", true, "gehört zu Build 118, angeboten wird Version 1.2.1 (Build 121)"},
        {"Paket unter anderem Namen signiert", 121, 121, "paket0.zip", true, "gehört zur Datei \"paket0.zip\""},
        {"Update-Information älter als das Programm", 119, 121, "paket1.zip", false, "älter als das installierte Programm (Build 120)"},
        {"Update-Information nennt anderen Build", 125, 121, "paket1.zip", false, "passt nicht zu ihrer Signatur"},
    };
    for (const Fall& f : faelle) {
        // The statement of a package signed under another name is signed on a copy of that name.
        paket(QStringLiteral("liesmich.txt"));
        const QString gesigniert = server + QLatin1Char('/') + QString::fromLatin1(f.paketName);
        if (gesigniert != paket1) {
            QFile::remove(gesigniert);
            ASSERT_TRUE(QFile::copy(paket1, gesigniert));
        }
        signieren(gesigniert, QByteArray(), f.paketBuild);
        if (gesigniert != paket1) {
            QFile::remove(paket1 + QStringLiteral(".sig"));
            ASSERT_TRUE(QFile::rename(gesigniert + QStringLiteral(".sig"), paket1 + QStringLiteral(".sig")));
        }
        signieren(info, QByteArray(), f.infoBuild);
        dialoge.leeren();
        const int vorher = pruefungen();
        const UpdateErgebnis r = pruefen();
        EXPECT_FALSE(r.installiert) << f.name;
        EXPECT_FALSE(QFile::exists(installiert())) << f.name;
        EXPECT_EQ(pruefungen() > vorher, f.aufgezeichnet) << f.name;
        EXPECT_TRUE(meldungen().contains(QString::fromUtf8(f.meldung))) << f.name << ": " << meldungen().toStdString();
    }
    // Signed for what they are, both install.
    paket(QStringLiteral("liesmich.txt"));
    signieren(paket1);
    signieren(info);
    dialoge.leeren();
    EXPECT_TRUE(pruefen().installiert) << meldungen().toStdString();
    EXPECT_TRUE(QFile::exists(installiert()));
}

} // namespace
} // namespace kivo::test
