/*
 * Tests creating, checking and restoring backup archives for area b1 and company 50240. Archives
 * are written either through SicherungErstellen, which asks before overwriting and records the
 * backup in the log database, or directly through SicherungsarchivSchreiben. They are unpacked
 * with SicherungEntpacken and checked with DatenbankenUnversehrt, or restored in place with
 * DatensicherungZurueckLaden. Restoring needs every database closed and the area disconnected
 * first, so the tests close, restore and then reopen. External unzip and Python check that the
 * archive format is readable by other tools.
 */
#include "backup/Datensicherung.h"
#include "backup/Ruecksicherung.h"
#include "backup/Sicherungsarchiv.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"
#include "storage/Pfade.h"
#include "AppFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <thread>

using namespace kivo;

class SicherungTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        oeffnen();
        // Area and company number decide the folder paths and the archive entry names checked
        // below.
        status.Bereich = QStringLiteral("b1");
        status.MNr = QStringLiteral("50240");
        // The log connection is needed because SicherungErstellen records each backup there and
        // the first test reads that list back.
        dm->ADOConnection_LogVerbinden();
    }
    QString betrieb() { return storage::BetriebVerzeichnis(root(), QStringLiteral("b1"), QStringLiteral("50240")); }
    void buchungAnlegen(int id)
    {
        // Inserts one booking with the given ID; the tests count rows to see which bookings a
        // restore kept.
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, "
                                              "Betrag, Buchungsseite) VALUES (?, 1, ?, -1, 1600, 8400, 10.0, 'E')"),
                               {id, QDate(2026, 3, 1)});
    }
    qint64 buchungen() { return dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")).toLongLong(); }
    // Writes the archive without any dialogs and reports the library's error text if it fails.
    bool sichern(const QString& datei)
    {
        QString fehler;
        const bool ok = SicherungsarchivSchreiben(root(), QStringLiteral("b1"), test::kPasswort, datei, fehler);
        EXPECT_TRUE(ok) << fehler.toStdString();
        return ok;
    }
};

// Any ZIP reader opens the archive with the password: names relative to
// "daten" (UTF-8 flagged when not ASCII), every entry encrypted, databases
// stored and other files deflated; the recent-backups list names it.
TEST_F(SicherungTest, ArchivLesbarFuerUnzipUndPython)
{
    QDir().mkpath(betrieb() + QStringLiteral("/import"));
    // A non-ASCII name with repetitive content checks both the UTF-8 name flag and deflate
    // compression for non-database files.
    QFile csv(betrieb() + QStringLiteral("/import/Kontoauszug März.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write(QByteArray("Buchungstag;Betrag\r\n").repeated(200));
    csv.close();
    const QString datei = pfad(QStringLiteral("sich/b1.dasi"));
    ASSERT_TRUE(SicherungErstellen(status, *dm, dialoge, datei, false, true));
    EXPECT_EQ(dialoge.meldungen().last().text, QStringLiteral("Datensicherung erfolgreich erstellt!"));
    EXPECT_EQ(SicherungsprotokollSpeicher(dm->Log()).liste(QStringLiteral("b1")).value(0).first, datei);

    QProcess unzip;
    // unzip -t decompresses and tests every entry with the password; exit code 0 means all passed.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-P"), test::kPasswort, datei});
    unzip.waitForFinished();
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
    // The script prints, per entry, the name, the encryption bit, the UTF-8 name bit (bit 11), the
    // compression method and whether the unpacked size matches the header.
    const QString aus = test::PythonAusfuehren(QStringLiteral(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "for i in sorted(z.infolist(), key=lambda i: i.filename):\n"
        "    data = z.read(i, pwd=sys.argv[2].encode())\n"
        "    print(i.filename, i.flag_bits & 1, (i.flag_bits >> 11) & 1, i.compress_type, len(data) == i.file_size)\n"),
        {datei, test::kPasswort});
    // "1 0 0 True": encrypted, ASCII name, stored with method 0; the CSV below shows "1 1 8", a
    // UTF-8 name that is deflated.
    EXPECT_TRUE(aus.contains(QStringLiteral("b1/50240/daten.mdb 1 0 0 True"))) << aus.toStdString();
    EXPECT_TRUE(aus.contains(QStringLiteral("b1/50240/import/Kontoauszug März.csv 1 1 8 True"))) << aus.toStdString();
    EXPECT_TRUE(aus.contains(QStringLiteral("b1/bereich.mdb 1 0 0 True"))) << aus.toStdString();

    // Replacing an existing backup asks first; No keeps the old file.
    const QByteArray vorher = [&] { QFile f(datei); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // Answering No to the overwrite question must leave the earlier archive byte for byte as it
    // was.
    dialoge.antworten({Antwort::Nein});
    EXPECT_FALSE(SicherungErstellen(status, *dm, dialoge, datei, false, false));
    EXPECT_TRUE(dialoge.fragen().last().contains(QStringLiteral("besteht bereits")));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), vorher);
    // No temporary file may be left beside the backup after the refusal.
    EXPECT_FALSE(QDir(pfad(QStringLiteral("sich"))).entryList(QDir::Files).join(QLatin1Char(',')).contains(QStringLiteral("tmp")));
}

// A backup taken while another connection keeps booking holds consistent
// databases: each passes the integrity check and holds a prefix of the bookings.
TEST_F(SicherungTest, SicherungWaehrendGebuchtWird)
{
    std::atomic<bool> weiter{true};
    std::atomic<int> gebucht{0};
    // The writer uses its own connection and commits one booking per transaction; gebucht holds
    // the last committed ID, and the long text makes the file grow while the backup runs.
    std::thread schreiber([&] {
        auto db = storage::Datenbank::oeffnen(storage::DatenDateiName(root(), QStringLiteral("b1"), QStringLiteral("50240")), test::kPasswort);
        for (int i = 1; weiter; ++i) {
            storage::Transaktion t(*db);
            db->ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, Betrag, "
                                          "Buchungsseite, Buchungstext) VALUES (?, 1, ?, -1, 1600, 8400, 10.0, 'E', ?)"),
                           {i, QDate(2026, 3, 1), QString(250, QLatin1Char('x'))});
            t.bestaetigen();
            gebucht = i;
        }
    });
    // Waiting for 50 commits puts the backup in the middle of the booking stream rather than
    // before it.
    while (gebucht < 50)
        std::this_thread::yield();
    const QString datei = pfad(QStringLiteral("laufend.dasi"));
    const bool ok = sichern(datei);
    weiter = false;
    schreiber.join();
    ASSERT_TRUE(ok);
    const QString ordner = pfad(QStringLiteral("entpackt"));
    QString fehler;
    ASSERT_TRUE(SicherungEntpacken(datei, test::kPasswort, ordner, fehler)) << fehler.toStdString();
    ASSERT_TRUE(DatenbankenUnversehrt(ordner, test::kPasswort, fehler)) << fehler.toStdString();
    auto db = storage::Datenbank::oeffnen(ordner + QStringLiteral("/b1/50240/daten.mdb"), test::kPasswort);
    const qint64 n = db->einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")).toLongLong();
    // At least the 50 bookings committed before the backup began must be there, and never more
    // than the writer committed in all.
    EXPECT_GE(n, 50);
    EXPECT_LE(n, gebucht.load());
    // MAX equal to the count means IDs 1 to n with no gap: if 63 rows arrived, the highest ID is
    // 63, so the copy reflects one committed state.
    EXPECT_EQ(db->einzelwert(QStringLiteral("SELECT MAX(BuchungsID) FROM Erfassungen")).toLongLong(), n);   // a prefix, nothing torn
}

// The databases of an unpacked backup are checked by the helper program,
// one process each; it refuses a damaged page and a wrong password just as
// the check in this process does.
TEST_F(SicherungTest, PruefungImEigenenProzess)
{
    buchungAnlegen(1);
    const QString datei = pfad(QStringLiteral("p.dasi"));
    ASSERT_TRUE(sichern(datei));
    const QString ordner = pfad(QStringLiteral("entpackt"));
    QString fehler;
    ASSERT_TRUE(SicherungEntpacken(datei, test::kPasswort, ordner, fehler)) << fehler.toStdString();
    // KIVO_DBPRUEFUNG names the helper program that checks each database in its own process.
    const QString hilfe = QStringLiteral(KIVO_DBPRUEFUNG);
    EXPECT_TRUE(DatenbankenUnversehrt(ordner, test::kPasswort, fehler, hilfe)) << fehler.toStdString();
    EXPECT_FALSE(DatenbankenUnversehrt(ordner, QStringLiteral("falsch"), fehler, hilfe));
    EXPECT_TRUE(fehler.contains(QStringLiteral("lässt sich nicht öffnen"))) << fehler.toStdString();

    // Overwriting 64 bytes in the middle of the database file with 0x5a damages a page without
    // changing the file size.
    QFile db(ordner + QStringLiteral("/b1/50240/daten.mdb"));
    ASSERT_TRUE(db.open(QIODevice::ReadWrite));
    db.seek(db.size() / 2);
    const QByteArray alt = db.read(64);
    db.seek(db.size() / 2);
    db.write(QByteArray(alt.size(), '\x5a'));
    db.close();
    // Both the helper and an empty program path must reject the damaged file and name it in the
    // error.
    for (const QString& programm : {hilfe, QString()}) {
        EXPECT_FALSE(DatenbankenUnversehrt(ordner, test::kPasswort, fehler, programm));
        EXPECT_TRUE(fehler.contains(QStringLiteral("b1/50240/daten.mdb"))) << fehler.toStdString();
    }
}

// Back up, book, restore the company: the new booking is gone, everything
// before is there, and the area's own files keep what changed since.
TEST_F(SicherungTest, BetriebZurueckladenLaesstBereichsdateienStehen)
{
    buchungAnlegen(1);
    const QString datei = pfad(QStringLiteral("b.dasi"));
    ASSERT_TRUE(sichern(datei));
    // A booking and a table added after the backup show what a restore of the company undoes and
    // what it keeps.
    buchungAnlegen(2);
    dm->Bereich().ausfuehren(QStringLiteral("CREATE TABLE SeitDerSicherung (x INTEGER)"));
    // Every database is closed and the area disconnected, since the restore replaces files that
    // must not be in use.
    dm->AlleDatenbankenSchliessen();
    dm->ADOConnection_BereichTrennen();
    QString fehler;
    ASSERT_TRUE(DatensicherungZurueckLaden(root(), QStringLiteral("b1"), QStringLiteral("50240"), test::kPasswort, datei, false, fehler))
        << fehler.toStdString();
    oeffnen();
    EXPECT_EQ(buchungen(), 1);
    EXPECT_TRUE(dm->Bereich().tabelleVorhanden(QStringLiteral("SeitDerSicherung")));
    // The scratch folder used during the restore must be gone afterwards.
    EXPECT_FALSE(QFileInfo::exists(betrieb() + QStringLiteral("_TEMP")));

    // Not while another workstation has a file of the area open, even idle.
    dm->AlleDatenbankenSchliessen();
    dm->ADOConnection_BereichTrennen();
    {
        // One open connection to the company database is enough for the restore to refuse; it
        // closes when this scope ends.
        auto anderer = storage::Datenbank::oeffnen(root() + QStringLiteral("daten/b1/50240/daten.mdb"), test::kPasswort);
        EXPECT_FALSE(DatensicherungZurueckLaden(root(), QStringLiteral("b1"), QStringLiteral("50240"), test::kPasswort, datei, true, fehler));
        EXPECT_TRUE(fehler.startsWith(QStringLiteral("Die Daten werden noch an einem anderen Arbeitsplatz verwendet"))) << fehler.toStdString();
    }
    oeffnen();
    EXPECT_TRUE(dm->Bereich().tabelleVorhanden(QStringLiteral("SeitDerSicherung")));

    // The whole area goes back as well.
    dm->AlleDatenbankenSchliessen();
    dm->ADOConnection_BereichTrennen();
    // With the last argument true the area database is restored too, so the table created after
    // the backup disappears.
    ASSERT_TRUE(DatensicherungZurueckLaden(root(), QStringLiteral("b1"), QStringLiteral("50240"), test::kPasswort, datei, true, fehler))
        << fehler.toStdString();
    oeffnen();
    EXPECT_FALSE(dm->Bereich().tabelleVorhanden(QStringLiteral("SeitDerSicherung")));
}

// Archives that must not be loaded: an entry pointing out of the scratch
// folder, another area's backup, a corrupt database. The live data stay
// as they are each time and nothing is written outside.
TEST_F(SicherungTest, RuecksicherungVerweigertUndLaesstDatenStehen)
{
    buchungAnlegen(1);
    const QString echt = pfad(QStringLiteral("echt.dasi"));
    ASSERT_TRUE(sichern(echt));
    buchungAnlegen(2);
    dm->AlleDatenbankenSchliessen();
    dm->ADOConnection_BereichTrennen();
    // Builds unencrypted archives: an area database, a company database of 4096 'x' bytes that is
    // no real database, and an optional extra entry.
    const QString ungeschuetzt = QStringLiteral(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
        "z.writestr('b1/bereich.mdb', b'x')\n"
        "z.writestr('b1/50240/daten.mdb', sys.argv[3].encode() if len(sys.argv) > 3 else b'x' * 4096)\n"
        "if sys.argv[2]: z.writestr(sys.argv[2], b'boese')\n");
    const QString ausbruch = pfad(QStringLiteral("ausbruch.dasi"));
    const QString kaputt = pfad(QStringLiteral("kaputt.dasi"));
    // The extra entry climbs out of the unpack folder through "..".
    test::PythonAusfuehren(ungeschuetzt, {ausbruch, QStringLiteral("b1/../../../boese.txt")});
    test::PythonAusfuehren(ungeschuetzt, {kaputt, QString()});
    struct Fall {
        QString datei, bereich, erwartet;
    };
    // A traversing entry and a real backup loaded into area b2 are both rejected as invalid; the
    // fake database fails when opened.
    const QList<Fall> faelle{{ausbruch, QStringLiteral("b1"), QStringLiteral("Ungültige Sicherungsdatei.")},
                             {echt, QStringLiteral("b2"), QStringLiteral("Ungültige Sicherungsdatei.")},
                             {kaputt, QStringLiteral("b1"), QStringLiteral("lässt sich nicht öffnen")}};
    for (const Fall& f : faelle) {
        // Each archive is tried both for the company alone and for the whole area.
        for (bool komplett : {false, true}) {
            QString fehler;
            EXPECT_FALSE(DatensicherungZurueckLaden(root(), f.bereich, QStringLiteral("50240"), test::kPasswort, f.datei, komplett, fehler));
            EXPECT_TRUE(fehler.contains(f.erwartet)) << f.datei.toStdString() << ": " << fehler.toStdString();
        }
    }
    // Neither the root nor its parent may hold the traversing entry's file.
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("boese.txt")));
    EXPECT_FALSE(QFileInfo::exists(QDir(root()).filePath(QStringLiteral("../boese.txt"))));
    oeffnen();
    // Both bookings remain, so no refused restore touched the live data.
    EXPECT_EQ(buchungen(), 2);
}

// The service code: six digits, the same all day, another the next day, none
// without a secret; it is asked for backups older than 30 days.
TEST(Servicecode, TaeglichUndNurMitGeheimnis)
{
    const QString heute = Servicecode("geheim", QDate(2026, 12, 15));
    EXPECT_EQ(heute.size(), 6);
    EXPECT_EQ(heute, Servicecode("geheim", QDate(2026, 12, 15)));
    EXPECT_NE(heute, Servicecode("geheim", QDate(2026, 12, 16)));
    EXPECT_NE(heute, Servicecode("anders", QDate(2026, 12, 15)));
    // An empty secret yields an empty code.
    EXPECT_TRUE(Servicecode(QByteArray(), QDate(2026, 12, 15)).isEmpty());
    // From 2026-11-15 to 2026-12-15 are 30 days, no code needed; one day earlier gives 31 days and
    // needs one.
    EXPECT_FALSE(ServicecodeNoetig(QDate(2026, 11, 15), QDate(2026, 12, 15)));
    EXPECT_TRUE(ServicecodeNoetig(QDate(2026, 11, 14), QDate(2026, 12, 15)));
}
