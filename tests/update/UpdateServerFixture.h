/*
 * Builds the shared setup for the update tests. SetUp opens the application fixture, makes a key
 * pair and a server certificate in the temp folder, prepares the server and program folders, and
 * writes the update information. Any test that changes a file in the server folder must call
 * signieren on it afterwards, because the statement records the file's size and checksum. Each
 * call to pruefen starts a fresh HTTPS server on that folder and points the endpoint at its port,
 * so no server outlives a single check.
 */
#pragma once
// A company, the maker's key pair, a local HTTPS server with a certificate of
// its own and the update information for version 1.2.1 (build 121) whose
// one package puts its files into hilfe/neu of the program folder, which is
// not the data root.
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
        // The tests read this as build 120. That is below build 121 and not below the minimum
        // build 100 of the version row, so 1.2.1 is offered.
        status.ProgrammVersion = QStringLiteral("1.2.0.120");
        programm = pfad(QStringLiteral("programm"));
        QDir().mkpath(programm);
        status.ProgrammVerzeichnis = programm;
        // The public key goes in as Latin-1 text, the same form UpdateSchluessel takes in
        // UpdateTest.
        status.Endpunkte.UpdateSchluessel = QString::fromLatin1(oeffentlich);
        status.Endpunkte.UpdateZertifikat = zertifikat;
        infoAnlegen();
    }
    // The update information: version 1.2.1 (build 121) with one package whose files go to hilfe/neu.
    void infoAnlegen()
    {
        const QString datei = server + QStringLiteral("/KIVOOnlineUpdate.mdb");
        {
            // The inner block ends the database handle's life before signieren reads the file, so
            // the signature covers the finished content.
            auto db = storage::Datenbank::oeffnen(datei, dm->Passwort(), storage::Datenbank::Modus::OeffnenOderAnlegen, false);
            // The single file row copies every entry ('*') into <programmverzeichnis>\hilfe\neu.
            // The date is NULL, and both flags are set to -1.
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
    // The signed statement beside the file: its name, the build, size and SHA-256.
    void signieren(const QString& datei, const QByteArray& schluesselGeheim = QByteArray(), int version = 121)
    {
        UpdateAngabe angabe;
        // The statement holds the file's name, the given build, its size and its SHA-256. An empty
        // schluesselGeheim means the maker's key geheim is used.
        ASSERT_TRUE(AngabeErmitteln(datei, version, angabe));
        QFile sig(datei + QStringLiteral(".sig"));
        ASSERT_TRUE(sig.open(QIODevice::WriteOnly));
        sig.write(SignaturdateiErstellen(angabe, schluesselGeheim.isEmpty() ? geheim : schluesselGeheim));
    }
    void paket(const QString& eintrag) { paketSchreiben(QStringLiteral("z.writestr(sys.argv[2], 'Hilfe')"), eintrag); }
    // paket1.zip on the server, filled by Python lines working on the ZipFile z.
    void paketSchreiben(const QString& zeilen, const QString& argument = QString(), const QString& name = QStringLiteral("paket1.zip"))
    {
        QProcess p;
        // The script gets the zip path as sys.argv[1] and argument as sys.argv[2]. This lets paket
        // put any entry name into the archive, including one that climbs out of its folder.
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\n") + zeilen + QStringLiteral("\nz.close()"),
                 server + QLatin1Char('/') + name, argument});
        // Python must finish within 20 seconds with exit code 0. Otherwise its stderr is shown.
        ASSERT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    }
    UpdateErgebnis pruefen(const QStringList& serverArgumente = {}, bool nurPruefen = false)
    {
        Testserver s;
        // serverArgumente are appended to the fixed options. For example, --abbrechen with a file
        // name makes the transfer of that file break off.
        const int port = s.starten(QStringLiteral("https_server.py"), QStringList{QStringLiteral("--ordner"), server, QStringLiteral("--cert"),
                                                                                  zertifikat, QStringLiteral("--key"), schluessel}
                                                                       + serverArgumente);
        status.Endpunkte.UpdateInfoAdresse = QStringLiteral("https://127.0.0.1:%1/KIVOOnlineUpdate.mdb").arg(port);
        // One Ja answer is queued for the question the check may ask before installing.
        dialoge.antworten({Antwort::Ja});
        // When nurPruefen is true, the run stops after offering the version and installs nothing,
        // as the first test shows.
        return UpdateStarten(status, *dm, dialoge, nurPruefen);
    }
    // This is where the package's liesmich.txt lands through the hilfe/neu row written by
    // infoAnlegen.
    QString installiert() const { return programm + QStringLiteral("/hilfe/neu/liesmich.txt"); }
    QString meldungen() const { return dialoge.texte().join(QStringLiteral(" | ")); }

    QByteArray oeffentlich, geheim;
    QString zertifikat, schluessel, server, programm;
};

} // namespace kivo::test
