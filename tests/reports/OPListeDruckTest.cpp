#include "payments/OPAuswertung.h"
#include "reports/Listenberichte.h"
#include "storage/Datenbank.h"
#include "BuchungsFixture.h"

using namespace kivo;

// The printed open-item list shows the values of the list on the screen.
class OPListeDruckTest : public test::BuchungsFixture {};

TEST_F(OPListeDruckTest, DruckZeigtDieWerteDesBildschirms)
{
    // A customer invoice of 642,00 with 2 % discount within 7 days, dated 01.03.; the list is printed on 31.03.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO OffenePosten (BuchungsID, Konto, Rechnungsnummer, Belegdatum, RechBetrag, ZahlBetrag, "
                                          "SkontoSatz, SkontoTage, NettoTage, ValutaTage) VALUES (7, 20200, 'R-1', ?, -642.0, 0, 2.0, 7, 30, 0)"),
                           {QDate(2026, 3, 1)});
    const QDate heute(2026, 3, 31);
    for (const int wann : {0, 1, 2}) {
        SCOPED_TRACE(wann);
        status.Optionen.WannSkontoZiehen = wann;
        OPFilter f;
        f.bereich = OPFilter::Kunden;
        const QList<OPPosten> bildschirm = OffenePostenVorschlagen(status, *dm, f, 1, heute);
        ASSERT_EQ(bildschirm.size(), 1);
        const Bericht b = OPListeBericht(status, *dm, true, heute);
        ASSERT_EQ(b.zeilen.size(), 1);
        const auto& zellen = b.zeilen[0].zellen;
        ASSERT_EQ(zellen.size(), 10);
        // "offen" is the balance the screen shows, whether or not a discount still applies.
        EXPECT_EQ(zellen[9].text, QStringLiteral("-642,00"));
        EXPECT_EQ(zellen[8].text, QStringLiteral("0,00"));
        const OPZeilenwerte w = OPZeilenwerteBilden(bildschirm[0]);
        EXPECT_EQ(zellen[7].text, w.skonto.istNull() ? QString() : w.skonto.text());
        ASSERT_FALSE(b.summe.isEmpty());
        EXPECT_EQ(b.summe[0].zellen[9].text, QStringLiteral("-642,00"));
    }
}
