#pragma once
// The shipped import interfaces as the reference files hold them, for tests
// that read a file the way the import would.
#include "import/CsvImport.h"
#include "import/CsvLeser.h"
#include "import/Mt940Leser.h"
#include "storage/Stammdaten.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kivo::test {

inline QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The shipped definition of an interface, as the reference file holds it.
inline void schnittstelle(int id, tImportFormat& format, QList<tSpalte>& spalten)
{
    const QString stamm = QStringLiteral(KIVO_TESTDATEN "/../../data/stamm/");
    const auto formate = storage::SemikolonTextLesen(QString::fromUtf8(lesen(stamm + QStringLiteral("Schnittstellen.csv"))));
    for (const QStringList& z : formate.mid(1))
        if (z[0].toInt() == id) {
            format.ID = id;
            format.Bereichsart = z[2].toInt();
            format.SpaltenTrenner = z[4];
            format.ErsteZeile = z[5].toInt();
            format.UeberschriftZeile = z[6].toInt();
            format.SollHabenSpalte = z[8].toInt();
            format.DatevCSVFormat = z[11] != QLatin1String("0");
        }
    for (const QStringList& z : storage::SemikolonTextLesen(QString::fromUtf8(lesen(stamm + QStringLiteral("SchnittstellenSpalten.csv")))).mid(1))
        if (z[0].toInt() == id)
            spalten << tSpalte{z[1].toInt(), z[2], z[3], z[4], z[5].toInt(), 0};
}

struct Datei {
    tImportFormat format;
    QList<tSpalte> benoetigt;
    QString text;
};

inline Datei vorbereiten(int id, const QByteArray& roh)
{
    Datei d;
    QList<tSpalte> definition;
    schnittstelle(id, d.format, definition);
    d.text = Mt940Text(roh);
    EXPECT_TRUE(SpaltenZuordnen(definition, UeberschriftenLesen(d.text, d.format.UeberschriftZeile), true, d.benoetigt)) << id;
    return d;
}

} // namespace kivo::test
