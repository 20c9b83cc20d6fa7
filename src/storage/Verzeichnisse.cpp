/*
 * Lists the subdirectories usable as data areas or companies, sorted by name, keeping only names
 * that AlsBereichOderBetriebZulaessig accepts.
 */
#include "storage/Verzeichnisse.h"
#include "storage/Pfade.h"
#include "common/Texte.h"

#include <QDir>

namespace kivo::storage {

bool AlsBereichOderBetriebZulaessig(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return false;
    return !name.endsWith(QStringLiteral("_TEMP"), Qt::CaseInsensitive);
}

namespace {
QStringList unterverzeichnisse(const QString& pfad)
{
    QStringList liste;
    const QDir dir(pfad);
    // Hidden entries are listed so that the name check alone decides; names beginning with "." are
    // still rejected. A path that does not exist yields an empty list.
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        if (AlsBereichOderBetriebZulaessig(name))
            liste << name;
    return liste;
}
} // namespace

QStringList BereicheAuflisten(const QString& root)
{
    return unterverzeichnisse(MitTrenner(root) + QStringLiteral("daten"));
}

QStringList BetriebeAuflisten(const QString& root, const QString& bereich)
{
    return unterverzeichnisse(BereichVerzeichnis(root, bereich));
}

} // namespace kivo::storage
