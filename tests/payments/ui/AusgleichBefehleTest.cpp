// The settlement window's item list: entries checked by the payment run's
// rules and the commands "Restbetrag ist Skonto", "Skontoeingabe", "Teilzahlung".
#include "payments/ui/TformOPAusgleich.h"
#include "payments/ui/TfrmOffenePosten.h"
#include "BuchungsFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace kivo::test {
namespace {

class AusgleichBefehleTest : public BuchungsFixture {
protected:
    void SetUp() override
    {
        BuchungsFixture::SetUp();
        // A customer invoice of 428,00 paid by transfer.
        dm->Daten().ausfuehren(QStringLiteral(
            "INSERT INTO OffenePosten (BuchungsID, Konto, Rechnungsnummer, Belegdatum, RechBetrag, ZahlBetrag, SkontoSatz, SkontoTage, NettoTage, "
            "ValutaTage, Skonto, Bankeinzug, Geloescht) VALUES (-1, 20200, 'K1', '2026-03-01 00:00:00', -428.0, 0, 0, 0, 30, 0, 0, 0, 0)"));
    }
};

TEST_F(AusgleichBefehleTest, SkontoeingabeTeilzahlungUndRestbetrag)
{
    TformOPAusgleich form(status, *dm, dialoge);
    form.vorbereiten(20200, Cent(-41944));   // the customer paid 419,44
    TfrmOffenePosten* f = form.frmPosten;
    ASSERT_EQ(f->twPosten->topLevelItemCount(), 1);
    QTreeWidgetItem* k1 = f->twPosten->topLevelItem(0);
    f->twPosten->setCurrentItem(k1);
    k1->setCheckState(0, Qt::Checked);
    EXPECT_EQ(f->laRest->text(), QStringLiteral("Restzahlbetrag: 8,56"));

    // A positive discount is refused and the row keeps its values.
    k1->setText(TfrmOffenePosten::Skonto, QStringLiteral("8,56"));
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Ungültiger Skontobetrag!"));
    EXPECT_EQ(k1->text(TfrmOffenePosten::SkontoProzent), QStringLiteral("0,00"));
    EXPECT_EQ(k1->text(TfrmOffenePosten::Skonto), QStringLiteral("0,00"));
    EXPECT_EQ(k1->text(TfrmOffenePosten::Zahlbetrag), QStringLiteral("-428,00"));
    // A payment beyond the balance too; a name cannot be typed over.
    k1->setText(TfrmOffenePosten::Zahlbetrag, QStringLiteral("500"));
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Ungültiger Zahlbetrag!"));
    EXPECT_EQ(k1->text(TfrmOffenePosten::Zahlbetrag), QStringLiteral("-428,00"));
    k1->setText(TfrmOffenePosten::Bezeichnung, QStringLiteral("anders"));
    EXPECT_EQ(k1->text(TfrmOffenePosten::Bezeichnung), QStringLiteral("Café"));

    // "Restbetrag ist Skonto" takes the 8,56 into the discount.
    ASSERT_TRUE(form.btnRestbetragIstSkonto->isEnabled());
    form.btnRestbetragIstSkonto->click();
    EXPECT_EQ(k1->text(TfrmOffenePosten::Skonto), QStringLiteral("-8,56"));
    EXPECT_EQ(k1->text(TfrmOffenePosten::SkontoProzent), QStringLiteral("2,00"));
    EXPECT_EQ(k1->text(TfrmOffenePosten::Zahlbetrag), QStringLiteral("-419,44"));
    EXPECT_EQ(f->laRest->text(), QStringLiteral("Restzahlbetrag: 0,00"));
    EXPECT_FALSE(form.btnRestbetragIstSkonto->isEnabled());

    // "Teilzahlung" and "Skontoeingabe" open the editor over the payment and the rate.
    form.btnTeilzahlung->click();
    EXPECT_EQ(f->twPosten->currentColumn(), int(TfrmOffenePosten::Zahlbetrag));
    form.btnSkontoeingabe->click();
    EXPECT_EQ(f->twPosten->currentColumn(), int(TfrmOffenePosten::SkontoProzent));
    // A partial payment of 200 (typed positive for a customer) with the discount kept.
    ASSERT_TRUE(f->zelleSetzen(k1, TfrmOffenePosten::Zahlbetrag, QStringLiteral("200")));
    EXPECT_EQ(k1->text(TfrmOffenePosten::Zahlbetrag), QStringLiteral("-200,00"));
    EXPECT_EQ(k1->text(TfrmOffenePosten::Skonto), QStringLiteral("-8,56"));
    EXPECT_EQ(f->laRest->text(), QStringLiteral("Restzahlbetrag: -219,44"));
}

} // namespace
} // namespace kivo::test
