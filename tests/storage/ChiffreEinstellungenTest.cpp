#include "storage/Abfrage.h"
#include "storage/Klartextkopie.h"
#include "storage/Komprimieren.h"
#include "TestHilfen.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace kivo;
using namespace kivo::storage;

// Files of the releases in use: the engine linked today may have other
// defaults, the files keep their format both ways.
namespace {

// Written by the release that linked the Debian engine (SQLCipher 3.4.1):
// 40 rows in a table with a counter and an index, eight pages of 1024 bytes.
const QString kAlteDatei = QStringLiteral(KIVO_TESTDATEN "/sqlcipher3/buchungen.db");
const QString kAltesKennwort = QStringLiteral("Schlüssel-3");

// Runs a command-line reader of the engine with a script on its standard input.
QString leserAusfuehren(const QString& programm, const QString& datei, const QString& skript)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, {datei});
    p.write(skript.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAll()).trimmed();
}

// What the reader of the releases in use answers for the table, given the key
// and the file format stated explicitly.
QString mitAltemLeser(const QString& datei, const QString& kennwort)
{
    return leserAusfuehren(QStringLiteral("sqlcipher"), datei,
                           QStringLiteral("PRAGMA key='%1';\nPRAGMA cipher_page_size=1024;\nPRAGMA kdf_iter=64000;\n"
                                          "PRAGMA cipher_hmac_algorithm=HMAC_SHA1;\nPRAGMA cipher_kdf_algorithm=PBKDF2_HMAC_SHA1;\n"
                                          "SELECT count(*), sum(Betrag) FROM Buchungen;\n").arg(kennwort));
}

} // namespace

class ChiffreEinstellungenTest : public test::TempVerzeichnisTest {
protected:
    QString alteDateiKopie()
    {
        const QString ziel = pfad(QStringLiteral("alt.db"));
        QFile::copy(kAlteDatei, ziel);
        QFile::setPermissions(ziel, QFile::ReadOwner | QFile::WriteOwner);
        return ziel;
    }
    static void zeilenPruefen(Datenbank& db, qint64 anzahl, qint64 summe)
    {
        EXPECT_EQ(db.einzelwert(QStringLiteral("SELECT count(*) FROM Buchungen")).toLongLong(), anzahl);
        EXPECT_EQ(db.einzelwert(QStringLiteral("SELECT sum(Betrag) FROM Buchungen")).toLongLong(), summe);
    }
};

TEST_F(ChiffreEinstellungenTest, DateiDerBisherigenVersionOeffnenUndSchreiben)
{
    const QString datei = alteDateiKopie();
    {
        auto db = Datenbank::oeffnen(datei, kAltesKennwort);
        zeilenPruefen(*db, 40, 1011880);
        EXPECT_EQ(db->einzelwert(QStringLiteral("PRAGMA cipher_page_size")).toInt(), 1024);
        EXPECT_EQ(db->einzelwert(QStringLiteral("PRAGMA kdf_iter")).toInt(), 64000);
        if (db->cipherVersion().startsWith(QLatin1Char('4'))) {
            EXPECT_EQ(db->einzelwert(QStringLiteral("PRAGMA cipher_hmac_algorithm")).toString(), QStringLiteral("HMAC_SHA1"));
            EXPECT_EQ(db->einzelwert(QStringLiteral("PRAGMA cipher_kdf_algorithm")).toString(), QStringLiteral("PBKDF2_HMAC_SHA1"));
        }
        Transaktion t(*db);
        db->ausfuehren(QStringLiteral("INSERT INTO Buchungen(Text, Betrag) VALUES(?, ?)"), {QStringLiteral("neu"), 120});
        t.bestaetigen();
    }
    auto db = Datenbank::oeffnen(datei, kAltesKennwort);
    zeilenPruefen(*db, 41, 1012000);
    EXPECT_EQ(db->einzelwert(QStringLiteral("SELECT max(Nr) FROM Buchungen")).toInt(), 41);
    EXPECT_EQ(db->einzelwert(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// Files brought in by ATTACH are read at once, before any setting of their own.
TEST_F(ChiffreEinstellungenTest, TabellenAusDateiDerBisherigenVersionUebernehmen)
{
    const QString quelle = alteDateiKopie();
    auto db = neueDb(QStringLiteral("neu.db"));
    TabellenUebernehmen(*db, quelle, kAltesKennwort, {QStringLiteral("Buchungen")});
    zeilenPruefen(*db, 40, 1011880);
}

// A new file, a compacted one and a copy of an old one compacted: each one
// the reader of the releases in use opens.
TEST_F(ChiffreEinstellungenTest, NeueDateienLiestDieBisherigeVersion)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlcipher")).isEmpty())
        GTEST_SKIP() << "sqlcipher (the command-line reader) is not installed";
    const QString neu = pfad(QStringLiteral("neu.db"));
    {
        auto db = neueDb(QStringLiteral("neu.db"));
        db->skriptAusfuehren(QStringLiteral("CREATE TABLE Buchungen(Nr INTEGER PRIMARY KEY AUTOINCREMENT, Betrag INTEGER);"
                                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<500) "
                                            "INSERT INTO Buchungen(Betrag) SELECT i FROM n;"));
    }
    EXPECT_EQ(mitAltemLeser(neu, test::kPasswort), QStringLiteral("500|125250"));

    ASSERT_TRUE(DatenbankKomprimieren(neu, test::kPasswort));
    EXPECT_EQ(mitAltemLeser(neu, test::kPasswort), QStringLiteral("500|125250"));

    const QString alt = alteDateiKopie();
    ASSERT_TRUE(DatenbankKomprimieren(alt, kAltesKennwort));
    EXPECT_EQ(mitAltemLeser(alt, kAltesKennwort), QStringLiteral("40|1011880"));
    auto db = Datenbank::oeffnen(alt, kAltesKennwort);
    zeilenPruefen(*db, 40, 1011880);
}

// The unencrypted copy (the month file's database) stays a plain SQLite file.
TEST_F(ChiffreEinstellungenTest, KlartextkopieIstEinfacheSqliteDatei)
{
    const QString quelle = alteDateiKopie();
    const QString kopie = pfad(QStringLiteral("klartext.db"));
    {
        auto db = Datenbank::oeffnen(quelle, kAltesKennwort);
        KlartextKopieSchreiben(*db, kopie);
    }
    QFile f(kopie);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(16), QByteArray("SQLite format 3\0", 16));
    f.close();
    auto db = Datenbank::oeffnen(kopie, QString());
    zeilenPruefen(*db, 40, 1011880);
    if (!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        EXPECT_EQ(leserAusfuehren(QStringLiteral("sqlite3"), kopie, QStringLiteral("SELECT count(*), sum(Betrag) FROM Buchungen;\n")),
                  QStringLiteral("40|1011880"));
}

// The engine compiled in is the current one, not a library of the system.
TEST_F(ChiffreEinstellungenTest, AktuelleDatenbankbibliothek)
{
    auto db = neueDb(QStringLiteral("neu.db"));
    const QStringList cipher = db->cipherVersion().split(QLatin1Char('.'));
    const std::string version = db->cipherVersion().toStdString();
    ASSERT_GE(cipher.size(), 2) << version;
    EXPECT_GE(cipher[0].toInt() * 100 + cipher[1].toInt(), 405) << version;
    const QStringList sqlite = db->einzelwert(QStringLiteral("SELECT sqlite_version()")).toString().split(QLatin1Char('.'));
    ASSERT_GE(sqlite.size(), 2);
    EXPECT_GE(sqlite[0].toInt() * 100 + sqlite[1].toInt(), 342) << sqlite.join(QLatin1Char('.')).toStdString();
}
