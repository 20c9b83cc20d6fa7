// Rights of the files and folders we create, from the folder they lie in.
#include "common/Bankdatendatei.h"
#include "common/Dateirechte.h"
#include "TestHilfen.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kivo;

// Fixture giving a temporary folder through pfad() and a helper that reads back the permission
// bits the code under test left on disk.
class DateirechteTest : public test::TempVerzeichnisTest {
protected:
    // Reads the mode with stat. st starts zeroed, so a path that cannot be stat'ed yields 0 and
    // fails the comparison rather than matching by chance.
    static mode_t modus(const QString& p)
    {
        struct stat st {};
        ::stat(QFile::encodeName(p).constData(), &st);
        // The 07777 mask drops the file-type bits but keeps setuid, setgid and sticky, so the
        // setgid bit 02000 of the shared folder is part of every comparison.
        return st.st_mode & 07777;
    }
};

TEST_F(DateirechteTest, GruppeFolgtDemOrdnerAndereNie)
{
    // A fixed umask of 022 makes the result independent of the process. Expected file modes such
    // as 0660 keep group write despite 022, so the functions must set modes themselves. The old
    // mask is put back at the end.
    const mode_t alt = ::umask(022);
    const struct {
        const char* name;
        mode_t ordner, datei, unterordner;
    } faelle[] = {{"geteilt", 02770, 0660, 02770}, {"gruppeLesen", 0750, 0640, 0750}, {"offen", 0777, 0660, 0770}, {"privat", 0700, 0600, 0700}};
    for (const auto& f : faelle) {
        const QString ordner = pfad(QLatin1String(f.name));
        ASSERT_TRUE(QDir().mkpath(ordner));
        ASSERT_EQ(::chmod(QFile::encodeName(ordner).constData(), f.ordner), 0);
        // A folder tree below it, a bank data file in its depth, a file set afterwards.
        ASSERT_TRUE(OrdnerAnlegen(ordner + QStringLiteral("/a/b")));
        EXPECT_EQ(modus(ordner + QStringLiteral("/a")), f.unterordner) << f.name;
        EXPECT_EQ(modus(ordner + QStringLiteral("/a/b")), f.unterordner) << f.name;
        ASSERT_TRUE(BankdatenDateiSchreiben(ordner + QStringLiteral("/a/b/c/sepa.xml"), "<x/>"));
        EXPECT_EQ(modus(ordner + QStringLiteral("/a/b/c/sepa.xml")), f.datei) << f.name;
        EXPECT_EQ(modus(ordner + QStringLiteral("/a/b/c")), f.unterordner) << f.name;
        QFile roh(ordner + QStringLiteral("/roh.txt"));
        ASSERT_TRUE(roh.open(QIODevice::WriteOnly));
        roh.close();
        // The plain QFile gets its mode from the umask; DateirechteSetzen then brings it to the
        // folder-derived mode.
        ASSERT_TRUE(DateirechteSetzen(roh.fileName()));
        EXPECT_EQ(modus(roh.fileName()), f.datei) << f.name;
    }
    ::umask(alt);
}
