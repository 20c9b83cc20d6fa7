#pragma once
#include <QDate>
#include <QString>

namespace kivo {

// Expands the file name mask of manual backups for a date:
// %JJJJ%, %JJ%, %MM%, %M%, %TT%, %T%, %MNR%, %WT% (any case), then ".dasi".
QString SicherungsDateiname(const QString& maske, const QString& mnr, const QDate& datum);

// Characters the mask field does not accept.
bool ZeichenInMaskeErlaubt(QChar zeichen);

} // namespace kivo
