#pragma once
#include "backup/ZipAufbau.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <mutex>

namespace kivo {

// A ZIP file written by several threads at once: each entry reserves its
// region (its size is known before its data are), then writes into it where
// it lies; the central directory follows once every entry is in. The file is
// created with mode 600, since a backup holds bank data.
class ArchivSchreiber {
public:
    explicit ArchivSchreiber(const QString& pfad);
    ~ArchivSchreiber();
    ArchivSchreiber(const ArchivSchreiber&) = delete;
    ArchivSchreiber& operator=(const ArchivSchreiber&) = delete;

    bool offen() const { return m_fd >= 0; }
    // The offset of a region of the given length at the current end.
    uint64_t reservieren(uint64_t laenge);
    // false with errno kept when the disk refuses.
    bool schreiben(uint64_t offset, const void* daten, size_t laenge);
    void eintragFertig(const ZipKopf& kopf);
    // Writes the central directory (entries in name order), flushes the file
    // to the disk and closes it: verzeichnisSchreiben, then aufPlatteBringen,
    // which may run while another thread reads the file back.
    bool abschliessen() { return verzeichnisSchreiben() && aufPlatteBringen(); }
    bool verzeichnisSchreiben();
    bool aufPlatteBringen();
    QList<ZipKopf> eintraege() const;

private:
    int m_fd = -1;
    mutable std::mutex m_sperre;
    uint64_t m_ende = 0;
    QList<ZipKopf> m_eintraege;
};

} // namespace kivo
