// Temporary files and folders of killed runs, per kind of run: the next run
// of the same kind removes those whose process is gone, and leaves those of
// a running process, here or at another workstation.
#include "TestHilfen.h"
#include "backup/Ruecksicherung.h"
#include "backup/Sicherungsarchiv.h"
#include "backup/ZipDatei.h"
#include "common/VerwaisteDateien.h"
#include "payments/ZahllaufBereitstellung.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

namespace kivo::test {
namespace {

// Returns the PID of a process that has already ended, so a kennung built from it points at no
// live process.
qint64 beendeterProzess()
{
    QProcess p;
    p.start(QStringLiteral("true"), {});
    p.waitForStarted();
    // The PID is read before waiting for the end, because QProcess reports 0 once the process is
    // no longer running.
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

class VerwaisteTempDateienTest : public TempVerzeichnisTest {};

TEST_F(VerwaisteTempDateienTest, NaechsterLaufGleicherArtRaeumtAuf)
{
    // The part after '@' of this process's own kennung, so kennungs built with it look like
    // leftovers of this workstation.
    const QString rechner = TempKennung().section(QLatin1Char('@'), 1);
    const QString tot = QStringLiteral("%1@%2").arg(beendeterProzess()).arg(rechner);
    // A bare PID without a host part is expected to be removed like a dead one of this
    // workstation.
    const QString totOhneRechner = QString::number(beendeterProzess());
    QProcess laeuft;   // another process that still writes
    // sleep 60 stays alive for the whole test and is killed at the end.
    laeuft.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(laeuft.waitForStarted());
    const QString lebt = QStringLiteral("%1@%2").arg(laeuft.processId()).arg(rechner);
    // Its PID is dead too, but it carries another host name, and it is expected to stay.
    const QString fremd = QStringLiteral("%1@anderer-arbeitsplatz").arg(beendeterProzess());

    const QString root = pfad(QStringLiteral("kivo")) + QLatin1Char('/');
    QDir().mkpath(root + QStringLiteral("daten/b1/50240"));
    // The source file for the Monatsdatei zip and data below b1/50240 for the backup archive.
    schreiben(QStringLiteral("kivo/daten/b1/50240/import.txt"), "Zeile\n");
    const QString ablage = root + QStringLiteral("ablage/");
    QDir().mkpath(ablage);

    // One kind of run: the folder of its leftovers, how a leftover's name is built from a kennung,
    // whether the leftover is a folder, and the run that should clean up.
    struct Art {
        const char* name;
        QString verzeichnis;
        std::function<QString(const QString& kennung)> tempName;   // relative to the folder
        bool ordner;
        std::function<void()> lauf;                                // the next run of that kind
    };
    const std::vector<Art> arten = {
        {"Datensicherung", ablage, [](const QString& k) { return QStringLiteral("AutoSicherung_b1_Mo.dasi.tmp-") + k; }, false,
         [&] {
             QString fehler;
             // ASSERT inside a lambda only leaves the lambda; ASSERT_NO_FATAL_FAILURE at the call
             // turns such a failure into the end of the test.
             ASSERT_TRUE(SicherungsarchivSchreiben(root, QStringLiteral("b1"), kPasswort, ablage + QStringLiteral("neu.dasi"), fehler))
                 << fehler.toStdString();
         }},
        {"Monatsdatei", ablage, [](const QString& k) { return QStringLiteral("50240_2026.mdaten.tmp-") + k; }, false,
         [&] {
             QString fehler;
             ASSERT_TRUE(ZipMitKennwortSchreiben(ablage + QStringLiteral("50240_2026.mdaten"),
                                                 {{QStringLiteral("x.txt"), root + QStringLiteral("daten/b1/50240/import.txt")}}, kPasswort, fehler))
                 << fehler.toStdString();
         }},
        {"Zahllauf", ablage,
         [](const QString& k) { return QStringLiteral(".dtaus-%1-0123456789abcdef0123456789abcdef.tmp").arg(k); }, false,
         [&] { ZVVerwaisteTempDateienEntfernen(ablage); }},
        {"Rücksicherung", root + QStringLiteral("TEMP/"), [](const QString& k) { return QStringLiteral("50240.ruecksicherung-") + k; }, true,
         [&] { RuecksicherungenAbschliessen(root); }},
    };
    for (const Art& a : arten) {
        SCOPED_TRACE(a.name);
        QDir().mkpath(a.verzeichnis);
        struct Rest {
            QString kennung;
            bool bleibt;
        };
        // The dead kennungs with and without a host are expected to go, while the running process
        // and the other workstation keep theirs.
        const Rest reste[] = {{tot, false}, {totOhneRechner, false}, {lebt, true}, {fremd, true}};
        for (const Rest& r : reste) {
            const QString p = a.verzeichnis + a.tempName(r.kennung);
            // Folder leftovers get nested content, so removing them has to remove a whole tree.
            if (a.ordner) {
                QDir().mkpath(p + QStringLiteral("/b1/50240"));
                QFile f(p + QStringLiteral("/b1/50240/daten.mdb"));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            } else {
                QFile f(p);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                // 1024 bytes, so the leftover is not an empty file.
                f.write(QByteArray(1024, 'x'));
            }
        }
        ASSERT_NO_FATAL_FAILURE(a.lauf());
        // Existence must match bleibt, and the kennung is printed when it does not.
        for (const Rest& r : reste)
            EXPECT_EQ(QFileInfo::exists(a.verzeichnis + a.tempName(r.kennung)), r.bleibt) << r.kennung.toStdString();
    }
    laeuft.kill();
    laeuft.waitForFinished();
}

} // namespace
} // namespace kivo::test
