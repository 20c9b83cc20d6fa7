/*
 * Implements the ZIP writer on a raw POSIX file descriptor. reservieren hands out offsets under a
 * mutex, and pwrite lets threads fill their regions without a shared file position. Finished
 * headers are collected under the same mutex and written, sorted, as the central directory behind
 * all reserved regions.
 */
#include "backup/ArchivSchreiber.h"
#include "common/Dateirechte.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kivo {

ArchivSchreiber::ArchivSchreiber(const QString& pfad)
{
    // O_TRUNC empties an existing file. If open fails, m_fd stays negative, offen() reports false
    // and the file rights are not set.
    m_fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (m_fd >= 0)
        DateirechteSetzen(pfad);
}

ArchivSchreiber::~ArchivSchreiber()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

uint64_t ArchivSchreiber::reservieren(uint64_t laenge)
{
    std::lock_guard<std::mutex> g(m_sperre);
    const uint64_t offset = m_ende;
    // A reservation only moves the end counter forward; the file itself grows when data are
    // written into the region.
    m_ende += laenge;
    return offset;
}

bool ArchivSchreiber::schreiben(uint64_t offset, const void* daten, size_t laenge)
{
    const char* p = static_cast<const char*>(daten);
    while (laenge > 0) {
        // pwrite does not move a shared file offset, so threads can write their own regions
        // without holding the lock.
        const ssize_t n = ::pwrite(m_fd, p, laenge, off_t(offset));
        // A call interrupted by a signal before writing anything is retried; a result of 0 with
        // bytes still left counts as failure, so the loop cannot spin forever.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        offset += uint64_t(n);
        laenge -= size_t(n);
    }
    return true;
}

void ArchivSchreiber::eintragFertig(const ZipKopf& kopf)
{
    std::lock_guard<std::mutex> g(m_sperre);
    m_eintraege.append(kopf);
}

QList<ZipKopf> ArchivSchreiber::eintraege() const
{
    std::lock_guard<std::mutex> g(m_sperre);
    return m_eintraege;
}

bool ArchivSchreiber::verzeichnisSchreiben()
{
    QList<ZipKopf> liste = eintraege();
    std::sort(liste.begin(), liste.end(), [](const ZipKopf& a, const ZipKopf& b) { return a.name < b.name; });
    // Reserving zero bytes returns the current end, which is where the directory starts, behind
    // every region reserved so far.
    const uint64_t beginn = reservieren(0);
    const QByteArray verzeichnis = ZipZentralverzeichnis(liste, beginn);
    return schreiben(beginn, verzeichnis.constData(), size_t(verzeichnis.size()));
}

bool ArchivSchreiber::aufPlatteBringen()
{
    const bool ok = ::fdatasync(m_fd) == 0;
    // errno from fdatasync is saved so that close cannot overwrite it, and it is restored before
    // returning.
    const int fehler = errno;
    const bool zu = ::close(m_fd) == 0;
    // The descriptor is cleared even if close failed, so the destructor does not close it a second
    // time.
    m_fd = -1;
    errno = fehler;
    return ok && zu;
}

} // namespace kivo
