#pragma once
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>
#include <zip.h>

namespace kivo {

// An archive opened read-only after a consistency check, with the ZIP
// password set; nullptr when it cannot be opened. Close with zip_discard.
zip_t* ArchivZumLesen(const QString& datei, const QString& passwort);

// One read handle on an archive for each thread of ParallelAbarbeiten
// (the archive library's handles are not for several threads), opened on
// first use, all closed with this object.
class ArchivJeFaden {
public:
    ArchivJeFaden(const QString& datei, const QString& passwort, zip_t* erster = nullptr);
    ~ArchivJeFaden();
    ArchivJeFaden(const ArchivJeFaden&) = delete;
    ArchivJeFaden& operator=(const ArchivJeFaden&) = delete;
    // nullptr when the archive cannot be opened.
    zip_t* fuer(int faden);

private:
    QString m_datei, m_passwort;
    std::vector<zip_t*> m_handles;
};

// Reads an entry to its end (decrypted, inflated, its CRC and size checked;
// never more than the size its headers declare is handed on, whatever the
// method), handing every piece to schreiben; false on any read error, a wrong
// password or when schreiben refuses a piece. Entries with the traditional
// PKWARE cipher are decrypted here when zipPasswort (see ZipPasswort) is
// given, the rest by the archive library.
bool EintragLesen(zip_t* za, zip_uint64_t index, const std::function<bool(const char* daten, qint64 laenge)>& schreiben,
                  const QByteArray& zipPasswort = {});

// Two entries read side by side, their ciphers interleaved (about twice as
// fast as one after the other); as two calls of EintragLesen otherwise.
bool EintraegeLesen(zip_t* za, zip_uint64_t a, const std::function<bool(const char* daten, qint64 laenge)>& schreibenA, zip_uint64_t b,
                    const std::function<bool(const char* daten, qint64 laenge)>& schreibenB, const QByteArray& zipPasswort);

// Reads an entry's bytes as stored (still encrypted and compressed), in
// pieces of at most 1 MiB; false on a read error or when weiter refuses.
bool EintragRohLesen(zip_t* za, zip_uint64_t index, const std::function<bool(uint8_t* daten, size_t laenge)>& weiter);

} // namespace kivo
