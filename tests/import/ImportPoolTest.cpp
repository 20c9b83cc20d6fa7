#include "import/ImportSpeicher.h"
#include "import/Mt940Import.h"
#include "import/Mt940Leser.h"
#include "AppFixture.h"
#include "storage/DbFehler.h"

#include <QFileInfo>

using namespace kivo;

class ImportPoolTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        oeffnen();
    }
    qint64 zahl(const QString& sql) { return dm->Daten().einzelwert(sql).toLongLong(); }
};

// A statement file goes into the pool whole or not at all: a write failing
// part-way leaves the pool and the record of imported files as they were, and
// the next run takes every row. A row the table refuses does not keep the
// store from writing the next one.
TEST_F(ImportPoolTest, GanzOderGarNicht)
{
    const Mt940Datei d = Mt940Lesen(":20:STARTUMS\r\n:25:37050198/12071953\r\n:28C:00003/001\r\n:60F:C260228EUR100,00\r\n"
                                    ":61:2603020302CR100,00NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20Rechnung 12?32M\xDCLLER GMBH\r\n"
                                    ":61:2603050305D19,99NDDTNONREF\r\n:86:105?00LASTSCHRIFT?20Telefon M\xE4rz?32TELEKOM\r\n"
                                    ":61:2603060306D5,00NMSCNONREF\r\n:86:105?00LASTSCHRIFT\r\n:62F:C260306EUR175,01\r\n-\r\n");
    const Bankstatistik bank = Mt940Analyse(d, 2026, 3, QStringLiteral("12071953")).value(0);
    ASSERT_EQ(bank.importierbar, 3);
    const QFileInfo quelle(QStringLiteral("auszug.sta"));
    const auto importieren = [&] { return Mt940InPool(dm->Daten(), 2, 1800, d, bank, 2026, 3, 0, QStringLiteral("AK"), quelle); };

    dm->Daten().setzeSchreibfehlerNach(2);
    EXPECT_THROW(importieren(), storage::DbFehler);
    dm->Daten().setzeSchreibfehlerNach(-1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM ImportierteDateien")), 0);

    EXPECT_EQ(importieren(), 3);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import WHERE BuchungsID = ID AND Hauptbuchung <> 0")), 3);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM ImportierteDateien")), 1);
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT mt940_Empfaenger FROM Erfassungen_Import WHERE Betrag = 100")).toString(),
              QStringLiteral("MÜLLER GMBH"));

    ImportSpeicher speicher(dm->Daten());
    ImportPoolZeile z;
    z.bereich = 2;
    z.belegdatum = QDate(2026, 3, 9);
    z.seite = QStringLiteral("EA");   // one letter at most
    EXPECT_THROW(speicher.einfuegen(z), storage::DbFehler);
    z.seite = QStringLiteral("E");
    const int id = speicher.einfuegen(z);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import WHERE Buchungsseite = 'E' AND ID = %1").arg(id)), 1);
}
