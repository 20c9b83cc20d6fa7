/*
 * Tests the upload of a closed month's file to the firm's server and the fetching of import
 * packages from it, against a local Python FTP server that each test starts itself. SetUp closes a
 * month and writes the clerk's address, the FTP login and a freshly generated self-signed
 * certificate into status. Each test then calls serverStarten with its own flags; that call writes
 * host and port into status, so it must come before any transfer call. Results are read from the
 * dialog recorder, the server's folder, the closing's entry and the dispatch log.
 */
#include "AbschlussFixture.h"
#include "Testserver.h"
#include "storage/Abfrage.h"
#include "backup/ZipDatei.h"
#include "transfer/MonatsdateiUebertragen.h"
#include "transfer/OnlineDaten.h"
#include "transfer/Versandprotokoll.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

using namespace kivo;

// Month 1/2026 closed; the firm's server is a local FTP server.
class UebertragungTest : public test::AbschlussFixture {
protected:
    // Its destructor closes the script's stdin, which stops the Python server when the fixture
    // goes away.
    test::Testserver server;
    // wurzel is the folder the server serves; zertifikat and schluessel are filled in by
    // ZertifikatErzeugen.
    QString wurzel, zertifikat, schluessel;

    void SetUp() override
    {
        // The base fixture is set up before the closing and before the settings below, which all
        // write into its status.
        AbschlussFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test here runs without
        // a closed month.
        ASSERT_TRUE(abschliessen());
        // Without a clerk address the transfer stops before connecting, as the last step of
        // Fehlschlaege shows.
        status.Firma.FDSachbearbeiterEMail = QStringLiteral("sb@kanzlei.de");
        wurzel = pfad(QStringLiteral("ftp-wurzel"));
        QDir().mkpath(wurzel);
        // The certificate is pinned as FirmenFtpZertifikat, so the client can check a server that
        // presents this self-signed certificate.
        ASSERT_TRUE(test::ZertifikatErzeugen(tmp.path(), zertifikat, schluessel));
        status.Endpunkte.FirmenFtpBenutzer = QStringLiteral("kanzlei");
        status.Endpunkte.FirmenFtpPasswort = QStringLiteral("s3cret");
        status.Endpunkte.FirmenFtpZertifikat = zertifikat;
    }
    void serverStarten(const QStringList& zusatz)
    {
        // The root folder, user and password come first, then each test's flags such as --tls or
        // --pwd. After a start failure starten returns 0, so the host gets port 0 and the transfer
        // that follows fails as well.
        const int port = server.starten(QStringLiteral("ftp_server.py"), QStringList{wurzel, QStringLiteral("kanzlei"), QStringLiteral("s3cret")} + zusatz);
        status.Endpunkte.FirmenFtpHost = QStringLiteral("127.0.0.1:%1").arg(port);
    }
    // Lists the closings up to a later day and takes the first one; calling it again after a
    // transfer shows whether the Uebertragen flag was stored.
    AbschlussEintrag januar() { return AbschluesseEintragen(status, *dm, QDate(2026, 12, 1)).eintraege.first(); }
    // The upload is expected under the ftp subfolder of the served root, with the local month
    // file's name.
    QString amServer() const { return wurzel + QStringLiteral("/ftp/50240/50240_2026.mdaten"); }
    // Reads the dispatch log anew on each call, so each check sees the rows written so far.
    QList<VersandEintrag> log() { return VersandLogLaden(status, *dm); }
};

// By default the file travels over FTPS with the server's certificate
// checked; the month counts as transferred and the log says so.
TEST_F(UebertragungTest, FtpsStandard)
{
    // With --tls and the generated key pair the server speaks FTPS.
    serverStarten({QStringLiteral("--tls"), zertifikat, schluessel});
    const AbschlussEintrag e = januar();
    QStringList schritte;
    // The progress callback collects the step texts; the number it is passed is ignored.
    ASSERT_TRUE(MonatsdateiUebertragen(status, *dm, dialoge, &e, [&](const QString& t, int) { schritte << t; }))
        << dialoge.texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Die Monatsdatei wurde erfolgreich übertragen!"));
    EXPECT_TRUE(schritte.contains(QStringLiteral("Monatsdaten werden übertragen...")));
    QFile hoch(amServer()), lokal(e.AbschlussDateiname);
    ASSERT_TRUE(hoch.open(QIODevice::ReadOnly) && lokal.open(QIODevice::ReadOnly));
    // Byte-for-byte equality of the uploaded and the local file.
    EXPECT_EQ(hoch.readAll(), lokal.readAll());
    EXPECT_TRUE(januar().zeile.Uebertragen);
    EXPECT_TRUE(januar().zeile.UebertragenAm.isValid());
    ASSERT_EQ(log().size(), 1);
    EXPECT_EQ(log().first().Status, QStringLiteral("OK"));
    // The upload row carries "*" in place of an address.
    EXPECT_EQ(log().first().EMailAdresse, QStringLiteral("*"));
    EXPECT_EQ(log().first().Versandart, QStringLiteral("Monatsdatei (Online-Übertragung)"));
}

// Failures: a server without TLS is never sent the file in the clear; a
// server that reports another directory gets nothing; no clerk address stops first.
TEST_F(UebertragungTest, Fehlschlaege)
{
    // This server runs without TLS and reports a different working directory, so the default FTPS
    // run fails while connecting.
    serverStarten({QStringLiteral("--pwd"), QStringLiteral("/anders")});
    const AbschlussEintrag e = januar();
    EXPECT_FALSE(MonatsdateiUebertragen(status, *dm, dialoge, &e));
    EXPECT_TRUE(dialoge.texte().last().startsWith(QStringLiteral("Es ist ein Fehler beim Verbinden zum ftp-Server aufgetreten!")));

    // With plain FTP allowed, the run gets past connecting but fails at the transfer step against
    // the same server; the file never reaches the served folder.
    status.Endpunkte.FirmenFtpOhneTls = true;   // the firm's setting: plain FTP
    EXPECT_FALSE(MonatsdateiUebertragen(status, *dm, dialoge, &e));
    EXPECT_TRUE(dialoge.texte().last().startsWith(QStringLiteral("Es ist ein Fehler beim Übertragen der Monatsdatei aufgetreten!")));
    EXPECT_FALSE(QFile::exists(amServer()));
    EXPECT_FALSE(januar().zeile.Uebertragen);
    // Each of the two failed runs leaves exactly one "Fehler" row.
    ASSERT_EQ(log().size(), 2);
    EXPECT_EQ(log()[0].Status, QStringLiteral("Fehler"));
    EXPECT_EQ(log()[1].Status, QStringLiteral("Fehler"));

    // With no clerk address the run stops before connecting: the message is about the notice mail
    // and no third log row appears.
    status.Firma.FDSachbearbeiterEMail.clear();
    EXPECT_FALSE(MonatsdateiUebertragen(status, *dm, dialoge, &e));
    EXPECT_TRUE(dialoge.texte().last().startsWith(QStringLiteral("Nach der Übertragung der Monatsdaten wird eine E-Mail")));
    EXPECT_EQ(log().size(), 2);
}

// The firm's import packages come over FTPS into the company's import
// folder; a package whose entry points outside the folder writes nothing
// and stays on the server; other server files are left alone.
TEST_F(UebertragungTest, OnlineDatenHolen)
{
    serverStarten({QStringLiteral("--tls"), zertifikat, schluessel});
    const QString server = wurzel + QStringLiteral("/ftp/50240/import/");
    QDir().mkpath(server);
    // The content is 14 bytes, so the listing shows 14 / 1024 ≈ 0.0137, rounded to "0,01 KB".
    const QString inhalt = schreiben(QStringLiteral("quelle/auszug.sta"), ":20:STARTUMS\r\n");
    QString fehler;
    // Packages are encrypted with the database password, which the fetch needs in order to unpack
    // them.
    ASSERT_TRUE(ZipMitKennwortSchreiben(server + QStringLiteral("a.import"), {{QStringLiteral("auszug.sta"), inhalt}}, status.DatenbankPasswort,
                                        fehler));
    // An entry whose path climbs two folders up, out of the import folder.
    ASSERT_TRUE(ZipMitKennwortSchreiben(server + QStringLiteral("boese.import"), {{QStringLiteral("../../boese.txt"), inhalt}},
                                        status.DatenbankPasswort, fehler));
    // A plain file beside the packages.
    schreiben(QStringLiteral("ftp-wurzel/ftp/50240/import/notiz.txt"), "x");

    ASSERT_TRUE(OnlineDatenHolen(status, dialoge)) << dialoge.texte().join(QLatin1Char('|')).toStdString();
    // The count runs over the three files in the server folder, one of which failed.
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("1 von 3 Dateien konnten nicht abgeholt werden!"));
    EXPECT_TRUE(dialoge.texte().contains(
        QStringLiteral("Es ist ein Fehler beim Entpacken der Datei \"../../boese.txt\" aufgetreten!\nDer Eintrag zeigt aus dem Importverzeichnis heraus.")));
    const QList<ImportDateiEintrag> dateien = ImportVerzeichnisLaden(status);
    ASSERT_EQ(dateien.size(), 1);
    EXPECT_EQ(dateien.first().name, QStringLiteral("auszug.sta"));
    EXPECT_EQ(GroesseInKB(dateien.first().groesse), QStringLiteral("0,01 KB"));
    // Only the fetched package is gone from the server; the refused package and the note stay.
    EXPECT_EQ(QDir(server).entryList(QDir::Files), (QStringList{QStringLiteral("boese.import"), QStringLiteral("notiz.txt")}));
    // Searches the whole temp tree to prove the climbing entry wrote nothing anywhere.
    QDirIterator alle(tmp.path(), {QStringLiteral("boese.txt")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(alle.hasNext());
}
