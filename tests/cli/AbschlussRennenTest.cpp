#include "CliHilfen.h"
#include "storage/Datenbank.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include <mutex>
#include <thread>

// Several workstations on one data root while a month is closed, two closings
// at once, and closings killed half way: real kivo-cli processes.
class AbschlussRennenTest : public CliTest {
protected:
    // A fresh copy of the sample company for one round.
    QString runde(int n)
    {
        const QString vorlage = test::GeteilteVorlage(QStringLiteral("abschlussrennen"), [](const QString& root) { beispielbetriebEinrichten(root); });
        const QString root = pfad(QStringLiteral("runde%1").arg(n));
        test::VerzeichnisKopieren(vorlage, root + QLatin1Char('/'));
        return root;
    }
    static QString monatsdatei(const QString& root) { return root + QStringLiteral("/daten/b1/50240/Abschluss/50240_2026.mdaten"); }
    static qint64 zahl(const QString& root, const QString& sql)
    {
        auto db = storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/50240/daten.mdb"), test::kPasswort);
        return db->einzelwert(sql).toLongLong();
    }
    static Lauf abschliessen(const QString& root, const QStringList& umgebung = {})
    {
        QStringList argumente = QStringList{QStringLiteral("abschluss"), QStringLiteral("--monat"), QStringLiteral("01.2026"),
                                            QStringLiteral("--fragen"), QStringLiteral("ja")} + anmeldungFuer(root);
        if (umgebung.isEmpty())
            return kivoCli(argumente, "geheim\n");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& e : umgebung)
            env.insert(e.section(QLatin1Char('='), 0, 0), e.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(env);
        if (umgebung.first() == QStringLiteral("STRACE=umbenennen")) {
            // The fifth rename of a closing puts the finished archive onto the month file.
            argumente = QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                    QStringLiteral("-e"), QStringLiteral("trace=rename"),
                                    QStringLiteral("-e"), QStringLiteral("inject=rename:signal=SIGKILL:when=5"), QStringLiteral(KIVO_CLI)}
                + argumente;
            p.start(QStringLiteral("strace"), argumente);
        } else {
            p.start(QStringLiteral(KIVO_CLI), argumente);
        }
        p.write("geheim\n");
        p.closeWriteChannel();
        p.waitForFinished(120000);
        return {p.exitStatus() == QProcess::CrashExit ? -9 : p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // Files below the root that are databases without a key.
    static QStringList klartextKopien(const QString& root)
    {
        QStringList gefunden;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16))
                gefunden << QDir(root).relativeFilePath(f.fileName());
        }
        return gefunden;
    }
};

// Eight workstations book into January while a ninth closes it: no booking
// stands in the closed month that the closing did not count; the chain and
// the stored month-end balance agree with the bookings.
TEST_F(AbschlussRennenTest, BuchungenWaehrendDesAbschlusses)
{
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const QString root = runde(n);
        std::mutex sperre;
        int gespeichert = 0;
        QStringList abgelehnt;
        std::vector<std::thread> buchende;
        for (int w = 0; w < 8; ++w)
            buchende.emplace_back([&, w] {
                for (int i = 0; i < 4; ++i) {
                    const Lauf l = kivoCli(QStringList{QStringLiteral("buchen"), QStringLiteral("--erfassungsbereich"), QStringLiteral("1"),
                                                       QStringLiteral("--datum"), QStringLiteral("15.01.2026"), QStringLiteral("--betrag"),
                                                       QStringLiteral("%1,00").arg(1 + w * 10 + i), QStringLiteral("--gkonto"),
                                                       QStringLiteral("4400"), QStringLiteral("--steuer"), QStringLiteral("3"),
                                                       QStringLiteral("--seite"), QStringLiteral("E"), QStringLiteral("--text"),
                                                       QStringLiteral("W%1-%2").arg(w).arg(i), QStringLiteral("--fragen"), QStringLiteral("ja")}
                                               + anmeldungFuer(root),
                                           "geheim\n");
                    std::lock_guard<std::mutex> g(sperre);
                    if (l.rc == 0)
                        ++gespeichert;
                    else
                        abgelehnt << l.err.trimmed();
                }
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(200 * n + 100));
        const Lauf abschluss = abschliessen(root);
        for (auto& t : buchende)
            t.join();
        ASSERT_EQ(abschluss.rc, 0) << abschluss.err.toStdString();
        for (const QString& text : abgelehnt)
            EXPECT_TRUE(text.endsWith(QStringLiteral("Sie können daher keine weiteren Erfassungen in diesem Monat mehr vornehmen."))) << text.toStdString();
        EXPECT_EQ(zahl(root, QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE Buchungstext LIKE 'W%'")), gespeichert);
        // Cents: the stored balance at 01.02. is the opening balance plus every January row.
        EXPECT_EQ(zahl(root, QStringLiteral("SELECT round(100 * (SELECT Saldo FROM Salden WHERE Konto=1600 AND Datum >= '2026-02-01' AND Datum < '2026-02-02'))")),
                  zahl(root, QStringLiteral("SELECT round(100 * ((SELECT Saldo FROM Salden WHERE Konto=1600 AND Datum < '2026-01-02') + "
                                            "(SELECT total(CASE WHEN Buchungsseite='E' THEN Betrag ELSE -Betrag END) FROM Erfassungen "
                                            "WHERE Konto=1600 AND Belegdatum < '2026-02-01')))")));
        const Lauf kette = kivoCli(QStringList{QStringLiteral("pruefe-kette"), QStringLiteral("--jahr"), QStringLiteral("2026")} + anmeldungFuer(root),
                                   "geheim\n");
        EXPECT_EQ(kette.rc, 0) << kette.aus.toStdString();
        EXPECT_TRUE(kette.aus.contains(QStringLiteral("Die Kette ist intakt."))) << kette.aus.toStdString();
    }
}

// Two workstations close January at once: exactly one closes, the other is
// told the month is closed; the month file stands and no working copy stays.
// Then two builds of the month file at once both finish.
TEST_F(AbschlussRennenTest, ZweiAbschluesseGleichzeitig)
{
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const QString root = runde(n);
        Lauf a, b;
        std::thread t([&] { a = abschliessen(root); });
        b = abschliessen(root);
        t.join();
        EXPECT_EQ((a.rc == 0) + (b.rc == 0), 1) << a.err.toStdString() << "\n" << b.err.toStdString();
        const Lauf& zweiter = a.rc == 0 ? b : a;
        EXPECT_TRUE(zweiter.err.contains(QStringLiteral("Der Monat 1/2026 ist bereits abgeschlossen!"))) << zweiter.err.toStdString();
        EXPECT_EQ(zahl(root, QStringLiteral("SELECT COUNT(*) FROM Abschluss")), 1);
        EXPECT_TRUE(QFile::exists(monatsdatei(root)));
        EXPECT_EQ(klartextKopien(root), QStringList());
    }
    const QString root = pfad(QStringLiteral("runde0"));
    const QStringList bauen = QStringList{QStringLiteral("monatsdatei"), QStringLiteral("--monat"), QStringLiteral("01.2026")} + anmeldungFuer(root);
    Lauf a, b;
    std::thread t([&] { a = kivoCli(bauen, "geheim\n"); });
    b = kivoCli(bauen, "geheim\n");
    t.join();
    EXPECT_EQ(a.rc, 0) << a.err.toStdString();
    EXPECT_EQ(b.rc, 0) << b.err.toStdString();
    const Lauf pruefung = kivoCliVon(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-P"), test::kPasswort, monatsdatei(root)});
    EXPECT_EQ(pruefung.rc, 0) << pruefung.aus.toStdString();
    EXPECT_EQ(klartextKopien(root), QStringList());
}

// A closing killed at each point of its month file: the unencrypted copy lies
// only in a private folder, and the next sign-in removes it and builds the
// month file the closing did not finish.
TEST_F(AbschlussRennenTest, AbgebrochenerAbschluss)
{
    const bool strace = !QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty();
    const QStringList punkte = {QStringLiteral("KIVO_ABBRUCHPUNKT=abschluss-geschrieben"), QStringLiteral("KIVO_ABBRUCHPUNKT=monatsdatei-klartext"),
                                QStringLiteral("KIVO_ABBRUCHPUNKT=monatsdatei-packen"), QStringLiteral("STRACE=umbenennen")};
    int n = 0;
    for (const QString& punkt : punkte) {
        SCOPED_TRACE(punkt.toStdString());
        if (punkt.startsWith(QStringLiteral("STRACE")) && !strace)
            continue;
        const QString root = runde(10 + n++);
        const Lauf l = abschliessen(root, {punkt});
        ASSERT_NE(l.rc, 0) << l.aus.toStdString();
        ASSERT_EQ(zahl(root, QStringLiteral("SELECT COUNT(*) FROM Abschluss")), 1);
        EXPECT_FALSE(QFile::exists(monatsdatei(root)));
        // What the kill left: an unencrypted copy only inside a folder of mode 0700, itself 0600.
        for (const QString& kopie : klartextKopien(root)) {
            const QFileInfo f(root + QLatin1Char('/') + kopie);
            EXPECT_TRUE(f.absolutePath().contains(QStringLiteral("/Abschluss/.monatsdatei-"))) << kopie.toStdString();
            EXPECT_EQ(QFileInfo(f.absolutePath()).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            EXPECT_EQ(f.permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
        }
        const Lauf anmeldung = kivoCli(QStringList{QStringLiteral("pruefe-kette"), QStringLiteral("--jahr"), QStringLiteral("2026")} + anmeldungFuer(root),
                                       "geheim\n");
        EXPECT_EQ(anmeldung.rc, 0) << anmeldung.err.toStdString();
        EXPECT_EQ(klartextKopien(root), QStringList());
        ASSERT_TRUE(QFile::exists(monatsdatei(root)));
        const Lauf pruefung = kivoCliVon(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-P"), test::kPasswort, monatsdatei(root)});
        EXPECT_EQ(pruefung.rc, 0) << pruefung.aus.toStdString();
    }
}
