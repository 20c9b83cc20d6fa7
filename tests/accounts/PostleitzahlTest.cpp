// Postcodes in the account form: German ones have five digits and find their
// place, Austrian and Swiss ones have four, foreign ones with letters are
// taken as typed (the field holds five characters).
#include "accounts/Konten.h"
#include "accounts/KontoFormular.h"
#include "common/Kontenarten.h"
#include "AppFixture.h"

using namespace kivo;

class PostleitzahlTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        oeffnen();
    }
};

TEST_F(PostleitzahlTest, DeutscheFuenfstelligAndereWieEingegeben)
{
    struct Fall {
        const char* plz;
        bool zulaessig;
    };
    const Fall faelle[] = {{"01067", true}, {"6020", true}, {"8001", true}, {"SW1A", true}, {"1012A", true},
                           {"", true},      {"123", false}, {"123456", false}, {"A-1010", false}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(PostleitzahlZulaessig(QString::fromLatin1(f.plz)), f.zulaessig) << f.plz;
        tKontoFormular k = KontoFormularNeu(KontoArt::Kunde, 0, QStringLiteral("Alpen"));
        k.BezeichnungBestaetigt = true;
        k.TSName = QStringLiteral("ALPEN");
        k.PLZ = QString::fromLatin1(f.plz);
        EXPECT_EQ(KontoPruefen(dm->Archiv(), status, k, dialoge).fehler.contains(KontoFeld::PLZ), !f.zulaessig) << f.plz;
    }
    // Only a German postcode has a place to look up.
    EXPECT_EQ(OrtZurPLZ(dm->Stamm(), QStringLiteral("01067")), QStringLiteral("Dresden"));
    EXPECT_TRUE(OrtZurPLZ(dm->Stamm(), QStringLiteral("6020")).isEmpty());
}
