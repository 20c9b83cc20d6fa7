#pragma once
#include <QDateTime>
#include <QFileDevice>
#include <QHash>
#include <QString>
#include <optional>

namespace kivo {

// Mode and date of one file as the package holds it.
struct GepackteDatei {
    std::optional<QFileDevice::Permissions> rechte;   // only when the archive was made on a Unix system
    QDateTime geaendert;
};
// By the absolute path the file has once unpacked below the folder.
using GepackteDateien = QHash<QString, GepackteDatei>;

// Reads mode and date of every file entry of the package archive, keyed by
// where it lands when unpacked into ordner. Set-user-ID, set-group-ID and
// sticky bits are never taken over.
GepackteDateien GepackteDateienLesen(const QString& archiv, const QString& ordner);

// Copies what a package row names: every entry of the unpacked package that
// matches the mask (not starting with "."), files into the target directory,
// directories recursively when allowed. A target in use is moved aside to
// "<name>.tmp" and the new file put beside it; the copy is written under a
// temporary name and renamed. Each file keeps the mode and date it has in
// the package (gepackt); a file packed without a mode keeps the mode of the
// file it replaces. The mask may not leave the package folder.
// fehler: the German message of the first failure.
bool DateienKopieren(const QString& paketOrdner, const QString& quelleMaske, const QString& zielVerzeichnis, bool mitUnterverzeichnissen,
                     QString& fehler, const GepackteDateien& gepackt = {});

} // namespace kivo
