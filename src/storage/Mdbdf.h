#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace kivo::storage {

// One column of a structure definition file.
struct tMDBField {
    QString Name;
    bool Primaerschluessel = false;
    int Typ = 1;        // field type code (1 yes/no, 4 long, 7 double, 8 date, 10 text, 12 memo ...)
    int Groesse = 0;    // size of text and binary columns
    int Attribute = 0;  // 16 = auto-increment
};

// A further index. The definition format keeps these in comment lines
// ("*INDEX Name=Spalte1,Spalte2") so that readers that only know columns
// skip them.
struct tMDBIndex {
    QString Name;
    QStringList Spalten;
};

struct tMDBTable {
    QString Name;
    QList<tMDBField> Felder;
    QList<tMDBIndex> Indizes;
};

using tMDBDefinitions = QList<tMDBTable>;

// Parses the text of a definition file. Column lines before the first table
// line are skipped.
tMDBDefinitions MdbdfAuswerten(const QString& text);

// Reads and parses a file; false when it cannot be read.
bool MdbdfLesen(const QString& pfad, tMDBDefinitions& definitionen);

} // namespace kivo::storage
