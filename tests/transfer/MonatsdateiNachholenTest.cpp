#include "AbschlussFixture.h"
#include "transfer/Monatsdatei.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>

using namespace kivo;

// Leftovers of killed builds, month files missing after a closing, and a
// month file that agrees with itself.
class MonatsdateiNachholenTest : public test::AbschlussFixture {
protected:
    QString abschluss() const { return QFileInfo(MonatsdateiPfad(status, 1, 2026)).absolutePath(); }
    // Unpacks with Info-ZIP and answers a query with the plain sqlite3 shell.
    QString inhalt(const QString& datei, const QString& sql)
    {
        const QString ziel = pfad(QStringLiteral("entpackt"));
        QDir(ziel).removeRecursively();
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-P"), test::kPasswort, QStringLiteral("-d"), ziel, datei});
        unzip.waitForFinished(60000);
        EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardError().toStdString();
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {ziel + QStringLiteral("/kivo-online-daten.mdb"), sql});
        sqlite.waitForFinished(60000);
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    }
    // A working folder as a killed run leaves it: its lock names a process that is gone.
    void toterLauf(const QString& name)
    {
        QProcess p;
        p.start(QStringLiteral("/bin/true"));
        p.waitForFinished();
        const qint64 pid = p.processId() > 0 ? p.processId() : 999999;   // gone by now
        QDir(abschluss()).mkpath(name);
        QFile sperre(QDir(abschluss()).filePath(name + QStringLiteral("/lauf.sperre")));
        ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
        sperre.write(QByteArray::number(pid) + "\nkivo-cli\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        sperre.close();
        QFile kopie(QDir(abschluss()).filePath(name + QStringLiteral("/kivo-online-daten.mdb")));
        ASSERT_TRUE(kopie.open(QIODevice::WriteOnly));
        kopie.write("SQLite format 3");
    }
};

// February's file holds the daily sums of the fiscal year up to February
// only, and they are the sums of the bookings it holds.
TEST_F(MonatsdateiNachholenTest, KontosummenEndenMitDenBuchungen)
{
    buchen(2, 1800, QDate(2026, 1, 20), 30.0, "E");
    buchen(2, 1800, QDate(2026, 2, 10), 10.0, "E");
    buchen(2, 1800, QDate(2026, 2, 28), 5.0, "A");
    buchen(2, 1800, QDate(2026, 3, 2), 70.0, "E");
    KontosummenSpeicher(dm->Daten()).neuAufbauen();
    const QString datei = MonatsdateiPfad(status, 2, 2026);
    QString fehler;
    ASSERT_TRUE(MonatsdatenErstellen(status, *dm, datei, QDate(2026, 2, 1), QDate(2026, 2, 28), fehler)) << fehler.toStdString();
    EXPECT_EQ(inhalt(datei, QStringLiteral("SELECT count(*) FROM Kontosummen WHERE Konto<>-1 AND Tag >= '2026-03-01'")), QStringLiteral("0"));
    // Per account: receipts, payments and rows of the sums equal those of the bookings.
    EXPECT_EQ(inhalt(datei, QStringLiteral(
                  "SELECT group_concat(Konto || '=' || z || '/' || a || '/' || n, ' ') FROM (SELECT Konto, total(Zugang) z, total(Abgang) a, "
                  "sum(Anzahl) n FROM Kontosummen WHERE Konto<>-1 GROUP BY Konto ORDER BY Konto)")),
              QStringLiteral("1800=40.0/5.0/3 4400=5.0/40.0/3"));
    EXPECT_EQ(inhalt(datei, QStringLiteral("SELECT count(*) FROM Kontosummen WHERE Konto=-1")), QStringLiteral("1"));
}

// Sign-in removes the unencrypted copies of killed builds (and the fixed
// working file of earlier versions), leaves a running build alone and builds
// the month file that a killed closing did not finish; a file that stands is
// not built again, one older than its closing is.
TEST_F(MonatsdateiNachholenTest, AnmeldungRaeumtAufUndBautFehlendeDatei)
{
    buchen(1, 1600, QDate(2026, 1, 5), 50.0, "E");
    ASSERT_TRUE(abschliessen());
    dialoge.leeren();
    const QString datei = MonatsdateiPfad(status, 1, 2026);
    ASSERT_FALSE(QFile::exists(datei));
    QDir().mkpath(abschluss());
    QFile alt(QDir(abschluss()).filePath(QStringLiteral("kivo-online-daten.mdb")));
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.write("SQLite format 3");
    alt.close();
    toterLauf(QStringLiteral(".monatsdatei-tot123"));
    QDir(abschluss()).mkpath(QStringLiteral(".monatsdatei-laeuft"));
    QLockFile laeuft(QDir(abschluss()).filePath(QStringLiteral(".monatsdatei-laeuft/lauf.sperre")));
    ASSERT_TRUE(laeuft.tryLock(0));
    QDir(abschluss()).mkpath(QStringLiteral(".monatsdatei-beginnt"));   // its run has not taken its lock yet
    QFile halb(datei + QStringLiteral(".tmp-999999"));   // the archive of a build killed before its rename
    ASSERT_TRUE(halb.open(QIODevice::WriteOnly));
    halb.close();

    MonatsdateienNachholen(status, *dm, dialoge);
    EXPECT_TRUE(dialoge.texte().isEmpty()) << dialoge.texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QDir(abschluss()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral(".monatsdatei-beginnt"), QStringLiteral(".monatsdatei-laeuft"), QStringLiteral("50240_2026.mdaten")}));
    EXPECT_EQ(inhalt(datei, QStringLiteral("SELECT count(*) FROM Erfassungen")), QStringLiteral("1"));

    const QDateTime gebaut = QFileInfo(datei).lastModified();
    MonatsdateienNachholen(status, *dm, dialoge);
    EXPECT_EQ(QFileInfo(datei).lastModified(), gebaut);

    // The file of an earlier build, the build of the closing killed.
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    f.close();
    MonatsdateienNachholen(status, *dm, dialoge);
    EXPECT_GT(QFileInfo(datei).lastModified(), QDateTime::currentDateTime().addSecs(-60));
    EXPECT_TRUE(dialoge.texte().isEmpty()) << dialoge.texte().join(QLatin1Char('|')).toStdString();
}

// While another workstation builds the file, sign-in does not build it a second time.
TEST_F(MonatsdateiNachholenTest, LaufenderBauWirdNichtWiederholt)
{
    ASSERT_TRUE(abschliessen());
    dialoge.leeren();
    const QString datei = MonatsdateiPfad(status, 1, 2026);
    QDir().mkpath(abschluss());
    QLockFile bau(QDir(abschluss()).filePath(QStringLiteral(".50240_2026.mdaten.sperre")));
    ASSERT_TRUE(bau.tryLock(0));
    MonatsdateienNachholen(status, *dm, dialoge);
    EXPECT_FALSE(QFile::exists(datei));
    EXPECT_TRUE(dialoge.texte().isEmpty()) << dialoge.texte().join(QLatin1Char('|')).toStdString();
    bau.unlock();
    MonatsdateienNachholen(status, *dm, dialoge);
    EXPECT_TRUE(QFile::exists(datei));
}
