#pragma once
#include <QString>

// Path rules of the data root. Pure string functions: none checks that the
// path exists. The data root always carries a trailing "/".
namespace kivo::storage {

QString StammDateiName(const QString& root);
QString LogDateiName(const QString& root);
QString MdbdfVerzeichnis(const QString& root);
QString MdbdfDateiName(const QString& root, const QString& name);   // name e.g. "daten.mdbdf"
QString BereichVerzeichnis(const QString& root, const QString& bereich);
QString BereichDateiName(const QString& root, const QString& bereich);
QString AltArchivDateiName(const QString& root, const QString& bereich);   // older single-file form
QString ArchivDateiName(const QString& root, const QString& bereich, int kontenplan);
QString BetriebVerzeichnis(const QString& root, const QString& bereich, const QString& mnr);
QString DatenDateiName(const QString& root, const QString& bereich, const QString& mnr);
QString ImportVerzeichnis(const QString& root, const QString& bereich, const QString& mnr);
QString TempVerzeichnis(const QString& root, const QString& name);
QString SicherungsVerzeichnis(const QString& root, const QString& name);
QString OptionenDateiName(const QString& root);
QString SupportDateiName(const QString& root);

// 0 or no value means plan 77.
int KontenplanNormalisieren(int kontenplan);

} // namespace kivo::storage
