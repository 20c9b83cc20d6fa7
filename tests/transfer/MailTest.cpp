/*
 * Sends mail through MailSenden to a local Python SMTP relay that stores each received message as
 * a numbered .eml file in a folder. The fixture starts that relay, plain or offering STARTTLS, and
 * points the endpoints at it. A Python mail-parser snippet then reads the first stored message
 * back as one line of headers, one line per attachment and the plain body, which the tests compare
 * as text. The address helpers are tested without any relay.
 */
#include "Testserver.h"
#include "TestHilfen.h"
#include "transfer/MailSenden.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

using namespace kivo;

class MailTest : public test::TempVerzeichnisTest {
protected:
    test::Testserver server;
    tEndpunkte endpunkte;
    QString ordner, zertifikat, schluessel;

    // The certificate is generated even for a plain relay and always set as MailZertifikat, so the
    // client can check the relay's certificate once STARTTLS is used.
    void starten(bool tls)
    {
        ordner = pfad(QStringLiteral("post"));
        QDir().mkpath(ordner);
        ASSERT_TRUE(test::ZertifikatErzeugen(tmp.path(), zertifikat, schluessel));
        QStringList argumente{ordner};
        if (tls)
            argumente << QStringLiteral("--tls") << zertifikat << schluessel;
        endpunkte.MailRelayHost = QStringLiteral("127.0.0.1:%1").arg(server.starten(QStringLiteral("smtp_server.py"), argumente));
        endpunkte.MailZertifikat = zertifikat;
    }
    // The received message as Python's mail parser reads it.
    QString empfangen()
    {
        // The snippet prints the X-Test-TLS header, To and Subject joined by '|', then each
        // attachment's file name and content, then the trimmed plain body.
        const QString py = QStringLiteral(
            "import sys, email, email.policy\n"
            "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
            "print(m['X-Test-TLS'], m['To'], m['Subject'], sep='|')\n"
            "for t in m.iter_attachments():\n    print(t.get_filename(), t.get_content().decode() if isinstance(t.get_content(), bytes) else t.get_content())\n"
            "print(m.get_body(('plain',)).get_content().strip())\n");
        QProcess p;
        // Only "1.eml" is read, the first message the relay stored.
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), py, ordner + QStringLiteral("/1.eml")});
        p.waitForFinished(20000);
        // stderr is appended, so a Python error shows up in the comparison instead of an empty
        // string.
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    }
};

// A relay that offers STARTTLS is used encrypted (default setting); subject
// and attachment names with umlauts arrive intact; CR/LF in addresses never
// reach a header.
TEST_F(MailTest, MitAnhangUeberStartTls)
{
    starten(true);
    const QString anhang = schreiben(QStringLiteral("Zahlungsdatei März.xml"), "<Dokument/>");
    QString fehler;
    const Mail mail{QStringLiteral(" kunde@firma.de\r\n ; "), {}, {}, QStringLiteral("kivo@kanzlei.de"), QStringLiteral("Zahlungsdatei: Ärger\r\nBcc: x@y.de"),
                    QStringLiteral("Grüße\nzweite Zeile"), {anhang, pfad(QStringLiteral("fehlt.txt"))}};
    ASSERT_TRUE(MailSenden(endpunkte, mail, fehler)) << fehler.toStdString();
    // Only one attachment line is expected, so the missing file is left out of the message.
    EXPECT_EQ(empfangen(), QStringLiteral("ja|kunde@firma.de|Zahlungsdatei: ÄrgerBcc: x@y.de\n"
                                          "Zahlungsdatei März.xml <Dokument/>\nGrüße\nzweite Zeile"));
}

TEST_F(MailTest, StartTlsEinstellungen)
{
    // The relay offers no STARTTLS here.
    starten(false);
    QString fehler;
    const Mail mail{QStringLiteral("a@b.de"), {}, {}, QStringLiteral("kivo@kanzlei.de"), QStringLiteral("Testmail"), QStringLiteral("x"), {}};
    // Pflicht refuses to send without encryption, and nothing is stored.
    endpunkte.MailStartTls = tEndpunkte::StartTls::Pflicht;
    EXPECT_FALSE(MailSenden(endpunkte, mail, fehler));
    EXPECT_FALSE(QFile::exists(ordner + QStringLiteral("/1.eml")));
    // WennAngeboten falls back to plain delivery, which the "nein" TLS header confirms.
    endpunkte.MailStartTls = tEndpunkte::StartTls::WennAngeboten;
    ASSERT_TRUE(MailSenden(endpunkte, mail, fehler)) << fehler.toStdString();
    EXPECT_TRUE(empfangen().startsWith(QStringLiteral("nein|a@b.de|Testmail")));
    // Port 1 on the local host has no relay, so the send must fail.
    endpunkte.MailRelayHost = QStringLiteral("127.0.0.1:1");
    EXPECT_FALSE(MailSenden(endpunkte, mail, fehler));
}

TEST(MailAdressen, PruefungUndListe)
{
    // An address needs a local part, a dot inside the domain, and no dot at either end.
    const struct { const char* adresse; bool gut; } faelle[] = {
        {"a@b.c", true}, {"@b.de", false}, {".a@b.de", false}, {"a@b.de.", false}, {"a@bde", false}, {"a.b@cde", false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(MailAdresseGueltig(QString::fromLatin1(f.adresse)), f.gut) << f.adresse;
    // MailAdressen splits at ';', trims each part and drops empty parts, including one left by
    // CR/LF.
    EXPECT_EQ(MailAdressen(QStringLiteral(" a@b.de;; c@d.de\r\n ;")), (QStringList{QStringLiteral("a@b.de"), QStringLiteral("c@d.de")}));
}
