// The facts of this computer as Linux reports them.
#include "storage/Datenbank.h"
#include "storage/DbFehler.h"
#include "syscheck/Systempruefung.h"

#include <QFile>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <gnu/libc-version.h>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace kivo {

namespace {

// Returns the PRETTY_NAME value of /etc/os-release with its quotes removed. It returns an empty
// string when the file cannot be opened or has no such key, and the operating-system row then
// falls back to "Linux".
QString osRelease()
{
    QFile f(QStringLiteral("/etc/os-release"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray& zeile : f.readAll().split('\n'))
        if (zeile.startsWith("PRETTY_NAME="))
            return QString::fromUtf8(zeile.mid(12)).remove(QLatin1Char('"')).trimmed();
    return QString();
}

// The kernel's figure for the processor, else the frequency limit, else the
// time-stamp counter over half a second (at normal priority).
double cpuMHz()
{
    QFile info(QStringLiteral("/proc/cpuinfo"));
    double mhz = 0.0;
    // Each core has its own "cpu MHz" line, and the figures may differ, so the highest one is
    // kept.
    if (info.open(QIODevice::ReadOnly))
        for (const QByteArray& zeile : info.readAll().split('\n'))
            if (zeile.startsWith("cpu MHz"))
                mhz = qMax(mhz, zeile.mid(zeile.indexOf(':') + 1).trimmed().toDouble());
    if (mhz > 0.0)
        return mhz;
    QFile max(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
    if (max.open(QIODevice::ReadOnly))
        mhz = max.readAll().trimmed().toDouble() / 1000.0;
    if (mhz > 0.0)
        return mhz;
#if defined(__x86_64__) || defined(__i386__)
    const auto beginn = std::chrono::steady_clock::now();
    const unsigned long long a = __rdtsc();
    QThread::msleep(500);
    const unsigned long long b = __rdtsc();
    // Ticks are divided by the measured time, not by the 500 ms asked for, because the sleep may
    // run longer. For example, 1.2e9 ticks over 0.5 s gives 2400 MHz.
    const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count();
    return sekunden > 0.0 ? double(b - a) / sekunden / 1e6 : 0.0;
#else
    return 0.0;
#endif
}

// Creates a scratch database in a temporary folder that is deleted when tmp goes out of scope,
// writes one row and reads it back. It succeeds only if the value comes back unchanged and a
// cipher version is reported. Any DbFehler counts as failure, but version may already be filled by
// then.
bool datenbankPruefen(QString& version)
{
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return false;
    try {
        auto db = storage::Datenbank::oeffnen(tmp.filePath(QStringLiteral("pruefung.db")), QStringLiteral("Systempruefung"),
                                              storage::Datenbank::Modus::OeffnenOderAnlegen, false);
        db->ausfuehren(QStringLiteral("CREATE TABLE Pruefung (Wert VARCHAR(20))"));
        db->ausfuehren(QStringLiteral("INSERT INTO Pruefung (Wert) VALUES (?)"), {QStringLiteral("gelesen")});
        version = db->cipherVersion();
        return db->einzelwert(QStringLiteral("SELECT Wert FROM Pruefung")).toString() == QStringLiteral("gelesen") && !version.isEmpty();
    } catch (const storage::DbFehler&) {
        return false;
    }
}

} // namespace

// Each fact is gathered on its own, and none of them stops the others. The CPU figure may take
// half a second, and the database probe touches the disk.
Systemfakten SystemfaktenErmitteln(const QString& programmVerzeichnis)
{
    Systemfakten f;
    f.betriebssystem = osRelease();
    f.kernel = QSysInfo::kernelVersion();
    f.linux64 = QSysInfo::kernelType() == QStringLiteral("linux") && QSysInfo::WordSize == 64;
    f.glibc = QString::fromLatin1(gnu_get_libc_version());
    f.glibcGebaut = QStringLiteral("%1.%2").arg(__GLIBC__).arg(__GLIBC_MINOR__);
    // Physical pages times page size, so 2097152 pages of 4096 bytes give 8 GiB.
    f.speicherBytes = qint64(sysconf(_SC_PHYS_PAGES)) * qint64(sysconf(_SC_PAGESIZE));
    f.cpuMHz = cpuMHz();
    const QStorageInfo platte(programmVerzeichnis);
    // -1 marks a path whose file system could not be queried, and the disk row turns that into a
    // tolerated state.
    f.freiBytes = platte.isValid() ? platte.bytesAvailable() : -1;
    f.datenbankOk = datenbankPruefen(f.cipherVersion);
    f.rechnername = QSysInfo::machineHostName();
    return f;
}

} // namespace kivo
