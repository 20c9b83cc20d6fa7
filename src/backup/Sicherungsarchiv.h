#pragma once
#include <QString>
#include <QStringList>

#include <functional>

namespace kivo {

// Progress of a backup or restore: the step, the file being handled and the
// overall percentage.
using SicherungsFortschritt = std::function<void(const QString& schritt, const QString& datei, int prozent)>;

// Writes every file below <root>daten/<bereich> as a ".dasi" archive: ZIP,
// every entry encrypted with the traditional PKWARE method and the password,
// names relative to "daten" ("b1/50240/daten.mdb", UTF-8). Database files
// are read while a read transaction holds them, so each one in the archive
// is consistent even while other workstations book, and each passes the
// engine's quick check first; they are stored, the other files deflated
// (empty ones stored). The archive is written under a temporary name,
// flushed to the disk and checked (directory, then every entry decrypted and
// inflated to its end, size and CRC of the whole plain content) and only
// then renamed onto the target: a failure leaves the target as it was and
// no partial file.
bool SicherungsarchivSchreiben(const QString& root, const QString& bereich, const QString& passwort, const QString& ziel, QString& fehler,
                               const SicherungsFortschritt& fortschritt = {});

// Leftover working files of the program's own (temporary names of files
// being written, the month file's unencrypted working copy): never part of
// a backup, nor of the database check.
bool IstEigeneArbeitsdatei(const QString& pfad);

// Reads every entry back with the password; false with the reason when one
// cannot be read or its CRC does not match.
bool SicherungsarchivPruefen(const QString& datei, const QString& passwort, QString& fehler);

// The entry names of an archive as stored.
QStringList SicherungsarchivEintraege(const QString& datei, QString& fehler);

// The ZIP password as the archives carry it: the installation's password in Windows-1252.
QByteArray ZipPasswort(const QString& passwort);

} // namespace kivo
