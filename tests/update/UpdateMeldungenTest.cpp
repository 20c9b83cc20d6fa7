// A failed update check says what happened: "no internet connection" only
// when the server cannot be reached, never for an address without HTTPS or
// a certificate that is not to be trusted.
#include "UpdateServerFixture.h"

namespace kivo::test {
namespace {

class UpdateMeldungenTest : public ProgrammupdateTest {};

TEST_F(UpdateMeldungenTest, MeldungNachArtDesFehlers)
{
    Testserver s;
    const int port = s.starten(QStringLiteral("https_server.py"),
                               {QStringLiteral("--ordner"), server, QStringLiteral("--cert"), zertifikat, QStringLiteral("--key"), schluessel});
    ASSERT_GT(port, 0);
    const QString netz = QStringLiteral("keine Internetverbindung");
    struct Fall {
        const char* name;
        QString adresse;
        QString ca;
        const char* satz;
        bool keineVerbindung;   // the hint at a missing connection belongs there
    };
    const Fall faelle[] = {
        {"HTTP-Adresse", QStringLiteral("http://127.0.0.1:%1/KIVOOnlineUpdate.mdb").arg(port), zertifikat, "ist keine HTTPS-Adresse", false},
        {"selbst signiert", QStringLiteral("https://127.0.0.1:%1/KIVOOnlineUpdate.mdb").arg(port), QString(),
         "Das Zertifikat des Servers ist nicht vertrauenswürdig.", false},
        {"Zertifikat für einen anderen Namen", QStringLiteral("https://localhost:%1/KIVOOnlineUpdate.mdb").arg(port), zertifikat,
         "Das Zertifikat des Servers ist nicht vertrauenswürdig.", false},
        {"niemand am Port", QStringLiteral("https://127.0.0.1:1/KIVOOnlineUpdate.mdb"), zertifikat, "Der Server \"127.0.0.1\" ist nicht erreichbar.",
         true},
    };
    for (const Fall& f : faelle) {
        status.Endpunkte.UpdateInfoAdresse = f.adresse;
        status.Endpunkte.UpdateZertifikat = f.ca;
        dialoge.leeren();
        EXPECT_FALSE(UpdateStarten(status, *dm, dialoge, true).infoGeladen) << f.name;
        const QString text = meldungen();
        EXPECT_TRUE(text.contains(QString::fromUtf8(f.satz))) << f.name << ": " << text.toStdString();
        EXPECT_EQ(text.contains(netz), f.keineVerbindung) << f.name << ": " << text.toStdString();
    }
}

} // namespace
} // namespace kivo::test
