// The update check against a local HTTPS server: only a package signed with
// the maker's key installs; a wrong or missing signature, an archive that
// would write outside its folder and a transfer that breaks off install nothing.
#include "UpdateServerFixture.h"

namespace kivo::test {
namespace {

TEST_F(ProgrammupdateTest, SigniertesPaketWirdInstalliert)
{
    paket(QStringLiteral("liesmich.txt"));
    signieren(server + QStringLiteral("/paket1.zip"));
    // The transfer options' proxy carries the download: one that does not answer keeps everything out.
    TFTPUebertragung& verbindung = status.Optionen.FTPUebertragung;
    verbindung.ProxyModus = 1;
    verbindung.ProxyHost = QStringLiteral("127.0.0.1");
    verbindung.ProxyPort = 1;
    EXPECT_FALSE(pruefen({}, true).infoGeladen);
    verbindung.ProxyModus = 3;
    UpdateErgebnis r = pruefen({}, true);
    ASSERT_TRUE(r.version.has_value()) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.version->Versionsnummer, QStringLiteral("1.2.1"));
    EXPECT_FALSE(QFile::exists(installiert()));
    r = pruefen();
    EXPECT_TRUE(r.installiert) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.beenden);
    EXPECT_TRUE(QFile::exists(installiert()));
    EXPECT_EQ(dm->Bereich().einzelwert(QStringLiteral("SELECT COUNT(*) FROM ProgrammUpdates")).toInt(), 2);
}

TEST_F(ProgrammupdateTest, UngepruefteDateienInstallierenNichts)
{
    QByteArray fremdPk, fremdSk;
    ASSERT_TRUE(SchluesselpaarErzeugen(fremdPk, fremdSk));
    struct Fall {
        const char* name;
        const char* eintrag;
        int signatur;   // 0 none, 1 the maker's, 2 another key
        QStringList server;
        const char* meldung;
    };
    const QList<Fall> faelle = {
        {"ohne Signatur", "liesmich.txt", 0, {}, "nicht signiert"},
        {"fremder Schlüssel", "liesmich.txt", 2, {}, "ungültig"},
        {"Zip-Slip", "../../../boese.txt", 1, {}, "Fehler beim Entpacken"},
        {"Abbruch", "liesmich.txt", 1, {QStringLiteral("--abbrechen"), QStringLiteral("paket1.zip")}, "Download war nicht erfolgreich"},
    };
    for (const Fall& f : faelle) {
        QFile::remove(server + QStringLiteral("/paket1.zip.sig"));
        paket(QString::fromLatin1(f.eintrag));
        if (f.signatur > 0)
            signieren(server + QStringLiteral("/paket1.zip"), f.signatur == 2 ? fremdSk : QByteArray());
        dialoge.leeren();
        const UpdateErgebnis r = pruefen(f.server);
        EXPECT_FALSE(r.installiert) << f.name;
        EXPECT_TRUE(dialoge.texte().join(QLatin1Char('\n')).contains(QString::fromUtf8(f.meldung)))
            << f.name << ": " << dialoge.texte().join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(QFile::exists(installiert())) << f.name;
        EXPECT_FALSE(QFile::exists(pfad(QStringLiteral("boese.txt")))) << f.name;
        EXPECT_FALSE(QFile::exists(root() + QStringLiteral("boese.txt"))) << f.name;
    }
    // Update information signed with another key: nothing offered, the check not recorded.
    const int pruefungen = dm->Bereich().einzelwert(QStringLiteral("SELECT COUNT(*) FROM ProgrammUpdates")).toInt();
    signieren(server + QStringLiteral("/KIVOOnlineUpdate.mdb"), fremdSk);
    dialoge.leeren();
    EXPECT_FALSE(pruefen().infoGeladen);
    EXPECT_TRUE(dialoge.texte().join(QLatin1Char('\n')).contains(QStringLiteral("ungültig")));
    EXPECT_EQ(dm->Bereich().einzelwert(QStringLiteral("SELECT COUNT(*) FROM ProgrammUpdates")).toInt(), pruefungen);
}

} // namespace
} // namespace kivo::test

namespace kivo::test {
namespace {

TEST_F(ProgrammupdateTest, PruefungBeimStartNachIntervall)
{
    const QDate heute(2026, 12, 16);
    status.Optionen.UpdateCheckIntervall = 7;
    EXPECT_FALSE(UpdatePruefungFaellig(status, *dm, heute));   // no address
    status.Endpunkte.UpdateInfoAdresse = QStringLiteral("https://127.0.0.1:1/KIVOOnlineUpdate.mdb");
    // The first start records today: the first check comes one interval later.
    EXPECT_FALSE(UpdatePruefungFaellig(status, *dm, heute));
    EXPECT_EQ(LetzteUpdatePruefung(status, *dm, heute.addDays(3)), heute);
    EXPECT_FALSE(UpdatePruefungFaellig(status, *dm, heute.addDays(6)));
    EXPECT_TRUE(UpdatePruefungFaellig(status, *dm, heute.addDays(7)));
    status.Online = true;
    EXPECT_FALSE(UpdatePruefungFaellig(status, *dm, heute.addDays(7)));
}

} // namespace
} // namespace kivo::test
