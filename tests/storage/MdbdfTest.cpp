/*
 * Checks the parser for table definition text, and the mapping from numeric field types to
 * declared SQL types and back.
 */
#include "storage/Mdbdf.h"
#include "storage/Typabbildung.h"
#include "TestHilfen.h"

using namespace kivo::storage;

TEST(Mdbdf, ZeilenRegeln)
{
    // These lines are ignored: lines before the first [section], lines starting with '*' other
    // than *INDEX, and blank lines. CRLF endings are accepted, names may be quoted and padded, and
    // a leading '$' on the type marks the primary key.
    const auto def = MdbdfAuswerten(QStringLiteral(
        "Vorweg=10;20;0\n"            // before any table: skipped
        "* Kommentar=10;1;0\n"
        "\n   \n"
        "[Kunden]\r\n"
        "ID=$4;0;17\r\n"
        " \"Bemerkung\" = 10 ; 255 ; 0\n"
        "Notiz=abc\n"
        "Nur=12\n"
        "Wert= \"7\";\"x\";\n"
        "*INDEX Kunden_KontoOrt=Konto, Ort\n"
        "[Zweite]\n"));
    ASSERT_EQ(def.size(), 2);
    const auto& t = def[0];
    EXPECT_EQ(t.Name, QStringLiteral("Kunden"));
    ASSERT_EQ(t.Felder.size(), 5);

    // Missing or non-numeric parts of Typ;Groesse;Attribute become 0, except a non-numeric type,
    // which becomes 1.
    struct Erwartung { const char* name; bool pk; int typ; int groesse; int attr; };
    const Erwartung erwartet[] = {
        {"ID", true, 4, 0, 17},
        {"Bemerkung", false, 10, 255, 0},
        {"Notiz", false, 1, 0, 0},      // not a number: yes/no, size 0
        {"Nur", false, 12, 0, 0},
        {"Wert", false, 7, 0, 0},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(erwartet[i].name);
        EXPECT_EQ(t.Felder[i].Name, QString::fromLatin1(erwartet[i].name));
        EXPECT_EQ(t.Felder[i].Primaerschluessel, erwartet[i].pk);
        EXPECT_EQ(t.Felder[i].Typ, erwartet[i].typ);
        EXPECT_EQ(t.Felder[i].Groesse, erwartet[i].groesse);
        EXPECT_EQ(t.Felder[i].Attribute, erwartet[i].attr);
    }
    ASSERT_EQ(t.Indizes.size(), 1);
    EXPECT_EQ(t.Indizes[0].Spalten, (QStringList{QStringLiteral("Konto"), QStringLiteral("Ort")}));
    // A section with no field lines still yields a table.
    EXPECT_TRUE(def[1].Felder.isEmpty());
}

TEST(Typabbildung, DeklarierteTypen)
{
    struct Fall { int typ; int groesse; const char* erwartet; };
    const Fall faelle[] = {
        {1, 0, "SMALLINT"}, {4, 0, "INTEGER"}, {7, 0, "DOUBLE PRECISION"}, {8, 0, "TIMESTAMP"},
        {10, 50, "VARCHAR(50)"}, {10, 0, "VARCHAR(255)"}, {12, 0, "TEXT"}, {11, 0, "BLOB"}, {9, 16, "VARBINARY(16)"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(DeklarierterTyp(f.typ, f.groesse), QString::fromLatin1(f.erwartet));
        // For types that carry a size, parsing the declared type must give back the effective
        // size; for example, type 10 with size 0 declares VARCHAR(255), which parses back to 255.
        if (IstGroessenTyp(f.typ)) {
            EXPECT_EQ(GroesseAusDeklaration(DeklarierterTyp(f.typ, f.groesse)), EffektiveGroesse(f.typ, f.groesse));
        }
    }
}
