#pragma once
#include <QDate>

namespace kivo {

// Widens a date range by a day; an invalid day leaves it as it is.
inline void ZeitraumErweitern(QDate& von, QDate& bis, const QDate& tag)
{
    if (!tag.isValid())
        return;
    if (!von.isValid() || tag < von)
        von = tag;
    if (!bis.isValid() || tag > bis)
        bis = tag;
}

} // namespace kivo
