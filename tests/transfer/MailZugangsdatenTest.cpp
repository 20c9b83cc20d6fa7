// The relay's login only ever travels encrypted, and a failed dispatch says
// in German what went wrong, the library's words only as details.
#include "Testserver.h"
#include "TestHilfen.h"
#include "transfer/MailSenden.h"

#include <QDir>
#include <QFile>

using namespace kivo;

namespace {

// Every test gets a generated certificate and key before it starts relays.
class MailZugangsdatenTest : public test::TempVerzeichnisTest {
protected:
    void SetUp() override
    {
        test::TempVerzeichnisTest::SetUp();
        ASSERT_TRUE(test::ZertifikatErzeugen(tmp.path(), zertifikat, schluessel));
    }
    // A relay that offers AUTH also unencrypted; with tls it offers STARTTLS.
    QString relay(test::Testserver& s, const QString& ordner, bool tls)
    {
        QDir().mkpath(ordner);
        QStringList argumente{ordner, QStringLiteral("--auth")};
        if (tls)
            argumente << QStringLiteral("--tls") << zertifikat << schluessel;
        return QStringLiteral("127.0.0.1:%1").arg(s.starten(QStringLiteral("smtp_server.py"), argumente));
    }
    // A missing file reads as an empty string.
    static QString lesen(const QString& datei)
    {
        QFile f(datei);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

    QString zertifikat, schluessel;
    // One plain message is shared by all cases, so only the relay and login settings vary.
    const Mail mail{QStringLiteral("a@b.de"), {}, {}, QStringLiteral("kivo@kanzlei.de"), QStringLiteral("Testmail"), QStringLiteral("x"), {}};
};

// A password may only go over STARTTLS. The client refuses to send when credentials would travel
// in plain text, whatever the STARTTLS setting, but sends plain mail when there are no
// credentials.
TEST_F(MailZugangsdatenTest, KennwortNurVerschluesselt)
{
    using T = tEndpunkte::StartTls;
    test::Testserver klar, tls;
    const QString ordnerKlar = pfad(QStringLiteral("klar")), ordnerTls = pfad(QStringLiteral("tls"));
    const QString hostKlar = relay(klar, ordnerKlar, false), hostTls = relay(tls, ordnerTls, true);
    struct Fall {
        const char* name;
        bool tls;
        T startTls;
        bool mitKennwort;
        bool gesendet;
        const char* anmeldung;   // what the relay saw of the login
        const char* meldung;
    };
    const Fall faelle[] = {
        {"wennangeboten, Relay ohne STARTTLS", false, T::WennAngeboten, true, false, "", "bietet keine verschlüsselte Verbindung an"},
        {"aus, mit Kennwort", false, T::Aus, true, false, "", "nur verschlüsselt gesendet"},
        {"pflicht, Relay ohne STARTTLS", false, T::Pflicht, true, false, "", "bietet keine verschlüsselte Verbindung an"},
        {"ohne Zugangsdaten unverschlüsselt", false, T::WennAngeboten, false, true, "", ""},
        {"wennangeboten, Relay mit STARTTLS", true, T::WennAngeboten, true, true, "ja relay geheim", ""},
    };
    for (const Fall& f : faelle) {
        // Both relays keep running across cases. Clearing the folder first makes "1.eml" and the
        // login record reflect only this case.
        const QString ordner = f.tls ? ordnerTls : ordnerKlar;
        for (const QString& alt : QDir(ordner).entryList(QDir::Files))
            QFile::remove(ordner + QLatin1Char('/') + alt);
        tEndpunkte e;
        e.MailRelayHost = f.tls ? hostTls : hostKlar;
        e.MailZertifikat = zertifikat;
        e.MailStartTls = f.startTls;
        if (f.mitKennwort) {
            e.MailBenutzer = QStringLiteral("relay");
            e.MailPasswort = QStringLiteral("geheim");
        }
        QString fehler;
        EXPECT_EQ(MailSenden(e, mail, fehler), f.gesendet) << f.name << ": " << fehler.toStdString();
        EXPECT_EQ(QFile::exists(ordner + QStringLiteral("/1.eml")), f.gesendet) << f.name;
        // For the STARTTLS relay, the record shows the encryption flag, user and password the
        // relay received.
        EXPECT_EQ(lesen(ordner + QStringLiteral("/anmeldungen.txt")), QString::fromUtf8(f.anmeldung)) << f.name;
        EXPECT_TRUE(fehler.contains(QString::fromUtf8(f.meldung))) << f.name << ": " << fehler.toStdString();
        // Every refused send also says the mail was not sent.
        if (!f.gesendet)
            EXPECT_TRUE(fehler.contains(QStringLiteral("nicht versendet"))) << f.name << ": " << fehler.toStdString();
    }
}

// Both cases demand STARTTLS. One relay is unreachable, and the other presents a certificate while
// the client is given none to check it against.
TEST_F(MailZugangsdatenTest, FehlerAufDeutschMitDetailzeile)
{
    test::Testserver tls;
    const QString host = relay(tls, pfad(QStringLiteral("tls")), true);
    struct Fall {
        const char* name;
        QString relay;
        QString zertifikat;
        const char* satz;
    };
    const Fall faelle[] = {
        {"niemand am Port", QStringLiteral("127.0.0.1:1"), zertifikat, "Der Server \"127.0.0.1\" ist nicht erreichbar."},
        {"selbst signiertes Zertifikat", host, QString(), "Das Zertifikat des Servers ist nicht vertrauenswürdig."},
    };
    for (const Fall& f : faelle) {
        tEndpunkte e;
        e.MailRelayHost = f.relay;
        e.MailZertifikat = f.zertifikat;
        e.MailStartTls = tEndpunkte::StartTls::Pflicht;
        QString fehler;
        EXPECT_FALSE(MailSenden(e, mail, fehler)) << f.name;
        const QStringList zeilen = fehler.split(QLatin1Char('\n'));
        // The first line is checked before the size, so a wrong sentence is reported even if the
        // line count is also wrong.
        EXPECT_EQ(zeilen.value(0), QString::fromUtf8(f.satz)) << f.name << ": " << fehler.toStdString();
        // Exactly two lines are expected: the German reason and the details line with the
        // library's text.
        ASSERT_EQ(zeilen.size(), 2) << f.name << ": " << fehler.toStdString();
        EXPECT_TRUE(zeilen[1].startsWith(QStringLiteral("Details: "))) << f.name;
    }
}

} // namespace
