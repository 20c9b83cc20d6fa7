/*
 * Exercises the FTP client against a local Python FTP server that each test starts in its own
 * temporary root. The fixture launches the script, reads the listening port from the first line
 * the script prints, and fills plain-FTP endpoints with the script's login. The tests then drive
 * the connection test and its log, the raw client operations from connecting to deleting, and the
 * backup upload with its result messages. TearDown stops the server process after every test.
 */
#include "transfer/FtpKlient.h"
#include "transfer/Verbindungstest.h"
#include "TestHilfen.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include "common/ProgrammStatus.h"
#include "common/SkriptDialoge.h"
#include "transfer/SicherungHochladen.h"

using namespace kivo;

// Starts the local FTP server of the test data on 127.0.0.1 and a free port.
class FtpTest : public test::TempVerzeichnisTest {
protected:
    QProcess server;
    int port = 0;
    QString wurzel;
    tEndpunkte endpunkte;

    // Each assertion here aborts SetUp, and googletest then skips the test body.
    void SetUp() override
    {
        wurzel = pfad(QStringLiteral("ftp-wurzel"));
        QDir().mkpath(wurzel);
        // The script gets the root directory, user and password as arguments.
        server.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(KIVO_TESTDATEN "/ftp_server.py"), wurzel, QStringLiteral("kanzlei"), QStringLiteral("s3cret")});
        ASSERT_TRUE(server.waitForStarted(10000));
        // On timeout, the server's stderr is printed with the failure.
        ASSERT_TRUE(server.waitForReadyRead(20000)) << server.readAllStandardError().toStdString();
        // The first output line is the port. toInt returns 0 for anything non-numeric, and
        // ASSERT_GT catches that.
        port = server.readLine().trimmed().toInt();
        ASSERT_GT(port, 0);
        endpunkte.FirmenFtpHost = QStringLiteral("127.0.0.1:%1").arg(port);
        endpunkte.FirmenFtpBenutzer = QStringLiteral("kanzlei");
        endpunkte.FirmenFtpPasswort = QStringLiteral("s3cret");
        endpunkte.FirmenFtpOhneTls = true;   // this server speaks plain FTP
    }
    // Closing stdin comes first. If the process has not ended after 5 s it is killed, and the last
    // wait collects the killed process.
    void TearDown() override
    {
        server.closeWriteChannel();
        if (!server.waitForFinished(5000))
            server.kill();
        server.waitForFinished(2000);
    }
    // The file lies under TEMP/. The connection test expects it to arrive under the same name in
    // "/ftp/<company number>".
    QString testDatei()
    {
        return schreiben(QStringLiteral("TEMP/KIVO-Verbindungstest.txt"), "Verbindungstest\r\n");
    }
    // Keeps only the text of each log line, so whole logs compare as string lists.
    static QStringList texte(const QList<TestZeile>& protokoll)
    {
        QStringList t;
        for (const auto& z : protokoll)
            t << z.text;
        return t;
    }
};

TEST_F(FtpTest, VerbindungstestUebertraegtDatei)
{
    FtpKlient klient;
    QList<TestZeile> protokoll;
    int aktualisierungen = 0;
    // The callback runs whenever the log changes. Counting its calls shows the log is published
    // while the steps run, not only at the end.
    const bool ok = VerbindungTesten(klient, endpunkte, TFTPUebertragung(), QStringLiteral("50240"), testDatei(), protokoll,
                                     [&](const QList<TestZeile>&) { ++aktualisierungen; });
    ASSERT_TRUE(ok) << klient.letzterFehler().toStdString();
    EXPECT_TRUE(QFile::exists(wurzel + QStringLiteral("/ftp/50240/KIVO-Verbindungstest.txt")));
    // Seven lines are expected: five steps, an empty separator line and the closing result.
    EXPECT_EQ(texte(protokoll), (QStringList{QStringLiteral("Einstellungen werden gesetzt"),
                                             QStringLiteral("Verbindung zum Server wird hergestellt"),
                                             QStringLiteral("Wechseln ins Zielverzeichnis"),
                                             QStringLiteral("Testdatei wird übertragen"),
                                             QStringLiteral("Verbindung wird getrennt"), QString(),
                                             QStringLiteral("Die Testdatei wurde fehlerfrei übertragen")}));
    for (const auto& z : protokoll)
        EXPECT_NE(z.zustand, TestZeile::Zustand::Fehler);
    EXPECT_GT(aktualisierungen, 5);
}

// A rejected login marks the second step, the connection, as failed and ends the log with the
// failure summary. The second half restores the password and shows that proxy mode 4 is refused,
// with the client's last error naming that mode.
TEST_F(FtpTest, FalschesPasswortUndNichtUnterstuetzterProxy)
{
    FtpKlient klient;
    QList<TestZeile> protokoll;
    endpunkte.FirmenFtpPasswort = QStringLiteral("falsch");
    EXPECT_FALSE(VerbindungTesten(klient, endpunkte, TFTPUebertragung(), QStringLiteral("50240"), testDatei(), protokoll));
    EXPECT_EQ(protokoll[1].text, QStringLiteral("Verbindung zum Server wird hergestellt"));
    EXPECT_EQ(protokoll[1].zustand, TestZeile::Zustand::Fehler);
    EXPECT_EQ(protokoll.last().text, QStringLiteral("Es sind Fehler beim Testen der Verbindung aufgetreten"));

    endpunkte.FirmenFtpPasswort = QStringLiteral("s3cret");
    TFTPUebertragung mitProxy;
    mitProxy.ProxyModus = 4;   // NovellBorder
    EXPECT_FALSE(VerbindungTesten(klient, endpunkte, mitProxy, QStringLiteral("50240"), testDatei(), protokoll));
    EXPECT_TRUE(klient.letzterFehler().contains(QStringLiteral("NovellBorder")));
}

TEST_F(FtpTest, HochladenAuflistenHerunterladenLoeschen)
{
    FtpKlient klient;
    TFTPUebertragung o;
    o.PassiveModus = true;
    // FtpVerbindungEinrichten configures the client from the endpoints and the passive-mode
    // options before the first connect.
    FtpVerbindungEinrichten(klient, endpunkte, o, 5000);
    ASSERT_TRUE(klient.verbinden()) << klient.letzterFehler().toStdString();
    // The root starts empty, so "/ftp" must be created before the change into it can succeed.
    // Changing to a directory that does not exist must fail.
    ASSERT_TRUE(klient.verzeichnisAnlegen(QStringLiteral("/ftp")));
    EXPECT_FALSE(klient.verzeichnisWechseln(QStringLiteral("/gibtsnicht")));
    ASSERT_TRUE(klient.verzeichnisWechseln(QStringLiteral("/ftp")));
    EXPECT_EQ(klient.aktuellesVerzeichnis(), QStringLiteral("/ftp"));
    // Downloading the 70000 bytes back and comparing them with the same content checks the full
    // round trip.
    const QString datei = schreiben(QStringLiteral("monat.zip"), QByteArray(70000, '\x7f'));
    ASSERT_TRUE(klient.hochladen(datei, QStringLiteral("monat.zip")));
    EXPECT_EQ(klient.auflisten(), QStringList{QStringLiteral("monat.zip")});
    ASSERT_TRUE(klient.herunterladen(QStringLiteral("monat.zip"), pfad(QStringLiteral("zurueck.zip"))));
    QFile zurueck(pfad(QStringLiteral("zurueck.zip")));
    ASSERT_TRUE(zurueck.open(QIODevice::ReadOnly));
    EXPECT_EQ(zurueck.readAll(), QByteArray(70000, '\x7f'));
    // After the delete, the listing of "/ftp" must be empty.
    EXPECT_TRUE(klient.loeschen(QStringLiteral("monat.zip")));
    EXPECT_TRUE(klient.auflisten().isEmpty());
    klient.trennen();
    EXPECT_FALSE(klient.verbunden());
}

// A backup goes to "/ftp/<company>" under its own name; a wrong password says so.
TEST_F(FtpTest, SicherungHochladen)
{
    ProgrammStatus status;
    status.MNr = QStringLiteral("50240");
    status.Endpunkte = endpunkte;
    status.Optionen.FTPUebertragung.PassiveModus = true;
    SkriptDialoge dialoge;
    const QString datei = schreiben(QStringLiteral("AutoSicherung_b1_Fr.dasi"), QByteArray(5000, 'z'));
    // On failure, every dialog text is printed to show where the upload stopped.
    ASSERT_TRUE(SicherungHochladen(status, dialoge, datei)) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dialoge.meldungen().last().text, QStringLiteral("Die Datensicherung wurde erfolgreich übertragen!"));
    QFile angekommen(wurzel + QStringLiteral("/ftp/50240/AutoSicherung_b1_Fr.dasi"));
    ASSERT_TRUE(angekommen.open(QIODevice::ReadOnly));
    EXPECT_EQ(angekommen.readAll(), QByteArray(5000, 'z'));

    // The same status and recorder are reused. Only the password changes, so the next last message
    // belongs to the second call.
    status.Endpunkte.FirmenFtpPasswort = QStringLiteral("falsch");
    EXPECT_FALSE(SicherungHochladen(status, dialoge, datei));
    // startsWith is used because a details line follows the reason.
    EXPECT_TRUE(dialoge.meldungen().last().text.startsWith(QStringLiteral("Es ist ein Fehler beim Verbinden zum ftp-Server aufgetreten!\n"
                                                                          "Benutzername oder Kennwort wurden abgelehnt.")));
}
