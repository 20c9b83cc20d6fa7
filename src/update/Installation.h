#pragma once
#include <QString>

namespace kivo {

// Copies what a package row names: every entry of the unpacked package that
// matches the mask (not starting with "."), files into the target directory,
// directories recursively when allowed. A target in use is moved aside to
// "<name>.tmp" and the new file put beside it; the copy is written under a
// temporary name and renamed. The mask may not leave the package folder.
// fehler: the German message of the first failure.
bool DateienKopieren(const QString& paketOrdner, const QString& quelleMaske, const QString& zielVerzeichnis, bool mitUnterverzeichnissen,
                     QString& fehler);

} // namespace kivo
