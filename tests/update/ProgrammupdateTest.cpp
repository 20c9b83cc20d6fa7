// The update check against a local HTTPS server: only a package signed with
// the maker's key installs; a wrong or missing signature, an archive that
// would write outside its folder and a transfer that breaks off install nothing.
#include "AppFixture.h"
#include "storage/Datenbank.h"
#include "transfer/Testserver.h"
#include "update/Programmupdate.h"
#include "update/Signatur.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace kivo::test {
namespace {

class ProgrammupdateTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        oeffnen();
        ASSERT_TRUE(SchluesselpaarErzeugen(oeffentlich, geheim));
        ASSERT_TRUE(ZertifikatErzeugen(tmp.path(), zertifikat, schluessel));
        server = pfad(QStringLiteral("server"));
        QDir().mkpath(server);
        status.ProgrammVersion = QStringLiteral("1.2.0.120");
        status.Endpunkte.UpdateSchluessel = QString::fromLatin1(oeffentlich);
        status.Endpunkte.UpdateZertifikat = zertifikat;
        infoAnlegen();
    }
    // The update information: version 1.2.1 (build 121) with one package whose files go to hilfe/neu.
    void infoAnlegen()
    {
        const QString datei = server + QStringLiteral("/KIVOOnlineUpdate.mdb");
        {
            auto db = storage::Datenbank::oeffnen(datei, dm->Passwort(), storage::Datenbank::Modus::OeffnenOderAnlegen, false);
            db->skriptAusfuehren(QStringLiteral(
                "CREATE TABLE updVersion (VersionsID INTEGER, MinVersionsID INTEGER, BetaVersion SMALLINT, Versionsnummer VARCHAR(30), "
                "Beschreibung VARCHAR(255));"
                "CREATE TABLE updPakete (PaketID INTEGER, VersionsID INTEGER, UpdatePaketName VARCHAR(100));"
                "CREATE TABLE updDateien (DateiID INTEGER, PaketID INTEGER, Quelle VARCHAR(100), Ziel VARCHAR(255), DateiDatum DATETIME, "
                "MitUnterVerzeichnissen SMALLINT, ImmerAktualisieren SMALLINT);"
                "CREATE TABLE updBetaMandanten (MNr VARCHAR(10));"
                "INSERT INTO updVersion VALUES (121, 100, 0, '1.2.1', 'Neue Hilfe');"
                "INSERT INTO updPakete VALUES (1, 121, 'paket1.zip');"
                "INSERT INTO updDateien VALUES (1, 1, '*', '<programmverzeichnis>\\hilfe\\neu', NULL, -1, -1);"));
        }
        signieren(datei);
    }
    void signieren(const QString& datei, const QByteArray& schluesselGeheim = QByteArray())
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QFile sig(datei + QStringLiteral(".sig"));
        ASSERT_TRUE(sig.open(QIODevice::WriteOnly));
        sig.write(SignaturErstellen(f.readAll(), schluesselGeheim.isEmpty() ? geheim : schluesselGeheim));
    }
    void paket(const QString& eintrag)
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\nz.writestr(sys.argv[2],'Hilfe')\nz.close()"),
                 server + QStringLiteral("/paket1.zip"), eintrag});
        ASSERT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0);
    }
    UpdateErgebnis pruefen(const QStringList& serverArgumente = {}, bool nurPruefen = false)
    {
        Testserver s;
        const int port = s.starten(QStringLiteral("https_server.py"), QStringList{QStringLiteral("--ordner"), server, QStringLiteral("--cert"),
                                                                                  zertifikat, QStringLiteral("--key"), schluessel}
                                                                       + serverArgumente);
        status.Endpunkte.UpdateInfoAdresse = QStringLiteral("https://127.0.0.1:%1/KIVOOnlineUpdate.mdb").arg(port);
        dialoge.antworten({Antwort::Ja});
        return UpdateStarten(status, *dm, dialoge, nurPruefen);
    }
    QString installiert() const { return root() + QStringLiteral("hilfe/neu/liesmich.txt"); }

    QByteArray oeffentlich, geheim;
    QString zertifikat, schluessel, server;
};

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
