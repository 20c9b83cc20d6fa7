// kivo-cli uebertragen in the hosted installation: the month file arrives,
// but when the clerk's notice mail fails the command says so and does not
// end with 0.
#include "cli/CliHilfen.h"
#include "storage/Datenbank.h"
#include "transfer/Testserver.h"

#include <QDir>
#include <QFile>

namespace {

class UebertragungCliTest : public CliTest {};

TEST_F(UebertragungCliTest, GescheiterteBenachrichtigungIstKeinErfolg)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    {
        // The clerk's address set here is the one the failed notice message must name.
        auto db = storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/50240/daten.mdb"), test::kPasswort);
        db->ausfuehren(QStringLiteral("UPDATE Firmendaten SET FDSachbearbeiterEMail='sb@kanzlei.de'"));
    }
    QString zertifikat, schluessel;
    ASSERT_TRUE(test::ZertifikatErzeugen(tmp.path(), zertifikat, schluessel));
    const QString ftp = pfad(QStringLiteral("ftp"));
    QDir().mkpath(ftp);
    test::Testserver ftpServer;
    // The FTP server runs over TLS with the generated certificate and with the user and password
    // that the ini below repeats. A port of 0 or less means it did not start.
    const int ftpPort = ftpServer.starten(QStringLiteral("ftp_server.py"),
                                          {ftp, QStringLiteral("kanzlei"), QStringLiteral("s3cret"), QStringLiteral("--tls"), zertifikat, schluessel});
    ASSERT_GT(ftpPort, 0);
    // No relay listens on port 1.
    const QString programm = pfad(QStringLiteral("bin/kivo-cli"));
    QDir().mkpath(pfad(QStringLiteral("bin")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_CLI), programm));
    schreiben(QStringLiteral("bin/zhk.KIVO_Online.ini"),
              QStringLiteral("[Kanzlei]\nFirmenFtpHost=127.0.0.1:%1\nFirmenFtpBenutzer=kanzlei\nFirmenFtpPasswort=s3cret\nFirmenFtpZertifikat=%2\n"
                             "MailRelayHost=127.0.0.1:1\nMailAbsender=kivo@kanzlei.de\n")
                  .arg(ftpPort).arg(zertifikat).toUtf8());
    // Online=1 in the data root's optionen.ini switches on the hosted installation this test
    // exercises.
    schreiben(QStringLiteral("kivo/optionen.ini"), "[System]\nOnline=1\n");

    // The month 01.2026 is closed first. --fragen ja answers any prompt, and the password arrives
    // on standard input.
    Lauf l = kivoCliVon(programm, QStringList{QStringLiteral("abschluss"), QStringLiteral("--monat"), QStringLiteral("01.2026"), QStringLiteral("--fragen"),
                                              QStringLiteral("ja"), QStringLiteral("--email"), QStringLiteral("info@korn.de")}
                                      + anmeldung,
                        "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    l = kivoCliVon(programm, QStringList{QStringLiteral("uebertragen"), QStringLiteral("--monat"), QStringLiteral("01.2026")} + anmeldung, "geheim\n");
    // Exit code 3 marks the partial outcome: the month file is checked to have arrived, yet the
    // run must not end with 0 because the notice mail failed.
    EXPECT_EQ(l.rc, 3) << l.err.toStdString();
    EXPECT_TRUE(QFile::exists(ftp + QStringLiteral("/ftp/50240/50240_2026.mdaten")));
    EXPECT_TRUE(l.err.contains(QStringLiteral("Der Server \"127.0.0.1\" ist nicht erreichbar."))) << l.err.toStdString();
    EXPECT_TRUE(l.err.contains(QStringLiteral("die E-Mail-Benachrichtigung an \"sb@kanzlei.de\" wurde aber nicht gesendet"))) << l.err.toStdString();
}

} // namespace
