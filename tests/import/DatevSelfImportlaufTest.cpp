/*
 * Runs a DATEV self-booker medium through a whole import run, from the files to the import pool.
 * The fixture creates sample data for company 50240 and sets March 2026 as the working month and
 * "AK" as the user abbreviation. The test copies EV01 and ED00001 into the temporary directory,
 * reads area 1 and opens a run. It then chooses a format, analyses, imports and counts the pool
 * rows by SQL.
 */
#include "accounts/Beispieldaten.h"
#include "booking/BereicheSpeicher.h"
#include "import/Importlauf.h"
#include "AppFixture.h"

#include <QFile>

using namespace kivo;

// A DATEV self-booker data medium goes from the file to the pool: the
// analysis lists its areas and "Import" carries the chosen ones over, with
// no bank connection to choose (the file has none).
class DatevSelfImportlaufTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        BeispieldatenAnlegen(root(), test::kPasswort, QStringLiteral("b1"), QStringLiteral("50240"));
        oeffnen();
        status.ArbeitsMonat = 3;
        status.ArbeitsJahr = 2026;
        status.Kuerzel = QStringLiteral("AK");
    }
    // Reads a single-value query result as an integer; the COUNT checks below use it.
    qint64 zahl(const QString& sql) { return dm->Daten().einzelwert(sql).toLongLong(); }
};

TEST_F(DatevSelfImportlaufTest, VonDerDateiBisInDenPool)
{
    // Both files are needed because the reader looks for the data file ED00001 in EV01's
    // directory.
    for (const char* n : {"EV01", "ED00001"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_TESTDATEN "/datev/ev01/") + QLatin1String(n), tmp.filePath(QLatin1String(n))));
    BereichsZeile kasse;
    ASSERT_TRUE(BereicheSpeicher(dm->Daten()).lesen(1, kasse));
    Importlauf lauf(status, *dm, dialoge, ImportBereich{1, kasse.Bereichsart, kasse.Konto, kasse.Bezeichnung}, 3, 2026, QList<int>{1, 2, 3, 4, 5});
    ASSERT_TRUE(lauf.oeffnen());
    ASSERT_TRUE(lauf.formatWaehlen(4));
    ASSERT_TRUE(lauf.analysieren(tmp.filePath(QStringLiteral("EV01")))) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(lauf.gruppen.size(), 1);
    EXPECT_EQ(lauf.gruppen[0].bereich, 1);
    EXPECT_EQ(lauf.gruppen[0].anzahl, 3);
    EXPECT_TRUE(lauf.banken.isEmpty());

    // The number returned is the count of rows moved; it equals the group's three bookings.
    EXPECT_EQ(lauf.importieren(lauf.vorgewaehlt, lauf.gruppen), 3) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialoge.meldungen().isEmpty()) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import WHERE BuchungsBereich = 1")), 3);
    // The pool stores amounts in currency units, so the cent amounts of the file appear here as
    // 119, 59.5 and 23.8.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import WHERE Betrag IN (119, 59.5, 23.8)")), 3);
}
