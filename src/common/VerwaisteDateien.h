#pragma once
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace kivo {

// Temporary files and folders carry the mark of the process writing them,
// "<pid>@<host>", so that what a killed process left behind can be told from
// what a running one (here or at another workstation on the shared folder)
// is still writing.
QString TempKennung();

// Whether a process of that id runs on this computer.
bool ProzessLaeuft(qint64 pid);

// Whether the mark names a process that no longer runs: it was made on this
// computer (or names no computer, as older names do) and no process of that
// id runs here. A mark of another computer is never taken as stale: its
// processes cannot be seen from here.
bool KennungVerwaist(const QString& kennung);

// Removes the files and folders directly in verzeichnis whose names match
// muster and whose mark (the group named "k" of muster) is stale. Returns
// the names removed.
QStringList VerwaisteEntfernen(const QString& verzeichnis, const QRegularExpression& muster);

// The pattern of "<name>.tmp-<mark>" temporary names of files ending in ".<endung>".
QRegularExpression TempMusterFuerEndung(const QString& endung);

} // namespace kivo
