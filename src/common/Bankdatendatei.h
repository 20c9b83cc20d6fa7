#pragma once
#include <QByteArray>
#include <QString>

namespace kivo {

// Writes a file that carries bank data (payment files, month files, backups,
// exports): under a temporary name beside the target, renamed when complete,
// never readable by others (the group as its folder grants, see
// DateirechteImOrdner). False when it cannot be written; the target is then
// left as it was.
bool BankdatenDateiSchreiben(const QString& pfad, const QByteArray& inhalt);

} // namespace kivo
