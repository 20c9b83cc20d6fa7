#pragma once
#include <QString>

#include <functional>
#include <zip.h>

namespace kivo {

// An archive opened read-only after a consistency check, with the ZIP
// password set; nullptr when it cannot be opened. Close with zip_discard.
zip_t* ArchivZumLesen(const QString& datei, const QString& passwort);

// Reads an entry to its end (decrypted, its CRC checked by the library),
// handing every piece to schreiben; false on any read error or when
// schreiben refuses a piece.
bool EintragLesen(zip_t* za, zip_uint64_t index, const std::function<bool(const char* daten, qint64 laenge)>& schreiben);

} // namespace kivo
