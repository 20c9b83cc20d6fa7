#pragma once
#include <QString>

namespace kivo::storage {

// Compacts a database file: its content is written into a fresh file
// (name + "x") which then replaces it. The caller must have closed its own
// connections. Fails (false) when another connection (any workstation, also
// an idle one, also this program's) has the file open;
// on any failure the original file stays exactly as it was.
bool DatenbankKomprimieren(const QString& datei, const QString& passwort);

// Compacts source into target and then replaces the source by it (the result
// stands under the source name). An empty password gives an unencrypted file.
bool DaoDatenbankKomprimieren(const QString& quelle, const QString& ziel, const QString& passwort);

} // namespace kivo::storage
