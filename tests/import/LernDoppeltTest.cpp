#include "accounts/Beispieldaten.h"
#include "import/LernBetrieb.h"
#include "import/LernSpeicher.h"
#include "AppFixture.h"

using namespace kivo;

// A learning entry whose search text differs from an existing one only in
// case (or in double quotes) is a duplicate, as the matching treats them
// alike; the lamp of the entry form asks the same question of the store.
class LernDoppeltTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        BeispieldatenAnlegen(root(), test::kPasswort, QStringLiteral("b1"), QStringLiteral("50240"));
        oeffnen();
    }
    QString speichern(const char* suchtext, int bereich = 2)
    {
        LernEingabe e;
        e.bereichID = bereich;
        e.suchart = Suchfeld::Verwendung;
        e.suchtext = QString::fromUtf8(suchtext);
        e.kontoTs = QStringLiteral("4210");
        int id = 0;
        return LernEintragSpeichern(status, *dm, e, id);
    }
};

TEST_F(LernDoppeltTest, GrossKleinschreibungZaehltNicht)
{
    ASSERT_EQ(speichern("Miete Büro"), QString());
    for (const char* gleich : {"MIETE BÜRO", "miete büro", " Miete Büro "})
        EXPECT_EQ(speichern(gleich), QStringLiteral("Ein Lerneintrag für den Suchtext ist bereits vorhanden!")) << gleich;
    LernSpeicher s(dm->Archiv());
    EXPECT_TRUE(s.doppelt(status.MNr, 2, Suchfeld::Verwendung, QStringLiteral("MIETE BÜRO"), Betrag()));
    EXPECT_FALSE(s.doppelt(status.MNr, 2, Suchfeld::Verwendung, QStringLiteral("Miete Lager"), Betrag()));
    EXPECT_FALSE(s.doppelt(status.MNr, 1, Suchfeld::Verwendung, QStringLiteral("MIETE BÜRO"), Betrag()));
    EXPECT_EQ(speichern("Miete Lager"), QString());
}
