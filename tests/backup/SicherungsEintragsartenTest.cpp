// Entry kinds of a backup through every reader: Info-ZIP's unzip, 7-Zip and
// our own restore. An archive counts only when all three take it.
#include "backup/Ruecksicherung.h"
#include "backup/Sicherungsarchiv.h"
#include "storage/DataModule.h"
#include "storage/Pfade.h"
#include "AppFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

using namespace kivo;

namespace {

struct Art {
    const char* name;   // below the company folder
    qint64 groesse;     // sparse (holes) beyond the written head
    QByteArray kopf;    // written at the start
};

QByteArray pruefsumme(const QString& datei)
{
    QFile f(datei);
    QCryptographicHash h(QCryptographicHash::Sha256);
    return f.open(QIODevice::ReadOnly) && h.addData(&f) ? h.result() : QByteArray();
}

QString werkzeugLauf(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, argumente);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("%1 lief nicht zu Ende").arg(programm);
    return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAll()).right(2000);
}

} // namespace

class SicherungsEintragsarten : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        oeffnen();
        status.Bereich = QStringLiteral("b1");
        status.MNr = QStringLiteral("50240");
    }
    QString betrieb() { return storage::BetriebVerzeichnis(root(), QStringLiteral("b1"), QStringLiteral("50240")); }
    bool zeitenZeigen = false;
    QElapsedTimer uhr;
    void zeit(const char* schritt)
    {
        if (zeitenZeigen)
            std::printf("%s: %lld ms\n", schritt, static_cast<long long>(uhr.restart()));
    }

    // Writes the files, backs the area up, tests the archive with unzip and
    // 7z, restores the area and compares every file with what was backed up.
    void durchAlleLeser(const QList<Art>& arten)
    {
        QHash<QString, QByteArray> summen;
        for (const Art& a : arten) {
            const QString datei = betrieb() + QLatin1Char('/') + QString::fromUtf8(a.name);
            QDir().mkpath(QFileInfo(datei).absolutePath());
            QFile f(datei);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(a.kopf);
            ASSERT_TRUE(f.resize(a.groesse));
            f.close();
            summen.insert(QString::fromUtf8(a.name), pruefsumme(datei));
        }
        const QString archiv = pfad(QStringLiteral("arten.dasi"));
        uhr.start();
        dm->AlleDatenbankenSchliessen();
        dm->ADOConnection_BereichTrennen();
        QString fehler;
        ASSERT_TRUE(SicherungsarchivSchreiben(root(), QStringLiteral("b1"), test::kPasswort, archiv, fehler)) << fehler.toStdString();
        zeit("Sicherung mit Pruefung");
        EXPECT_EQ(werkzeugLauf(QStringLiteral("unzip"), {QStringLiteral("-tq"), QStringLiteral("-P"), test::kPasswort, archiv}), QString());
        zeit("unzip -t");
        if (QStandardPaths::findExecutable(QStringLiteral("7z")).isEmpty())
            ADD_FAILURE() << "7z fehlt (scripts/install-deps.sh installiert p7zip-full)";
        else
            EXPECT_EQ(werkzeugLauf(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-p") + test::kPasswort, archiv}), QString());
        zeit("7z t");
        // The files change after the backup; the restore brings back the backed-up state.
        for (const Art& a : arten)
            QFile::remove(betrieb() + QLatin1Char('/') + QString::fromUtf8(a.name));
        ASSERT_TRUE(DatensicherungZurueckLaden(root(), QStringLiteral("b1"), QStringLiteral("50240"), test::kPasswort, archiv, true, fehler))
            << fehler.toStdString();
        zeit("Ruecksicherung");
        for (const Art& a : arten) {
            const QString datei = betrieb() + QLatin1Char('/') + QString::fromUtf8(a.name);
            EXPECT_EQ(QFileInfo(datei).size(), a.groesse) << a.name;
            EXPECT_EQ(pruefsumme(datei), summen.value(QString::fromUtf8(a.name))) << a.name;
        }
    }
};

// An empty file was labelled deflated without any deflate data: every
// reader refused the archive, while the backup had reported success.
TEST_F(SicherungsEintragsarten, LeerKleinGrossUmlautDurchUnzip7zUndRuecksicherung)
{
    durchAlleLeser({
        {"import/leer.csv", 0, {}},
        {"leer/.versteckt", 0, {}},
        {"import/klein.csv", 20 * 24, QByteArray("Buchungstag;Betrag;Text\r\n").repeated(20)},
        {"import/einzeln.txt", 1, QByteArray("x")},
        {"belege/Übersicht März ß.pdf", 3000, QByteArray("%PDF-1.4 Grüße ").repeated(200).left(3000)},
        // Over the size up to which other files are deflated: stored in one pass.
        {"belege/gross.bin", (64LL << 20) + 4097, QByteArray(70000, '\x7f')},
    });
}

// Over 4 GiB the sizes and offsets need the Zip64 fields. The source is
// sparse, but the archive and the restored copy are written in full (about
// 12 GiB of disk and a minute or more), so this case runs on request only:
// KIVO_GROSSE_SICHERUNG=1.
TEST_F(SicherungsEintragsarten, UeberVierGiB)
{
    if (qEnvironmentVariableIsEmpty("KIVO_GROSSE_SICHERUNG"))
        GTEST_SKIP() << "KIVO_GROSSE_SICHERUNG=1 setzen";
    zeitenZeigen = true;
    durchAlleLeser({
        {"belege/riesig.bin", (4LL << 30) + 12345, QByteArray("Anfang")},
        {"import/leer.csv", 0, {}},
    });
}
