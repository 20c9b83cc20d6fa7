/*
 * Parses structure definition files into lists of tables, each with its columns and further
 * indexes. MdbdfAuswerten walks the text line by line. Lines in brackets open a table, and the
 * following name=spec lines add columns to it. Comment lines starting with "*INDEX " add indexes;
 * all other lines starting with "*" are ignored.
 */
#include "storage/Mdbdf.h"

#include <QFile>
#include "common/Texte.h"

namespace kivo::storage {

namespace {

// Trims and removes one double quote at either end.
QString bereinigen(QString text)
{
    // Trimming happens before and after the quotes are removed, so ` "Konto" ` becomes Konto.
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('"')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char('"')))
        text.chop(1);
    return text.trimmed();
}

int zahlOder(const QString& text, int ersatz)
{
    bool ok = false;
    // Any text that is not a whole integer, including an empty one, gives ersatz.
    const int wert = text.toInt(&ok);
    return ok ? wert : ersatz;
}

void indexZeile(const QString& rest, tMDBTable& tabelle)
{
    const int gleich = rest.indexOf(QLatin1Char('='));
    // A result of 0 or less means there is no '=' or nothing stands before it; the line is
    // ignored.
    if (gleich <= 0)
        return;
    tMDBIndex index;
    index.Name = bereinigen(rest.left(gleich));
    // For example "IX_Datum=Datum, Konto" gives the name IX_Datum with the columns Datum and
    // Konto.
    for (const QString& spalte : rest.mid(gleich + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = bereinigen(spalte);
        if (!name.isEmpty())
            index.Spalten << name;
    }
    // An index without a name or without any column is dropped.
    if (!index.Name.isEmpty() && !index.Spalten.isEmpty())
        tabelle.Indizes.append(index);
}

} // namespace

tMDBDefinitions MdbdfAuswerten(const QString& text)
{
    tMDBDefinitions definitionen;
    tMDBTable* aktuell = nullptr;
    const auto zeilen = text.split(QLatin1Char('\n'));
    for (QString zeile : zeilen) {
        // Removes the carriage return of CRLF line ends, so that the endsWith(']') test below
        // works.
        if (zeile.endsWith(QLatin1Char('\r')))
            zeile.chop(1);
        if (zeile.trimmed().isEmpty())
            continue;
        if (zeile.startsWith(QLatin1Char('*'))) {
            static const QString kIndex = QStringLiteral("*INDEX ");
            // An index line that comes before any table has nowhere to go and is skipped.
            if (aktuell && zeile.startsWith(kIndex, Qt::CaseInsensitive))
                indexZeile(zeile.mid(kIndex.size()), *aktuell);
            continue;
        }
        if (zeile.startsWith(QLatin1Char('[')) && zeile.endsWith(QLatin1Char(']'))) {
            tMDBTable tabelle;
            tabelle.Name = zeile.mid(1, zeile.size() - 2);
            definitionen.append(tabelle);
            // aktuell is taken again after each append, because appending to the list may move its
            // elements.
            aktuell = &definitionen.last();
            continue;
        }
        if (!aktuell)
            continue;
        const int gleich = zeile.indexOf(QLatin1Char('='));
        tMDBField feld;
        // A line without '=' is a column name alone; it gets the default type 1, size 0 and
        // attributes 0.
        feld.Name = bereinigen(gleich < 0 ? zeile : zeile.left(gleich));
        if (feld.Name.isEmpty())
            continue;
        QString spezifikation = gleich < 0 ? QString() : zeile.mid(gleich + 1).trimmed();
        // A leading '$' marks the primary key. For example "$4;0;16" gives a primary key with Typ
        // 4, Groesse 0 and Attribute 16.
        if (spezifikation.startsWith(QLatin1Char('$'))) {
            feld.Primaerschluessel = true;
            spezifikation.remove(0, 1);
        }
        const QStringList teile = spezifikation.split(QLatin1Char(';'));
        feld.Typ = zahlOder(teile.size() > 0 ? bereinigen(teile[0]) : QString(), 1);
        feld.Groesse = zahlOder(teile.size() > 1 ? bereinigen(teile[1]) : QString(), 0);
        feld.Attribute = zahlOder(teile.size() > 2 ? bereinigen(teile[2]) : QString(), 0);
        aktuell->Felder.append(feld);
    }
    return definitionen;
}

bool MdbdfLesen(const QString& pfad, tMDBDefinitions& definitionen)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return false;
    // The file's bytes are turned into text by TextAusDateiInhalt; an empty file gives true with
    // no tables.
    const QString text = TextAusDateiInhalt(datei.readAll());
    definitionen = MdbdfAuswerten(text);
    return true;
}

} // namespace kivo::storage
