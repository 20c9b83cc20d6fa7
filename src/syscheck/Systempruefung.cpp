/*
 * Turns the gathered facts into five rated rows and an overall verdict, then records them in an
 * INI file. Each row builder takes the facts and returns a name, display text, state and file
 * value: 1 met, 2 tolerated, 3 not met. SystemPruefen puts them in a fixed order and fails the
 * system as soon as any row is 3. Only the operating system, memory and database rows can reach 3;
 * CPU and disk are at worst tolerated. ErgebnisSchreiben writes each row's file value under a
 * section named after the computer.
 */
#include "syscheck/Systempruefung.h"

#include "common/IniDatei.h"

#include <QDir>
#include <QLocale>
#include <QStringList>

namespace kivo {

namespace {

// German grouping, so 8192 shows as "8.192" and 2.4 shows as "2,40".
QString gruppiert(qint64 zahl) { return QLocale(QLocale::German).toString(zahl); }
QString zweiStellen(double zahl) { return QLocale(QLocale::German).toString(zahl, 'f', 2); }

Pruefzeile betriebssystem(const Systemfakten& f)
{
    // Starts as not met and becomes met only below. This row is never tolerated.
    Pruefzeile z{QStringLiteral("Betriebssystem"), QString(), 3, QString()};
    z.text = (f.betriebssystem.isEmpty() ? QStringLiteral("Linux") : f.betriebssystem) + QStringLiteral(", Kernel ") + f.kernel;
    if (!f.glibc.isEmpty())
        z.text += QStringLiteral(", glibc ") + f.glibc;
    // The program runs on a 64-bit Linux whose C library is at least the one it was built with.
    if (f.linux64 && VersionMindestens(f.glibc, f.glibcGebaut))
        z.zustand = 1;
    z.dateiwert = z.text;
    return z;
}

Pruefzeile arbeitsspeicher(const Systemfakten& f)
{
    const qint64 mib = f.speicherBytes >> 20;
    Pruefzeile z{QStringLiteral("Arbeitsspeicher"), gruppiert(mib) + QStringLiteral(" MB (min. 128 MB)"), 3, QString()};
    // Whole MiB: above 500 is met, 121 to 500 is tolerated, and 120 or less fails. For example, 8
    // GiB gives 8192, which is met.
    z.zustand = mib > 500 ? 1 : mib > 120 ? 2 : 3;
    z.dateiwert = z.text;
    return z;
}

Pruefzeile cpu(const Systemfakten& f)
{
    // An unknown speed (0) shows as "0,00 GHz" and is tolerated, like anything at 1400 MHz or
    // below.
    Pruefzeile z{QStringLiteral("CPU-Takt"), zweiStellen(f.cpuMHz / 1000.0) + QStringLiteral(" GHz"), f.cpuMHz > 1400.0 ? 1 : 2, QString()};
    z.dateiwert = z.text;
    return z;
}

Pruefzeile festplatte(const Systemfakten& f)
{
    // Unknown space shows as "-1,00 GB". The state is met only above 500 MiB free and otherwise
    // tolerated, never failed.
    const double gb = f.freiBytes < 0 ? -1.0 : double(f.freiBytes) / 1024.0 / 1024.0 / 1024.0;
    Pruefzeile z{QStringLiteral("Festplatte"), zweiStellen(gb) + QStringLiteral(" GB"), 2, QString()};
    z.zustand = f.freiBytes >= 0 && double(f.freiBytes) / 1024.0 / 1024.0 > 500.0 ? 1 : 2;
    z.dateiwert = z.text;
    return z;
}

Pruefzeile datenbank(const Systemfakten& f)
{
    if (f.datenbankOk)
        return {QStringLiteral("Datenbank-Zugriff"), QStringLiteral("SQLCipher %1 gefunden").arg(f.cipherVersion), 1, QStringLiteral("1")};
    return {QStringLiteral("Datenbank-Zugriff"), QStringLiteral("Verschlüsselte Datenbank nicht verfügbar"), 3, QStringLiteral("0")};
}

} // namespace

// Compares the parts numerically, treating a missing or non-numeric part as 0, and the first
// difference decides. "2.36" against "2.31" is true, "2.36" against "2.36" is true, and an empty a
// is always false.
bool VersionMindestens(const QString& a, const QString& b)
{
    const QStringList x = a.split(QLatin1Char('.')), y = b.split(QLatin1Char('.'));
    for (int i = 0; i < qMax(x.size(), y.size()); ++i) {
        const int p = x.value(i).toInt(), q = y.value(i).toInt();
        if (p != q)
            return p > q;
    }
    return !a.isEmpty();
}

Pruefergebnis SystemPruefen(const Systemfakten& f)
{
    Pruefergebnis e;
    // This order must match the rows of the check window, which fills them by index.
    e.zeilen = {betriebssystem(f), arbeitsspeicher(f), cpu(f), festplatte(f), datenbank(f)};
    e.systemOk = true;
    for (const Pruefzeile& z : e.zeilen)
        if (z.zustand == 3)
            e.systemOk = false;
    e.text = e.systemOk ? QStringLiteral("Ihr PC erfüllt die geforderten Systemvoraussetzungen für das Belegerfassungsprogramm KIVO-Online der "
                                         "Fidurant GmbH!")
                        : QStringLiteral("Ihr PC erfüllt nicht die geforderten Systemvoraussetzungen für das Belegerfassungsprogramm KIVO-Online "
                                         "der Fidurant GmbH!");
    return e;
}

QString ErgebnisdateiName(const QString& programmVerzeichnis)
{
    return QDir(programmVerzeichnis).filePath(QStringLiteral("zhk.kivoonline_system.ini"));
}

bool ErgebnisSchreiben(const QString& datei, const QString& rechnername, const Pruefergebnis& e)
{
    // Starts from what the file already holds and then sets only this computer's keys.
    IniDatei ini = IniDatei::lesen(datei);
    // The name is cut to 15 characters, so "buchhaltung-rechner" gives the section
    // "System_buchhaltung-rec".
    const QString abschnitt = QStringLiteral("System_") + rechnername.left(15);
    for (const Pruefzeile& z : e.zeilen)
        ini.setzen(abschnitt, z.name, z.dateiwert);
    ini.setzen(abschnitt, QStringLiteral("SystemOK"), e.systemOk ? QStringLiteral("1") : QStringLiteral("0"));
    return ini.schreiben(datei);
}

} // namespace kivo
