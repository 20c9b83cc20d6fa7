// The release steps and the update check through the command-line program:
// a key pair, signed files, a local HTTPS server; a tampered package is
// refused, the signed one installs.
#include "cli/CliHilfen.h"
#include "storage/Datenbank.h"
#include "transfer/Testserver.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

class UpdateCliTest : public CliTest {};

TEST_F(UpdateCliTest, PruefenUndNurSigniertesInstallieren)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QString server = pfad(QStringLiteral("server"));
    QDir().mkpath(server);
    // update-schluessel writes the secret key to hersteller.key and prints the public key after a
    // colon. The expression takes the first run of non-space characters after ": ".
    Lauf l = kivoCli({QStringLiteral("update-schluessel"), QStringLiteral("--geheim"), pfad(QStringLiteral("hersteller.key"))});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    const QString oeffentlich = QRegularExpression(QStringLiteral(": (\\S+)")).match(l.aus).captured(1);
    ASSERT_FALSE(oeffentlich.isEmpty());
    // Signs a file for version 7 with the secret key. A failing ASSERT inside the lambda only
    // leaves the lambda, so the test records the failure and goes on.
    auto signieren = [&](const QString& datei) {
        const Lauf s = kivoCli({QStringLiteral("update-signieren"), QStringLiteral("--schluessel"), pfad(QStringLiteral("hersteller.key")),
                                QStringLiteral("--datei"), datei, QStringLiteral("--version"), QStringLiteral("7")});
        ASSERT_EQ(s.rc, 0) << s.err.toStdString();
    };
    {
        // Builds the update index the server hands out: version 7 with one package, hilfe.zip,
        // whose index.html goes to a hilfe folder under the program folder.
        auto db = storage::Datenbank::oeffnen(server + QStringLiteral("/KIVOOnlineUpdate.mdb"), test::kPasswort,
                                              storage::Datenbank::Modus::OeffnenOderAnlegen, false);
        db->skriptAusfuehren(QStringLiteral(
            "CREATE TABLE updVersion (VersionsID INTEGER, MinVersionsID INTEGER, BetaVersion SMALLINT, Versionsnummer VARCHAR(30), Beschreibung TEXT);"
            "CREATE TABLE updPakete (PaketID INTEGER, VersionsID INTEGER, UpdatePaketName VARCHAR(100));"
            "CREATE TABLE updDateien (DateiID INTEGER, PaketID INTEGER, Quelle VARCHAR(100), Ziel VARCHAR(255), DateiDatum DATETIME, "
            "MitUnterVerzeichnissen SMALLINT, ImmerAktualisieren SMALLINT);"
            "CREATE TABLE updBetaMandanten (MNr VARCHAR(10));"
            "INSERT INTO updVersion VALUES (7, 0, 0, '1.0.7', '');"
            "INSERT INTO updPakete VALUES (1, 7, 'hilfe.zip');"
            "INSERT INTO updDateien VALUES (1, 1, 'index.html', '<PROGRAMMVERZEICHNIS>\\hilfe', NULL, -1, -1);"));
    }
    // The index is signed after all its rows are written, so the signature covers the finished
    // file.
    signieren(server + QStringLiteral("/KIVOOnlineUpdate.mdb"));
    // Writes hilfe.zip with a single index.html holding the given text, using Python's zipfile
    // module.
    auto paket = [&](const char* inhalt) {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"),
                                                     QStringLiteral("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\nz.writestr('index.html',sys.argv[2])\nz.close()"),
                                                     server + QStringLiteral("/hilfe.zip"), QString::fromLatin1(inhalt)});
        ASSERT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0);
    };
    paket("<h1>neu</h1>");
    signieren(server + QStringLiteral("/hilfe.zip"));
    // Repacking after signing leaves a package whose content no longer matches its signature. This
    // is the case the first install must refuse.
    paket("<h1>untergeschoben</h1>");   // changed after signing

    QString zertifikat, schluessel;
    ASSERT_TRUE(test::ZertifikatErzeugen(tmp.path(), zertifikat, schluessel));
    test::Testserver https;
    // The HTTPS server serves the server folder with the generated certificate, which the ini also
    // names as UpdateZertifikat.
    const int port = https.starten(QStringLiteral("https_server.py"),
                                   {QStringLiteral("--ordner"), server, QStringLiteral("--cert"), zertifikat, QStringLiteral("--key"), schluessel});
    ASSERT_GT(port, 0);
    const QString programm = pfad(QStringLiteral("bin/kivo-cli"));
    QDir().mkpath(pfad(QStringLiteral("bin")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_CLI), programm));
    // Points the copied program at the local index and gives it the public key printed by
    // update-schluessel. Signatures are then checked against the test's own key pair.
    schreiben(QStringLiteral("bin/zhk.KIVO_Online.ini"),
              QStringLiteral("[Kanzlei]\nUpdateInfoAdresse=https://127.0.0.1:%1/KIVOOnlineUpdate.mdb\nUpdateZertifikat=%2\nUpdateSchluessel=%3\n")
                  .arg(port).arg(zertifikat, oeffentlich).toUtf8());
    const QStringList anmeldung = anmeldungFuer(root);

    // --pruefen only reports. The version line combines Versionsnummer 1.0.7 and VersionsID 7 from
    // updVersion.
    l = kivoCliVon(programm, QStringList{QStringLiteral("update"), QStringLiteral("--pruefen"), QStringLiteral("ja")} + anmeldung, "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Neue Version: 1.0.7 (Build 7)"))) << l.aus.toStdString();

    const QStringList installieren{QStringLiteral("update"), QStringLiteral("--installieren"), QStringLiteral("ja"), QStringLiteral("--fragen"),
                                   QStringLiteral("ja")};
    // The files go beside the program, which here is not the data root.
    QFile hilfe(pfad(QStringLiteral("bin/hilfe/index.html")));
    QFile imDatenverzeichnis(root + QStringLiteral("/hilfe/index.html"));
    // Snapshots any help page in the data root, or empty if there is none, to show afterwards that
    // installing left it alone.
    const QByteArray vorher = imDatenverzeichnis.open(QIODevice::ReadOnly) ? imDatenverzeichnis.readAll() : QByteArray();
    imDatenverzeichnis.close();
    l = kivoCliVon(programm, installieren + anmeldung, "geheim\n");
    // The tampered package fails with exit code 1, and nothing is written beside the program.
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("verändert oder unvollständig"))) << l.err.toStdString();
    EXPECT_FALSE(hilfe.exists());

    // A fresh package signed again matches its signature, so the second install goes through.
    paket("<h1>neu</h1>");
    signieren(server + QStringLiteral("/hilfe.zip"));
    l = kivoCliVon(programm, installieren + anmeldung, "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Update installiert"))) << l.aus.toStdString();
    ASSERT_TRUE(hilfe.open(QIODevice::ReadOnly));
    EXPECT_EQ(hilfe.readAll(), QByteArray("<h1>neu</h1>"));
    // Compares the data root's copy with the snapshot, which shows the update wrote only beside
    // the program.
    EXPECT_EQ(imDatenverzeichnis.open(QIODevice::ReadOnly) ? imDatenverzeichnis.readAll() : QByteArray(), vorher);
}

} // namespace
