#pragma once
#include <QDateTime>
#include <QString>

namespace kivo {

// Text of the main window's clock, e.g. "Donnerstag, 23.06.2016 13:56 Uhr".
QString UhrzeitText(const QDateTime& zeitpunkt);

} // namespace kivo
