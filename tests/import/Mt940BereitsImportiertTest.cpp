#include "accounts/Beispieldaten.h"
#include "booking/BereicheSpeicher.h"
#include "import/Importlauf.h"
#include "storage/Abfrage.h"
#include "AppFixture.h"

using namespace kivo;

// An MT940 statement imported before from another file (the day's file,
// then a file holding that day and the next) is taken once: same account,
// statement and sheet number, date and balances.
class Mt940BereitsImportiertTest : public test::AppFixture {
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
    int importieren(const char* datei)
    {
        BereichsZeile z;
        BereicheSpeicher(dm->Daten()).lesen(2, z);
        Importlauf lauf(status, *dm, dialoge, ImportBereich{2, z.Bereichsart, z.Konto, z.Bezeichnung}, 3, 2026, QList<int>{1, 2, 3, 4, 5});
        EXPECT_TRUE(lauf.oeffnen());
        EXPECT_TRUE(lauf.formatWaehlen(1));
        EXPECT_TRUE(lauf.analysieren(QStringLiteral(KIVO_TESTDATEN "/mt940/") + QLatin1String(datei))) << lauf.info.toStdString();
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

TEST_F(Mt940BereitsImportiertTest, AuszugNurEinmal)
{
    EXPECT_EQ(importieren("tag1.sta"), 2) << dialoge.texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(importieren("tag1_und_2.sta"), 1) << dialoge.texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pool(), (QStringList{QStringLiteral("Kunde Drei"), QStringLiteral("Kunde Eins"), QStringLiteral("Kunde Zwei")}));
    // Nothing new: the import says so and writes nothing.
    dialoge.antworten({Antwort::Ja});
    EXPECT_EQ(importieren("tag1_und_2.sta"), -1);
    EXPECT_EQ(pool().size(), 3);
}
