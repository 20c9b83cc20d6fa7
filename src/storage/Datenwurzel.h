#pragma once
#include <QString>
#include <QStringList>

namespace kivo::storage {

// The four definition files a data root carries in "mdbdfs".
const QStringList& MdbdfNamen();

// Sets up a data root: directories, the shipped definition files, the
// reference file zhk_stamm.mdb (rebuilt from the shipped sources), the log
// file and optionen.ini with its defaults (an existing one is kept).
// Returns one German line per step done. Throws DbFehler on failure.
QStringList DatenwurzelEinrichten(const QString& root, const QString& passwort);

// Throws, naming the file, when a database file already in the data root
// does not open with the key; nothing is written before this passes.
void SchluesselPruefen(const QString& root, const QString& passwort);

// Applies the structure update to every database file below the root
// (log file, every area's users and archive files, every company file).
// Returns one German line per change; files that fail are reported with
// their error and make the result's fehler count rise.
struct StrukturPruefung {
    QStringList zeilen;
    int fehler = 0;
};
StrukturPruefung AlleStrukturenAnpassen(const QString& root, const QString& passwort);

} // namespace kivo::storage
