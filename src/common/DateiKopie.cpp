/*
 * Copies a file with POSIX calls so that the target only ever appears complete. A copy onto the
 * same file is refused by comparing device and inode, and the source must be a regular file.
 * Leftovers of killed copies are cleared, then the data goes into a uniquely named temporary file
 * beside the target, which is flushed and renamed. On any failure the temporary file is unlinked
 * and a German message is set, and Deskriptor closes the descriptors on every early return.
 */
#include "common/DateiKopie.h"
#include "common/VerwaisteDateien.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kivo {

namespace {

// Owns one descriptor; the destructor closes it unless schliessen already did, which also reports
// the close result that the destructor would lose.
class Deskriptor {
public:
    explicit Deskriptor(int fd) : m_fd(fd) {}
    ~Deskriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Deskriptor(const Deskriptor&) = delete;
    Deskriptor& operator=(const Deskriptor&) = delete;
    int fd() const { return m_fd; }
    bool schliessen()
    {
        const bool ok = ::close(m_fd) == 0;
        m_fd = -1;
        return ok;
    }

private:
    int m_fd;
};

// Loops over partial writes and retries after EINTR; a write returning zero counts as a failure.
bool allesSchreiben(int fd, const char* daten, size_t laenge)
{
    while (laenge > 0) {
        const ssize_t n = ::write(fd, daten, laenge);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        daten += n;
        laenge -= size_t(n);
    }
    return true;
}

QString schreibGrund()
{
    // Reads errno, so it must be called directly after the failing call.
    return errno == ENOSPC ? QStringLiteral("Der Datenträger ist voll.") : QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool DieselbeDatei(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    // Equal device and inode numbers mean one file, whatever the spelling of the paths.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev
        && sa.st_ino == sb.st_ino;
}

QString KopieAufSichSelbstText(const QString& datei)
{
    return QStringLiteral("Die Datei \"%1\" kann nicht auf sich selbst kopiert werden. Wählen Sie bitte einen anderen Ordner oder Dateinamen.")
        .arg(datei);
}

bool DateiKopieren(const QString& quelle, const QString& ziel, QString& fehler)
{
    if (DieselbeDatei(quelle, ziel)) {
        fehler = KopieAufSichSelbstText(ziel);
        return false;
    }
    Deskriptor ein(::open(QFile::encodeName(quelle).constData(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (ein.fd() < 0 || ::fstat(ein.fd(), &st) != 0 || !S_ISREG(st.st_mode)) {
        fehler = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(quelle);
        return false;
    }
    // The mark of this process; what a killed copy to the same folder left goes first.
    VerwaisteEntfernen(QFileInfo(ziel).absolutePath(), TempMusterFuerEndung(QFileInfo(ziel).suffix()));
    // The temporary file lies in the target's folder, so the final rename stays on one file
    // system.
    const QString temp = ziel + QStringLiteral(".tmp-") + TempKennung();
    const QByteArray tempName = QFile::encodeName(temp);
    ::unlink(tempName.constData());
    // O_EXCL refuses a file or link that already exists under the temporary name; the unlink above
    // clears a stale one first.
    Deskriptor aus(::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777));
    if (aus.fd() < 0) {
        fehler = QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden: %2").arg(ziel, schreibGrund());
        return false;
    }
    // The mode as the source has it, whatever the process's mask takes away.
    ::fchmod(aus.fd(), st.st_mode & 0777);
    // Copies in 1 MiB pieces from a heap buffer.
    constexpr size_t Stueck = 1 << 20;
    std::unique_ptr<char[]> puffer(new char[Stueck]);
    bool ok = true;
    QString grund;
    for (;;) {
        const ssize_t n = ::read(ein.fd(), puffer.get(), Stueck);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            grund = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(quelle);
            break;
        }
        if (n == 0)
            break;
        if (!allesSchreiben(aus.fd(), puffer.get(), size_t(n))) {
            ok = false;
            grund = schreibGrund();
            break;
        }
    }
    // Data is forced to the disk and the close is checked before the rename, so the target name
    // never points to unwritten data.
    if (ok && (::fdatasync(aus.fd()) != 0 || !aus.schliessen())) {
        ok = false;
        grund = schreibGrund();
    }
    // The rename replaces an existing target in one step.
    if (ok && std::rename(tempName.constData(), QFile::encodeName(ziel).constData()) != 0) {
        ok = false;
        grund = schreibGrund();
    }
    if (!ok) {
        ::unlink(tempName.constData());
        // Read failures already carry a full sentence starting with "Die Datei" and pass
        // unchanged; system reasons are wrapped with the target's name.
        fehler = grund.startsWith(QStringLiteral("Die Datei")) ? grund
                                                                : QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: %2").arg(ziel, grund);
    }
    return ok;
}

} // namespace kivo
