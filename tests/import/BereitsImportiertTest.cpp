#include "accounts/Beispieldaten.h"
#include "booking/BereicheSpeicher.h"
#include "import/Importlauf.h"
#include "storage/Abfrage.h"
#include "AppFixture.h"

using namespace kivo;

// A statement already imported into the area (from another file) is not
// taken again: a day's file first, then a file holding that day's statement
// and the next one brings the next one only. camt and MT940 alike.
class BereitsImportiertTest : public test::AppFixture {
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
    // format 5 camt (tests/data/camt/faelle), 1 MT940 (tests/data/mt940)
    int importieren(const char* datei, int format = 5)
    {
        BereichsZeile z;
        BereicheSpeicher(dm->Daten()).lesen(2, z);
        Importlauf lauf(status, *dm, dialoge, ImportBereich{2, z.Bereichsart, z.Konto, z.Bezeichnung}, 3, 2026, QList<int>{1, 2, 3, 4, 5});
        EXPECT_TRUE(lauf.oeffnen());
        EXPECT_TRUE(lauf.formatWaehlen(format));
        const QString ordner = format == 5 ? QStringLiteral(KIVO_TESTDATEN "/camt/faelle/") : QStringLiteral(KIVO_TESTDATEN "/mt940/");
        EXPECT_TRUE(lauf.analysieren(ordner + QLatin1String(datei))) << lauf.info.toStdString();
        return lauf.importieren(lauf.vorgewaehlt, {});
    }
    QStringList pool()
    {
        QStringList namen;
        storage::Abfrage a(dm->Daten(), QStringLiteral("SELECT mt940_Empfaenger FROM Erfassungen_Import ORDER BY mt940_Empfaenger"));
        while (a.naechste())
            namen << a.text(0);
        return namen;
    }
};

TEST_F(BereitsImportiertTest, CamtAuszugNurEinmal)
{
    EXPECT_EQ(importieren("doppelt.xml"), 2);
    EXPECT_EQ(importieren("folgetag.xml"), 1);
    EXPECT_EQ(pool(), (QStringList{QStringLiteral("Kunde 5"), QStringLiteral("Kunde 6"), QStringLiteral("Kunde 7")}));
    // Nothing new: the import says so and writes nothing.
    dialoge.antworten({Antwort::Ja});
    EXPECT_EQ(importieren("folgetag.xml"), -1);
    EXPECT_EQ(pool().size(), 3);
}

// The MT940 statement: same account, statement and sheet number, date, balances and lines.
TEST_F(BereitsImportiertTest, Mt940AuszugNurEinmal)
{
    EXPECT_EQ(importieren("tag1.sta", 1), 2) << dialoge.texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(importieren("tag1_und_2.sta", 1), 1) << dialoge.texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pool(), (QStringList{QStringLiteral("Kunde Drei"), QStringLiteral("Kunde Eins"), QStringLiteral("Kunde Zwei")}));
    dialoge.antworten({Antwort::Ja});
    EXPECT_EQ(importieren("tag1_und_2.sta", 1), -1);
    EXPECT_EQ(pool().size(), 3);
}
