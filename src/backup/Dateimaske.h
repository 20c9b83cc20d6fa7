#pragma once
#include <QDate>
#include <QString>

namespace kivo {

// Expands the file name mask of manual backups for a date:
// %JJJJ%, %JJ%, %MM%, %M%, %TT%, %T%, %MNR%, %WT% (any case), then ".dasi".
// A mask that gives no name (empty, blanks or dots only) gives a visible
// one of the area and the date instead of the hidden ".dasi".
QString SicherungsDateiname(const QString& maske, const QString& mnr, const QDate& datum, const QString& bereich = {});

// Characters the mask field does not accept.
bool ZeichenInMaskeErlaubt(QChar zeichen);

} // namespace kivo
