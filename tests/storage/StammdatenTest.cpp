// The shipped reference data must be usable as it stands: the rules that
// read it assume these relations.
#include "storage/Abfrage.h"
#include "storage/Pfade.h"
#include "storage/Stammdaten.h"
#include "TestHilfen.h"

using namespace kivo;
using namespace kivo::storage;

// Reads the shipped reference file. No fixture directory is needed, since the tests run only
// SELECT statements against it.
class StammdatenTest : public ::testing::Test {
protected:
    // Opens a new connection on each call, so each test reads the file on its own.
    static std::unique_ptr<Datenbank> stamm() { return Datenbank::oeffnen(StammDateiName(test::GemeinsameDatenwurzel()), test::kPasswort); }
    // Returns the first column of the first row as a 64-bit integer, for COUNT(*) queries.
    static qint64 zahl(Datenbank& db, const QString& sql, const QVariantList& p = {}) { return db.einzelwert(sql, p).toLongLong(); }
};

TEST_F(StammdatenTest, SemikolonTextMitAnfuehrungszeichen)
{
    // Rows end at CRLF or LF, a quoted field may hold semicolons, and a doubled quote inside
    // quotes stands for one quote.
    const auto zeilen = SemikolonTextLesen(QStringLiteral("A;B;C\r\n1;\"x;y\";\"sagt \"\"hallo\"\"\"\n;;\n"));
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_EQ(zeilen[1], (QStringList{QStringLiteral("1"), QStringLiteral("x;y"), QStringLiteral("sagt \"hallo\"")}));
    // Two separators give three fields, all empty.
    EXPECT_EQ(zeilen[2], (QStringList{QString(), QString(), QString()}));
}

TEST_F(StammdatenTest, KontenbereicheUndZuordnung)
{
    auto db = stamm();
    for (int id : {100, 102, 103, 104, 105, 108, 109, 110, 111, 112, 113, 114, 115})
        EXPECT_EQ(zahl(*db, QStringLiteral("SELECT COUNT(*) FROM Kontenbereiche WHERE Kontenplan=77 AND ID=?"), {id}), 1) << id;
    // Every single account of ranges 109 to 115 is a real general-ledger account.
    Abfrage einzel(*db, QStringLiteral("SELECT ID, KontoVon FROM Kontenbereiche k WHERE Kontenplan=77 AND ID BETWEEN 109 AND 115 "
                                       "AND NOT EXISTS (SELECT 1 FROM Sachkonten s WHERE s.Kontenplan=77 AND s.Kontonummer=k.KontoVon)"));
    // On failure, the ID of the first offending range is reported.
    EXPECT_FALSE(einzel.naechste()) << einzel.ganzzahl(0);
    // Discount accounts follow the four-digit rule: purchases begin with 5, revenues with 4.
    EXPECT_EQ(zahl(*db, QStringLiteral("SELECT COUNT(*) FROM Kontenbereiche WHERE Kontenplan=77 AND ID BETWEEN 110 AND 112 AND KontoVon BETWEEN 5000 AND 5999")), 3);
    EXPECT_EQ(zahl(*db, QStringLiteral("SELECT COUNT(*) FROM Kontenbereiche WHERE Kontenplan=77 AND ID BETWEEN 113 AND 115 AND KontoVon BETWEEN 4000 AND 4999")), 3);
    // For each of the kinds 1 to 5, more than one range must be assigned and exactly one
    // AufteilungsVerrechnungskonten row must exist.
    for (int art = 1; art <= 5; ++art) {
        EXPECT_GT(zahl(*db, QStringLiteral("SELECT COUNT(*) FROM KontenbereichZuordnung WHERE Kontenplan=77 AND BereichsArt=?"), {art}), 1) << art;
        EXPECT_EQ(zahl(*db, QStringLiteral("SELECT COUNT(*) FROM AufteilungsVerrechnungskonten WHERE Kontenplan=77 AND Bereichsart=?"), {art}), 1) << art;
    }
    // Cash and bank accounts lie in their ranges.
    EXPECT_EQ(zahl(*db, QStringLiteral("SELECT COUNT(*) FROM Sachkonten s, Kontenbereiche k WHERE k.ID=102 AND s.Kontonummer BETWEEN k.KontoVon AND k.KontoBis")), 3);
}

TEST_F(StammdatenTest, SteuerschluesselMitGueltigkeit)
{
    auto db = stamm();
    // Each listed tax code needs at least one row in the chart, whatever its validity.
    for (const char* code : {"0", "2", "3", "8", "9", "92", "93"})
        EXPECT_GT(zahl(*db, QStringLiteral("SELECT COUNT(*) FROM Steuerschluessel WHERE Kontenplan=77 AND Steuer=?"), {QString::fromLatin1(code)}), 0) << code;
    // The reduced rates of the second half of 2020 are rows of their own.
    Abfrage halbjahr(*db, QStringLiteral("SELECT Bezeichnung FROM Steuerschluessel WHERE Kontenplan=77 AND Steuerart='U' AND Steuer='3' "
                                         "AND GueltigVon <= ? AND GueltigBis >= ?"));
    // The same day goes into both placeholders, which selects the rows whose validity range
    // contains it.
    halbjahr.bindenAlle({QDate(2020, 9, 30), QDate(2020, 9, 30)});
    ASSERT_TRUE(halbjahr.naechste());
    EXPECT_EQ(halbjahr.text(0), QStringLiteral("Umsatzsteuer 16 %"));
    // Exactly one row may cover that day.
    EXPECT_FALSE(halbjahr.naechste());
    // Every tax area of the chart has its allowed kinds with every partner area, also with a missing account.
    Abfrage bereiche(*db, QStringLiteral("SELECT DISTINCT Steuerbereich FROM Sachkonten WHERE Kontenplan=77"));
    while (bereiche.naechste())
        for (const QString& partner : {QString(), QStringLiteral("kb"), QStringLiteral("u"), QStringLiteral("v")})
            EXPECT_EQ(zahl(*db, QStringLiteral("SELECT COUNT(*) FROM ZulaessigeSteuerschluessel WHERE Kontenplan=77 AND Steuerbereich1=? AND Steuerbereich2=?"),
                           {bereiche.text(0), partner}), 1) << bereiche.text(0).toStdString() << "/" << partner.toStdString();
    // Fixed keys of accounts are keys of the chart.
    EXPECT_EQ(zahl(*db, QStringLiteral("SELECT COUNT(*) FROM Sachkonten s WHERE Kontenplan=77 AND NOT EXISTS "
                                       "(SELECT 1 FROM Steuerschluessel t WHERE t.Kontenplan=77 AND t.Steuer=s.Steuerschluessel)")), 0);
}

TEST_F(StammdatenTest, BankenPlzUndSchnittstellen)
{
    auto db = stamm();
    // The threshold requires a filled bank table.
    EXPECT_GT(zahl(*db, QStringLiteral("SELECT COUNT(*) FROM Banken")), 3000);
    EXPECT_EQ(db->einzelwert(QStringLiteral("SELECT BIC FROM Banken WHERE Bankleitzahl=?"), {QStringLiteral("10010010")}).toString(),
              QStringLiteral("PBNKDEFFXXX"));
    EXPECT_EQ(db->einzelwert(QStringLiteral("SELECT COUNT(*) FROM PLZOrt WHERE PLZ=? AND Ort=?"),
                             {QStringLiteral("01067"), QStringLiteral("Dresden")}).toInt(), 1);
    // Exactly one MT940 interface of area kind 2 and exactly one DatevCSVFormat interface may
    // exist.
    EXPECT_EQ(zahl(*db, QStringLiteral("SELECT COUNT(*) FROM Schnittstellen WHERE MT940Format<>0 AND Bereichsart=2")), 1);
    EXPECT_EQ(zahl(*db, QStringLiteral("SELECT COUNT(*) FROM Schnittstellen WHERE DatevCSVFormat<>0")), 1);
    // Interface 3 splits its columns on semicolons and must list more than five columns.
    EXPECT_EQ(db->einzelwert(QStringLiteral("SELECT SpaltenTrenner FROM Schnittstellen WHERE ID=3")).toString(), QStringLiteral(";"));
    EXPECT_GT(zahl(*db, QStringLiteral("SELECT COUNT(*) FROM SchnittstellenSpalten WHERE ID=3")), 5);
}
