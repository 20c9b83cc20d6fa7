#pragma once
#include <QString>
#include <QStringList>

namespace kivo::storage {

// Whether a directory entry may be offered as a data area or company:
// directories only, no name beginning with ".", no name ending in "_TEMP"
// (any case).
bool AlsBereichOderBetriebZulaessig(const QString& name);

// Data areas below root/daten, sorted by name.
QStringList BereicheAuflisten(const QString& root);
// Companies of a data area, sorted by name.
QStringList BetriebeAuflisten(const QString& root, const QString& bereich);

} // namespace kivo::storage
