// The system check's rows and states from given facts, the result file and the window.
#include "common/IniDatei.h"
#include "syscheck/Systempruefung.h"
#include "syscheck/ui/TformSystemCheck.h"
#include "TestHilfen.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace kivo::test {
namespace {

// Builds facts under which every check passes: 8192 MiB of memory, a 2400 MHz processor, 20 GiB
// free and matching glibc versions. Each case changes one field of this set.
Systemfakten gut()
{
    Systemfakten f;
    f.betriebssystem = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    f.kernel = QStringLiteral("6.1.0-18-amd64");
    f.linux64 = true;
    f.glibc = QStringLiteral("2.36");
    f.glibcGebaut = QStringLiteral("2.36");
    f.speicherBytes = qint64(8192) << 20;
    f.cpuMHz = 2400.0;
    f.freiBytes = qint64(20) << 30;
    f.datenbankOk = true;
    f.cipherVersion = QStringLiteral("4.5.6");
    f.rechnername = QStringLiteral("buero-rechner-links");
    return f;
}

// In these cases state 3 always comes with systemOk false, while states 1 and 2 come with true.
// Memory at 120 MiB fails and 121 MiB gives state 2, so the lower bound lies between them. 501 MiB
// already gives state 1. A glibc older than the build version fails, a newer one passes. Unknown
// free space (-1) gives state 2.
TEST(Systempruefung, ZeilenUndZustaende)
{
    struct Fall {
        const char* name;
        std::function<void(Systemfakten&)> aendern;
        int zeile;
        int zustand;
        bool ok;
    };
    const QList<Fall> faelle = {
        {"alles gut", [](Systemfakten&) {}, 0, 1, true},
        {"ältere glibc", [](Systemfakten& f) { f.glibc = QStringLiteral("2.31"); }, 0, 3, false},
        {"neuere glibc", [](Systemfakten& f) { f.glibc = QStringLiteral("2.40"); }, 0, 1, true},
        {"32 bit", [](Systemfakten& f) { f.linux64 = false; }, 0, 3, false},
        {"121 MiB", [](Systemfakten& f) { f.speicherBytes = qint64(121) << 20; }, 1, 2, true},
        {"120 MiB", [](Systemfakten& f) { f.speicherBytes = qint64(120) << 20; }, 1, 3, false},
        {"501 MiB", [](Systemfakten& f) { f.speicherBytes = qint64(501) << 20; }, 1, 1, true},
        {"1400 MHz", [](Systemfakten& f) { f.cpuMHz = 1400.0; }, 2, 2, true},
        {"500 MiB frei", [](Systemfakten& f) { f.freiBytes = qint64(500) << 20; }, 3, 2, true},
        {"Platte unbekannt", [](Systemfakten& f) { f.freiBytes = -1; }, 3, 2, true},
        {"keine Datenbank", [](Systemfakten& f) { f.datenbankOk = false; }, 4, 3, false},
    };
    for (const Fall& fall : faelle) {
        Systemfakten f = gut();
        fall.aendern(f);
        const Pruefergebnis e = SystemPruefen(f);
        // There are always five rows, in the order system, memory, processor, disk and database.
        ASSERT_EQ(e.zeilen.size(), 5);
        EXPECT_EQ(e.zeilen[fall.zeile].zustand, fall.zustand) << fall.name;
        EXPECT_EQ(e.systemOk, fall.ok) << fall.name;
    }
    const Pruefergebnis e = SystemPruefen(gut());
    EXPECT_EQ(e.zeilen[0].text, QStringLiteral("Debian GNU/Linux 12 (bookworm), Kernel 6.1.0-18-amd64, glibc 2.36"));
    // Numbers use German grouping and decimal comma. 8192 MiB reads "8.192 MB", 2400 MHz reads
    // "2,40 GHz" and 20 GiB reads "20,00 GB".
    EXPECT_EQ(e.zeilen[1].text, QStringLiteral("8.192 MB (min. 128 MB)"));
    EXPECT_EQ(e.zeilen[2].text, QStringLiteral("2,40 GHz"));
    EXPECT_EQ(e.zeilen[3].text, QStringLiteral("20,00 GB"));
    EXPECT_EQ(e.zeilen[4].text, QStringLiteral("SQLCipher 4.5.6 gefunden"));
}

// Two machines write into one file, each into its own section "System_" plus the machine name.
// Only the first 15 characters of the name are used, so buero-rechner-links becomes
// buero-rechner-l. Flags are stored as "0" and "1".
TEST(Systempruefung, ErgebnisdateiJeRechner)
{
    QTemporaryDir tmp;
    const QString datei = ErgebnisdateiName(tmp.path());
    Systemfakten ohneDb = gut();
    ohneDb.datenbankOk = false;
    ASSERT_TRUE(ErgebnisSchreiben(datei, QStringLiteral("buero-rechner-links"), SystemPruefen(ohneDb)));
    ASSERT_TRUE(ErgebnisSchreiben(datei, QStringLiteral("kasse"), SystemPruefen(gut())));
    const IniDatei ini = IniDatei::lesen(datei);
    EXPECT_EQ(ini.wert(QStringLiteral("System_buero-rechner-l"), QStringLiteral("Datenbank-Zugriff")), QStringLiteral("0"));
    EXPECT_EQ(ini.wert(QStringLiteral("System_buero-rechner-l"), QStringLiteral("SystemOK")), QStringLiteral("0"));
    EXPECT_EQ(ini.wert(QStringLiteral("System_kasse"), QStringLiteral("SystemOK")), QStringLiteral("1"));
    EXPECT_EQ(ini.wert(QStringLiteral("System_kasse"), QStringLiteral("Arbeitsspeicher")), QStringLiteral("8.192 MB (min. 128 MB)"));
}

TEST(Systempruefung, FensterEinmalPruefenUndStarten)
{
    QTemporaryDir tmp;
    // Places an executable zhk.KIVO_Online in the folder the window is given.
    QFile programm(tmp.filePath(QStringLiteral("zhk.KIVO_Online")));
    ASSERT_TRUE(programm.open(QIODevice::WriteOnly));
    programm.write("#!/bin/sh\n");
    programm.close();
    programm.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TformSystemCheck fenster(tmp.path(), false);
    // Replaces the fact source so that the check uses gut() instead of the real machine.
    fenster.fakten = [] { return gut(); };
    // The five rows exist before any check has run.
    ASSERT_EQ(fenster.ListView1->topLevelItemCount(), 5);
    EXPECT_FALSE(fenster.Button3->isEnabled());
    // Button2 runs the check and writes the result file. It is then disabled, and Button3 becomes
    // enabled.
    fenster.Button2->click();
    EXPECT_FALSE(fenster.Button2->isEnabled());   // once per start
    EXPECT_TRUE(fenster.Button3->isEnabled());
    EXPECT_TRUE(fenster.ergLabel->text().startsWith(QStringLiteral("Ihr PC erfüllt die geforderten")));
    EXPECT_TRUE(QFile::exists(ErgebnisdateiName(tmp.path())));

    // When the second constructor argument is true, Button3 is hidden.
    TformSystemCheck auto_(tmp.path(), true);
    EXPECT_FALSE(auto_.Button3->isVisibleTo(&auto_));

    // The real facts of this machine: the encrypted database works here.
    const Systemfakten echt = SystemfaktenErmitteln(tmp.path());
    EXPECT_TRUE(echt.datenbankOk);
    EXPECT_TRUE(echt.speicherBytes > 0);
    EXPECT_TRUE(echt.freiBytes > 0);
}

} // namespace
} // namespace kivo::test
