#include "storage/Sichtbarkeit.h"

namespace kivo::storage {

QString SichtbarkeitsBedingung(const QString& alias)
{
    const QString p = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // NULL in Oeffentlich counts as "not shared".
    return QStringLiteral("(COALESCE(%1Oeffentlich, 0) <> 0 OR %1AngelegtVonMNr = ?)").arg(p);
}

} // namespace kivo::storage
