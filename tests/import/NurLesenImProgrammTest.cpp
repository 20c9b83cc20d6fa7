// The program's entry points that change data refuse a read-only
// administrator with the rights message: posting the import pool and the
// SEPA conversion.
#include "import/Verbuchung.h"
#include "payments/SepaUmstellung.h"
#include "AppFixture.h"
#include "booking/Speichern.h"

using namespace kivo;

namespace {

class KeineRueckfragen final : public SpeicherRueckfragen {
public:
    bool neuesKonto(int, int, const QString&) override { return false; }
    bool opAusgleich(int, const QDate&, Betrag, tBuchung&) override { return false; }
};

} // namespace

class NurLesenImProgrammTest : public test::AppFixture {};

TEST_F(NurLesenImProgrammTest, LeseAdminWirdAbgewiesen)
{
    oeffnen(1, 1);
    status.NurLesen = true;
    const QString meldung = QStringLiteral("Sie haben hierfür keine Berechtigung!");

    tBuchungsbereich bank;
    bank.BereichID = 2;
    bank.Bereichsart = 2;
    bank.Konto = 1800;
    KeineRueckfragen rueckfragen;
    const Verbuchungsstand v = PoolVerbuchen(status, *dm, dialoge, rueckfragen, bank, true, true);
    EXPECT_TRUE(v.abgebrochen);
    EXPECT_EQ(v.gebucht, 0);
    EXPECT_TRUE(dialoge.texte().contains(meldung)) << dialoge.texte().join('|').toStdString();

    dialoge.leeren();
    EXPECT_FALSE(SepaUmstellungErlaubt(status, dialoge));
    EXPECT_TRUE(dialoge.texte().contains(meldung)) << dialoge.texte().join('|').toStdString();

    // A full administrator passes both.
    status.NurLesen = false;
    dialoge.leeren();
    EXPECT_TRUE(SepaUmstellungErlaubt(status, dialoge));
    EXPECT_FALSE(PoolVerbuchen(status, *dm, dialoge, rueckfragen, bank, true, true).abgebrochen);
}
