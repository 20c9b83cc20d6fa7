#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace kivo {

// Writes a ZIP file whose entries (name in the archive, file to read) are
// deflated at level 9 and encrypted with the traditional PKWARE method and
// the password (as the archive carries it, see ZipPasswort). Written under a
// temporary name, read back (CRC of every entry) and only then renamed onto
// ziel with mode 600; false with the reason otherwise, and nothing left behind.
bool ZipMitKennwortSchreiben(const QString& ziel, const QList<QPair<QString, QString>>& eintraege, const QByteArray& zipPasswort,
                             QString& fehler);

} // namespace kivo
