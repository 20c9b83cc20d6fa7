// A failed upload to the firm's server says in German what went wrong; the
// library's own text is kept on a details line.
#include "Testserver.h"
#include "TestHilfen.h"
#include "common/ProgrammStatus.h"
#include "common/SkriptDialoge.h"
#include "transfer/FtpKlient.h"
#include "transfer/SicherungHochladen.h"
#include "transfer/Verbindungstest.h"

#include <QDir>

using namespace kivo;

namespace {

class FtpMeldungenTest : public test::TempVerzeichnisTest {};

TEST_F(FtpMeldungenTest, GrundAufDeutschMitDetailzeile)
{
    // The TLS server uses this certificate and key, but no case hands the client a CA, so the
    // client has nothing to trust the self-signed certificate with.
    QString zertifikat, schluessel;
    ASSERT_TRUE(test::ZertifikatErzeugen(tmp.path(), zertifikat, schluessel));
    const QString wurzel = pfad(QStringLiteral("ftp"));
    QDir().mkpath(wurzel);
    // Both servers share one root directory and one login, so the cases differ only in port,
    // password and TLS. The second server gets "--tls" and the generated files.
    test::Testserver klar, tls;
    const int portKlar = klar.starten(QStringLiteral("ftp_server.py"), {wurzel, QStringLiteral("kanzlei"), QStringLiteral("s3cret")});
    const int portTls = tls.starten(QStringLiteral("ftp_server.py"),
                                    {wurzel, QStringLiteral("kanzlei"), QStringLiteral("s3cret"), QStringLiteral("--tls"), zertifikat, schluessel});
    // starten returns the port, and a value of 0 or less means a server did not come up.
    ASSERT_TRUE(portKlar > 0 && portTls > 0);
    // Every case fails at connecting, so only the name of the backup file matters and its 100
    // bytes never travel.
    const QString datei = schreiben(QStringLiteral("AutoSicherung_b1_Fr.dasi"), QByteArray(100, 'z'));
    // ohneTls is true for the plain server and false for the TLS server. ca stays empty in all
    // three cases.
    struct Fall {
        const char* name;
        int port;
        bool ohneTls;
        QString passwort;
        QString ca;
        const char* satz;
    };
    const Fall faelle[] = {
        {"falsches Kennwort", portKlar, true, QStringLiteral("falsch"), QString(), "Benutzername oder Kennwort wurden abgelehnt."},
        {"niemand am Port", 1, true, QStringLiteral("s3cret"), QString(), "Der Server \"127.0.0.1\" ist nicht erreichbar."},
        {"selbst signiertes Zertifikat", portTls, false, QStringLiteral("s3cret"), QString(), "Das Zertifikat des Servers ist nicht vertrauenswürdig."},
    };
    // Each case gets a fresh status and dialog recorder, so message 0 is this case's first
    // message.
    for (const Fall& f : faelle) {
        ProgrammStatus status;
        status.MNr = QStringLiteral("50240");
        status.Endpunkte.FirmenFtpHost = QStringLiteral("127.0.0.1:%1").arg(f.port);
        status.Endpunkte.FirmenFtpBenutzer = QStringLiteral("kanzlei");
        status.Endpunkte.FirmenFtpPasswort = f.passwort;
        status.Endpunkte.FirmenFtpOhneTls = f.ohneTls;
        status.Endpunkte.FirmenFtpZertifikat = f.ca;
        status.Optionen.FTPUebertragung.PassiveModus = true;
        SkriptDialoge dialoge;
        EXPECT_FALSE(SicherungHochladen(status, dialoge, datei)) << f.name;
        // value(0) yields an empty message if none was shown. The split then gives one line, and
        // the size check below fails and prints it.
        const QStringList zeilen = dialoge.meldungen().value(0).text.split(QLatin1Char('\n'));
        // The message must have exactly three lines: the fixed heading, the German reason and the
        // details line.
        ASSERT_EQ(zeilen.size(), 3) << f.name << ": " << zeilen.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(zeilen[0], QStringLiteral("Es ist ein Fehler beim Verbinden zum ftp-Server aufgetreten!")) << f.name;
        EXPECT_EQ(zeilen[1], QString::fromUtf8(f.satz)) << f.name;
        // Only the prefix is checked. The text after it is never compared.
        EXPECT_TRUE(zeilen[2].startsWith(QStringLiteral("Details: "))) << f.name;

        // The connection test's log names the same reason.
        FtpKlient klient;
        QList<TestZeile> protokoll;
        EXPECT_FALSE(VerbindungTesten(klient, status.Endpunkte, status.Optionen.FTPUebertragung, status.MNr, datei, protokoll)) << f.name;
        QStringList texte;
        for (const TestZeile& z : protokoll)
            texte << z.text;
        // The expected sentence must appear as a whole log line, not just inside one.
        EXPECT_TRUE(texte.contains(QString::fromUtf8(f.satz))) << f.name << ": " << texte.join(QStringLiteral(" | ")).toStdString();
    }
}

} // namespace
