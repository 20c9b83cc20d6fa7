#pragma once
#include "storage/Mdbdf.h"

#include <QString>

namespace kivo::storage {

// How the field types of the definition files are stored:
//
//  type  meaning         declared type          stored values
//  1     yes/no          SMALLINT               -1 true, 0 false; read "non-zero is true"
//  2     byte            SMALLINT
//  3     integer         SMALLINT
//  4     long            INTEGER                with attribute 16 (counter): auto-increment key
//  5     currency        DOUBLE PRECISION
//  6     single          REAL
//  7     double          DOUBLE PRECISION
//  8     date/time       TIMESTAMP              ISO text "yyyy-MM-dd HH:mm:ss"
//  9     binary          VARBINARY(n)           length check n bytes
//  10    text            VARCHAR(n)             length check n characters (size 0 = 255)
//  11    long binary     BLOB
//  12    memo            TEXT or TEXT(n)        no length check
//  15    GUID            VARCHAR(38)
//  16    big integer     BIGINT
//  other                 NUMERIC
//
// The size of text columns stays in the declared type, so a structure update
// can compare it and widen or narrow the column.

constexpr int kAttributAutoIncrement = 16;

bool IstGroessenTyp(int daoTyp);                 // 9, 10, 12: size is compared
int EffektiveGroesse(int daoTyp, int groesse);   // size the column really gets
QString DeklarierterTyp(int daoTyp, int groesse);
// Size carried by a declared type ("VARCHAR(50)" -> 50, "TEXT" -> 0).
int GroesseAusDeklaration(const QString& deklaration);

// Column clause of CREATE TABLE / ADD COLUMN. alsSchluessel makes an
// auto-increment column the table's key (only possible when the table is built).
QString SpaltenKlausel(const QString& name, const QString& deklarierterTyp, bool alsSchluessel);
QString SpaltenKlausel(const tMDBField& feld, bool alsSchluessel);

} // namespace kivo::storage
