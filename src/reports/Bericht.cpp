/*
 * Builds report rows from plain texts. Each factory sets the row kind and turns every text into
 * one cell, with the cell's flags left at their defaults.
 */
#include "reports/Bericht.h"

namespace kivo {

namespace {
// Keeps the order of the texts. An empty list gives a row without cells.
QList<Zelle> alsZellen(const QStringList& texte)
{
    QList<Zelle> liste;
    liste.reserve(texte.size());
    for (const QString& t : texte)
        liste.append({t});
    return liste;
}
} // namespace

Berichtszeile Berichtszeile::daten(const QStringList& texte)
{
    Berichtszeile z;
    z.zellen = alsZellen(texte);
    return z;
}

Berichtszeile Berichtszeile::kopf(const QString& text)
{
    Berichtszeile z;
    z.art = Zeilenart::Gruppenkopf;
    z.zellen = {{text}};
    z.zusammenhalten = true;
    return z;
}

Berichtszeile Berichtszeile::paar(const QString& bezeichnung, const QString& wert)
{
    Berichtszeile z;
    z.art = Zeilenart::Paar;
    z.zellen = {{bezeichnung}, {wert}};
    return z;
}

Berichtszeile Berichtszeile::summe(const QStringList& texte)
{
    Berichtszeile z;
    z.art = Zeilenart::Summe;
    z.zellen = alsZellen(texte);
    return z;
}

} // namespace kivo
