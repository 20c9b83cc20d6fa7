#include "AbschlussFixture.h"
#include "transfer/Monatsdatei.h"

#include <QDir>
#include <QProcess>

using namespace kivo;

namespace {

QString ausfuehren(const QString& programm, const QStringList& argumente, int* rc = nullptr)
{
    QProcess p;
    p.start(programm, argumente);
    p.waitForFinished(60000);
    if (rc)
        *rc = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

} // namespace

class MonatsdateiTest : public test::AbschlussFixture {
protected:
    // Unpacks with Info-ZIP and answers a query with the plain sqlite3 shell.
    QString inhalt(const QString& datei, const QString& sql)
    {
        const QString ziel = pfad(QStringLiteral("entpackt"));
        QDir(ziel).removeRecursively();
        int rc = -1;
        const QString aus = ausfuehren(QStringLiteral("unzip"), {QStringLiteral("-P"), test::kPasswort, QStringLiteral("-d"), ziel, datei}, &rc);
        EXPECT_EQ(rc, 0) << aus.toStdString();
        return ausfuehren(QStringLiteral("sqlite3"), {ziel + QStringLiteral("/kivo-online-daten.mdb"), sql});
    }
};

// Fiscal year from July: March exports July to March, July only July; the
// day after the month is cut off; account master data come along; nothing
// but the archive stays in the folder.
TEST_F(MonatsdateiTest, GeschaeftsjahrUndInhalt)
{
    status.Firma.Wirtschaftsbeginn = 7;
    for (const QDate& tag : {QDate(2025, 6, 30), QDate(2025, 7, 1), QDate(2026, 3, 31), QDate(2026, 4, 1), QDate(2026, 7, 31)})
        buchen(2, 1800, tag, 10.0, "E");
    dm->Daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET Buchungstext='ALTES-JAHR' WHERE Belegdatum < ?"), {QDate(2025, 7, 1)});
    dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich) VALUES (20110, 'Café Ä', -1)"));
    const QString datei = MonatsdateiPfad(status, 3, 2026);
    QString fehler;
    ASSERT_TRUE(MonatsdatenErstellen(status, *dm, datei, QDate(2026, 3, 1), QDate(2026, 3, 31), fehler)) << fehler.toStdString();
    EXPECT_EQ(inhalt(datei, QStringLiteral("SELECT group_concat(substr(Belegdatum, 1, 10), ' ') FROM (SELECT Belegdatum FROM Erfassungen ORDER BY 1)")),
              QStringLiteral("2025-07-01 2026-03-31"));
    QFile roh(pfad(QStringLiteral("entpackt/kivo-online-daten.mdb")));
    ASSERT_TRUE(roh.open(QIODevice::ReadOnly));
    EXPECT_FALSE(roh.readAll().contains("ALTES-JAHR"));   // removed rows leave no trace in free pages
    EXPECT_EQ(inhalt(datei, QStringLiteral("SELECT count(*) FROM Salden")), QStringLiteral("2"));   // the two opening rows of 01.01.2026
    EXPECT_EQ(inhalt(datei, QStringLiteral("SELECT Bezeichnung FROM Kunden WHERE Konto=20110")), QStringLiteral("Café Ä"));
    EXPECT_EQ(QDir(QFileInfo(datei).absolutePath()).entryList(QDir::Files), QStringList{QFileInfo(datei).fileName()});
    // Never readable by others; the group as the folder grants it.
    EXPECT_EQ(QFileInfo(datei).permissions() & (QFile::ReadOther | QFile::WriteOther), QFileDevice::Permissions());
    EXPECT_EQ(bool(QFileInfo(datei).permissions() & QFile::ReadGroup), bool(QFileInfo(QFileInfo(datei).absolutePath()).permissions() & QFile::ReadGroup));

    // Python's reader: one deflated, encrypted entry without directory; no password, no entry.
    const QString py = QStringLiteral(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "i = z.infolist()\n"
        "print(len(i), i[0].filename, i[0].compress_type, i[0].flag_bits & 1)\n"
        "try:\n    z.read(i[0])\nexcept RuntimeError:\n    print('gesperrt')\n"
        "print(z.read(i[0], pwd=sys.argv[2].encode())[:16])\n");
    EXPECT_EQ(ausfuehren(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), py, datei, test::kPasswort}),
              QStringLiteral("1 kivo-online-daten.mdb 8 1\ngesperrt\nb'SQLite format 3\\x00'"));

    // The same fiscal year's file is replaced by the next month's build; July starts a new one.
    ASSERT_TRUE(MonatsdatenErstellen(status, *dm, MonatsdateiPfad(status, 7, 2026), QDate(2026, 7, 1), QDate(2026, 7, 31), fehler));
    EXPECT_EQ(inhalt(MonatsdateiPfad(status, 7, 2026), QStringLiteral("SELECT count(*) FROM Erfassungen")), QStringLiteral("1"));
    EXPECT_NE(MonatsdateiPfad(status, 7, 2026), datei);
}

// A folder that cannot be made stops the build with a reason; the
// program's message names the month file.
TEST_F(MonatsdateiTest, VerzeichnisBlockiert)
{
    const QString datei = MonatsdateiPfad(status, 1, 2026);
    QDir().mkpath(QFileInfo(QFileInfo(datei).absolutePath()).absolutePath());
    QFile blockade(QFileInfo(datei).absolutePath());   // a file where the Abschluss folder belongs
    ASSERT_TRUE(blockade.open(QIODevice::WriteOnly));
    blockade.close();
    AbschlussEintrag e{QDate(2026, 1, 1), QDate(2026, 1, 31), datei, {}};
    EXPECT_FALSE(Datenexportieren(status, *dm, dialoge, &e));
    ASSERT_FALSE(dialoge.texte().isEmpty());
    EXPECT_TRUE(dialoge.texte().last().startsWith(QStringLiteral("Die Monatsdaten konnten für den Monat nicht korrekt erstellt werden!")));
    EXPECT_FALSE(QFile::exists(datei));
    EXPECT_FALSE(Datenexportieren(status, *dm, dialoge, nullptr));
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Wählen Sie bitte einen Monat zum Exportieren aus!"));
}
