/*
 * Tests German amount parsing and the bank CSV import. DeutscherBetragLesen accepts German
 * notation with dot grouping and comma decimals and rejects every other form. CsvAnalyse counts
 * lines, lists each faulty line with its number and text, and keeps quoted line breaks. An
 * Importlauf then refuses a file with faulty lines as a whole, leaving both import tables empty.
 */
#include "accounts/Beispieldaten.h"
#include "booking/BereicheSpeicher.h"
#include "import/Importlauf.h"
#include "AppFixture.h"
#include "import/SchnittstellenTestdaten.h"

using namespace kivo;

// German amounts are read, every other way of writing one is a fault, and
// a quoted field may hold a line break.
TEST(BankCsvBetraege, DeutscheBetraegeUndFehlerhafteZeilen)
{
    // Results are in cents. "1.234,56" gives 123456, "12,5" gives 1250 and "+7" gives 700. The
    // empty field reads as 0, and "0,005", half a cent, gives 1.
    const std::pair<const char*, qint64> gut[] = {{"1.234,56", 123456}, {"-12,50", -1250}, {"12,5", 1250}, {"+7", 700},
                                                  {"1.234.567,00", 123456700}, {"", 0}, {"0,005", 1}};
    for (const auto& [text, cent] : gut) {
        Betrag b;
        EXPECT_TRUE(DeutscherBetragLesen(QString::fromLatin1(text), b)) << text;
        EXPECT_EQ(b, Cent(cent)) << text;
    }
    // Faults include a dot as the decimal sign, English grouping, a unit, misplaced grouping, a
    // trailing or repeated comma, and a doubled sign. The last value is correctly grouped yet
    // still refused.
    for (const char* schlecht : {"-12.50", "1,234.56", "12,34 EUR", "1.23,45", "12.3456", ".5", "12,", "1,2,3", "--1", "abc",
                                 "9.999.999.999.999,99"}) {
        Betrag b;
        EXPECT_FALSE(DeutscherBetragLesen(QString::fromLatin1(schlecht), b)) << schlecht;
    }

    // Reads the test file and prepares the format, its required columns and the text for format 6.
    const test::Datei d = test::vorbereiten(6, test::lesen(QStringLiteral(KIVO_TESTDATEN "/csv/bank_betraege.csv")));
    // Area 2 with cash account 1800 for March 2026, matching the test file's dates.
    ImportKontext k;
    k.bereichID = 2;
    k.bereichsart = 2;
    k.geldkonto = 1800;
    k.monat = 3;
    k.jahr = 2026;
    k.sollHaben = QStringLiteral("S");
    const CsvErgebnis e = CsvAnalyse(k, d.format, d.benoetigt, d.text);
    // Seven records: four fail, each quoted with its line number, and the three good ones remain
    // in zeilen.
    EXPECT_EQ(e.statistik.gesamt, 7);
    EXPECT_EQ(e.statistik.fehlerhaft, 4);
    EXPECT_EQ(e.unlesbar, (QStringList{QStringLiteral("Zeile 7: \"-12.50\" ist kein Betrag"), QStringLiteral("Zeile 8: \"1,234.56\" ist kein Betrag"),
                                       QStringLiteral("Zeile 9: \"12,34 EUR\" ist kein Betrag"), QStringLiteral("Zeile 10: \"1.23,45\" ist kein Betrag")}));
    ASSERT_EQ(e.zeilen.size(), 3);
    EXPECT_EQ(e.zeilen[0].betrag, Cent(123456));
    EXPECT_EQ(e.zeilen[1].betrag, Cent(1250));
    EXPECT_EQ(e.zeilen[1].seite, QStringLiteral("A"));
    EXPECT_EQ(e.zeilen[2].betrag, Cent(1250));
    // A quoted field keeps its CRLF break inside the value instead of ending the record.
    EXPECT_EQ(e.zeilen[2].empfaenger, QStringLiteral("Müller\r\nund Söhne"));
    EXPECT_EQ(e.zeilen[2].verwendung, QStringLiteral("Miete\r\nBüro; März"));
}

// Sample data and working month March 2026, so the file's dates fall into the open month.
class BankCsvImportTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        BeispieldatenAnlegen(root(), test::kPasswort, QStringLiteral("b1"), QStringLiteral("50240"));
        oeffnen();
        status.ArbeitsMonat = 3;
        status.ArbeitsJahr = 2026;
    }
};

// A file with faulty lines is refused whole, naming them; nothing is staged or pooled.
TEST_F(BankCsvImportTest, FehlerhafteZeilenVerhindernDenImport)
{
    BereichsZeile z;
    ASSERT_TRUE(BereicheSpeicher(dm->Daten()).lesen(2, z));
    // The area row is read first so the run gets its real type, account and name.
    Importlauf lauf(status, *dm, dialoge, ImportBereich{2, z.Bereichsart, z.Konto, z.Bezeichnung}, 3, 2026, QList<int>{1, 2, 3, 4, 5});
    // Order matters: open, choose format 6, then analyse.
    ASSERT_TRUE(lauf.oeffnen());
    ASSERT_TRUE(lauf.formatWaehlen(6));
    EXPECT_FALSE(lauf.analysieren(QStringLiteral(KIVO_TESTDATEN "/csv/bank_betraege.csv")));
    EXPECT_TRUE(lauf.infoFehler);
    EXPECT_TRUE(lauf.info.startsWith(QStringLiteral("Die Importdatei wird nicht importiert: 4 Zeilen sind fehlerhaft.\nZeile 7: \"-12.50\" ist kein Betrag")))
        << lauf.info.toStdString();
    ASSERT_EQ(lauf.banken.size(), 1);
    EXPECT_EQ(lauf.banken[0].fehlerhaft, 4);
    // Importing after a refused analysis returns a negative value, and neither the import pool nor
    // the CSV table receives a row.
    EXPECT_LT(lauf.importieren(0, lauf.gruppen), 0);
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import")).toLongLong(), 0);
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_CSV")).toLongLong(), 0);
}
