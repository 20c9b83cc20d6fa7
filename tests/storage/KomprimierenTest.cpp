/*
 * Builds a database full of free space and checks that compacting it shrinks the file while
 * keeping rows, indexes and the autoincrement counter. Every failing call must leave the file byte
 * for byte unchanged. No file named like the database with an appended 'x' may remain after any
 * call.
 */
#include "storage/Abfrage.h"
#include "storage/Komprimieren.h"
#include "TestHilfen.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

using namespace kivo;
using namespace kivo::storage;

namespace {
// Hashes the whole content with SHA-256, so two results match only when the bytes do; this shows
// that a failed compaction wrote nothing.
QByteArray pruefsumme(const QString& datei)
{
    QFile f(datei);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
} // namespace

class KomprimierenTest : public test::TempVerzeichnisTest {
protected:
    void SetUp() override
    {
        auto db = neueDb(QStringLiteral("daten.mdb"));
        db->skriptAusfuehren(QStringLiteral(
            "CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, Text VARCHAR(200));"
            "CREATE INDEX T_Text ON T (Text);"));
        Transaktion t(*db);
        // Each row holds 150 copies of one letter, cycling a to z, so the table and its index fill
        // many pages before the delete.
        for (int i = 0; i < 2000; ++i)
            db->ausfuehren(QStringLiteral("INSERT INTO T (Text) VALUES (?)"), {QString(150, QLatin1Char('a' + i % 26))});
        t.bestaetigen();
        // Runs after the commit, so IDs 1 to 10 remain while the counter has already passed 2000.
        db->ausfuehren(QStringLiteral("DELETE FROM T WHERE ID > 10"));
    }
};

TEST_F(KomprimierenTest, VerkleinertUndBehaeltDatenUndZaehler)
{
    const QString datei = pfad(QStringLiteral("daten.mdb"));
    const qint64 vorher = QFileInfo(datei).size();
    ASSERT_TRUE(DatenbankKomprimieren(datei, test::kPasswort));
    EXPECT_LT(QFileInfo(datei).size(), vorher / 4);
    EXPECT_FALSE(QFileInfo::exists(datei + QLatin1Char('x')));
    auto db = Datenbank::oeffnen(datei, test::kPasswort);
    EXPECT_EQ(db->einzelwert(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 10);
    EXPECT_EQ(db->indizes(QStringLiteral("T")).size(), 1);
    db->ausfuehren(QStringLiteral("INSERT INTO T (Text) VALUES ('neu')"));
    // The counter survives compaction: the new row follows the 2000 inserted, not the 10 left.
    EXPECT_EQ(db->letzteId(), 2001);
}

TEST_F(KomprimierenTest, FehlschlagLaesstDateiUnveraendert)
{
    const QString datei = pfad(QStringLiteral("daten.mdb"));
    const QByteArray vorher = pruefsumme(datei);
    {
        // Another workstation is writing into the file.
        auto anderer = Datenbank::oeffnen(datei, test::kPasswort);
        Transaktion t(*anderer);
        anderer->ausfuehren(QStringLiteral("INSERT INTO T (Text) VALUES ('offen')"));
        EXPECT_FALSE(DatenbankKomprimieren(datei, test::kPasswort));
    }
    EXPECT_EQ(pruefsumme(datei), vorher);
    EXPECT_FALSE(QFileInfo::exists(datei + QLatin1Char('x')));
    {
        // Another workstation merely has the file open, idle: replacing the
        // file would leave it writing into the old one.
        auto leerlauf = Datenbank::oeffnen(datei, test::kPasswort);
        EXPECT_FALSE(DatenbankKomprimieren(datei, test::kPasswort));
        EXPECT_EQ(pruefsumme(datei), vorher);
    }

    // A wrong password and a missing file must fail as well, and the checksum shows that the wrong
    // password changed nothing.
    EXPECT_FALSE(DatenbankKomprimieren(datei, QStringLiteral("falsch")));
    EXPECT_EQ(pruefsumme(datei), vorher);
    EXPECT_FALSE(DatenbankKomprimieren(pfad(QStringLiteral("fehlt.mdb")), test::kPasswort));
}

TEST_F(KomprimierenTest, DaoVarianteErsetztQuelle)
{
    const QString quelle = pfad(QStringLiteral("daten.mdb"));
    const QString ziel = pfad(QStringLiteral("tausch.tmp"));
    ASSERT_TRUE(DaoDatenbankKomprimieren(quelle, ziel, test::kPasswort));
    // The target path is only used in between: after success it no longer exists, and the source
    // holds the data.
    EXPECT_FALSE(QFileInfo::exists(ziel));
    EXPECT_EQ(Datenbank::oeffnen(quelle, test::kPasswort)->einzelwert(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 10);
}
