#pragma once
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace kivo {

// Writes a ZIP file whose entries (name in the archive, file to read) are
// deflated at level 9 and encrypted with the traditional PKWARE method and
// the password (carried in Windows-1252, see ZipPasswort). Written under a
// temporary name, read back (CRC of every entry) and only then renamed onto
// ziel with mode 600; false with the reason otherwise, and nothing left behind.
bool ZipMitKennwortSchreiben(const QString& ziel, const QList<QPair<QString, QString>>& eintraege, const QString& passwort, QString& fehler);

enum class EntpackFehler { Keiner, Unlesbar, Verzeichnis, UngueltigerName, KeinPlatz, Schreiben };
struct EntpackErgebnis {
    EntpackFehler fehler = EntpackFehler::Keiner;
    QString eintrag;          // the entry that failed
    qint64 fehlendeBytes = 0; // KeinPlatz: what the disk lacks
    QString zipText;          // the archive library's words for it
};

// Unpacks a password-protected archive into the folder (created when
// missing, files of the same names replaced). Every name is checked before
// anything is written: no absolute path, no "..", no link, nothing outside
// the folder, and the unpacked sizes must fit the free space. Names in the
// DOS code page or UTF-8. Progress: the entry's bare name and 0..90.
EntpackErgebnis ZipSicherEntpacken(const QString& datei, const QString& passwort, const QString& ordner,
                                   const std::function<void(const QString& name, int prozent)>& fortschritt = {});

} // namespace kivo
