#pragma once
#include <QByteArray>
#include <QString>

namespace kivo {

// Writes a file that carries bank data (payment files, month files, backups,
// exports): under a temporary name beside the target, renamed when complete,
// readable and writable by its owner only. False when it cannot be written;
// the target is then left as it was.
bool BankdatenDateiSchreiben(const QString& pfad, const QByteArray& inhalt);

} // namespace kivo
