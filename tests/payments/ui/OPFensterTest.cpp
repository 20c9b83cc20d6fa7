// The settlement window and the due-date split as a user works them.
#include "payments/OPAuswertung.h"
#include "payments/ui/TformFaelligkeitAufteilen.h"
#include "payments/ui/TformOPAusgleich.h"
#include <QHeaderView>
#include <QScreen>
#include "payments/ui/TfrmOffenePosten.h"
#include "BuchungsFixture.h"

#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace kivo::test {
namespace {

// The helper writes open items straight into the table, without any booking. Every item is dated
// 2026-03-01 with 10 discount days and 30 net days.
class OPFensterTest : public BuchungsFixture {
protected:
    void bewegung(int konto, const QString& nummer, double rech, double satz, bool einzug)
    {
        dm->Daten().ausfuehren(QStringLiteral(
            "INSERT INTO OffenePosten (BuchungsID, Konto, Rechnungsnummer, Belegdatum, RechBetrag, ZahlBetrag, SkontoSatz, SkontoTage, NettoTage, "
            "ValutaTage, Skonto, Bankeinzug, Geloescht) VALUES (-1, ?, ?, '2026-03-01 00:00:00', ?, 0, ?, 10, 30, 0, 0, ?, 0)"),
            {konto, nummer, rech, satz, einzug});
    }
    // Returns the first row whose RgNr column equals nummer, or nullptr when none matches.
    QTreeWidgetItem* zeile(TfrmOffenePosten* f, const QString& nummer)
    {
        for (int i = 0; i < f->twPosten->topLevelItemCount(); ++i)
            if (f->twPosten->topLevelItem(i)->text(TfrmOffenePosten::RgNr) == nummer)
                return f->twPosten->topLevelItem(i);
        return nullptr;
    }
};

TEST_F(OPFensterTest, AusgleichenMitSkontoUndRest)
{
    bewegung(94000, QStringLiteral("R1"), 119.0, 0.0, true);
    bewegung(94000, QStringLiteral("R2"), 238.0, 2.0, true);
    bewegung(94000, QStringLiteral("R3"), 50.0, 0.0, false);   // paid by transfer: not settled here
    TformOPAusgleich form(status, *dm, dialoge);
    // The payment 352,24 equals R1's 119,00 plus R2's 233,24, which is 238,00 less 2 % (4,76).
    form.vorbereiten(94000, 352.24_eur);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("OP-Ausgleich - Mühle"));
    // Every column fits on a 1366 x 768 screen: the window takes the width
    // its columns need, as far as the screen has it.
    const int noetig = form.frmPosten->twPosten->header()->length() + 60;
    EXPECT_LE(noetig, 1366);
    EXPECT_EQ(form.width(), qMin(noetig, form.screen()->availableGeometry().width()));
    ASSERT_EQ(form.frmPosten->twPosten->topLevelItemCount(), 2);
    EXPECT_EQ(form.frmPosten->laRest->text(), QStringLiteral("Restzahlbetrag: 352,24"));
    zeile(form.frmPosten, QStringLiteral("R1"))->setCheckState(0, Qt::Checked);
    QTreeWidgetItem* r2 = zeile(form.frmPosten, QStringLiteral("R2"));
    // The proposed payment for R2 already has the 2 % discount taken off.
    EXPECT_EQ(r2->text(TfrmOffenePosten::Zahlbetrag), QStringLiteral("233,24"));
    r2->setCheckState(0, Qt::Checked);
    EXPECT_EQ(form.frmPosten->laRest->text(), QStringLiteral("Restzahlbetrag: 0,00"));
    // Taking less discount leaves a remainder, which is refused.
    r2->setText(TfrmOffenePosten::SkontoProzent, QStringLiteral("1"));
    // Lowering the rate to 1 % gives 2,38 discount and 235,62 payment. The remainder is then
    // 352,24 − 119,00 − 235,62 = −2,38.
    EXPECT_EQ(r2->text(TfrmOffenePosten::Skonto), QStringLiteral("2,38"));
    EXPECT_EQ(form.frmPosten->laRest->text(), QStringLiteral("Restzahlbetrag: -2,38"));
    // This is a minimal booking with one line, bank 1800 against 94000 on side "A" for 352,24.
    // ausgleichenClick adds the settlement's entries to it.
    tBuchung b;
    tBuchungsListenEintrag z;
    z.Konto = 1800;
    z.GKonto = 94000;
    z.Betrag = 352.24_eur;
    z.Buchungsseite = QStringLiteral("A");
    b.BuchungsListe << z;
    EXPECT_FALSE(form.ausgleichenClick(b));
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Der Restzahlbetrag muss 0 ergeben!"));
    // Entering the amount works in reverse: 4,76 of 238,00 gives the rate 2,00.
    r2->setText(TfrmOffenePosten::Skonto, QStringLiteral("4,76"));
    EXPECT_EQ(r2->text(TfrmOffenePosten::SkontoProzent), QStringLiteral("2,00"));
    ASSERT_TRUE(form.ausgleichenClick(b));
    EXPECT_EQ(b.OPListe.size(), 3);   // discount of R2 and two payments
    // The booking list grows from the one bank line to four entries.
    EXPECT_EQ(b.BuchungsListe.size(), 4);
}

TEST_F(OPFensterTest, KundeUeberzahltNenntRechnung)
{
    bewegung(20200, QStringLiteral("K1"), -100.0, 0.0, false);
    TformOPAusgleich form(status, *dm, dialoge);
    // The customer owes 100,00 but paid 130,00, so 30,00 is overpaid.
    form.vorbereiten(20200, -130.0_eur);
    ASSERT_EQ(form.frmPosten->twPosten->topLevelItemCount(), 1);
    zeile(form.frmPosten, QStringLiteral("K1"))->setCheckState(0, Qt::Checked);
    QStringList angeboten;
    // This function stands in for the question of which invoice the overpayment belongs to. It
    // records the numbers offered and picks K1.
    form.rechnungsnummerFragen = [&](const QStringList& v) {
        angeboten = v;
        return QStringLiteral("K1");
    };
    tBuchung b;
    tBuchungsListenEintrag z;
    z.Konto = 1800;
    z.GKonto = 20200;
    z.Betrag = 130.0_eur;
    z.Buchungsseite = QStringLiteral("E");
    b.BuchungsListe << z;
    ASSERT_TRUE(form.ausgleichenClick(b));
    EXPECT_EQ(angeboten, QStringList{QStringLiteral("K1")});
    ASSERT_EQ(b.OPListe.size(), 2);
    // The second entry carries the 30,00 overpayment with a positive invoice amount.
    EXPECT_EQ(b.OPListe[1].ZVDaten.RechBetrag, 30.0_eur);
}

TEST_F(OPFensterTest, FaelligkeitAufteilen)
{
    TformFaelligkeitAufteilen form(dialoge);
    // The split starts with a single row holding the full 300,00 on the first due date.
    form.vorbereiten(300.0_eur, QDate(2026, 3, 10), {});
    EXPECT_EQ(form.twTeile->item(0, 0)->text(), QStringLiteral("10.03.2026"));
    EXPECT_EQ(form.twTeile->item(0, 1)->text(), QStringLiteral("300,00"));
    form.twTeile->item(0, 1)->setText(QStringLiteral("100"));
    // A two-digit year is expanded to 2026. Editing row 0's amount to 100 fills row 1 with the
    // rest of 200,00.
    form.twTeile->item(1, 0)->setText(QStringLiteral("10.04.26"));
    EXPECT_EQ(form.twTeile->item(1, 0)->text(), QStringLiteral("10.04.2026"));
    EXPECT_EQ(form.twTeile->item(1, 1)->text(), QStringLiteral("200,00"));   // the rest
    ASSERT_TRUE(form.okClick());
    EXPECT_FALSE(form.MaskeIstLeer);
    ASSERT_EQ(form.teile().size(), 2);
    // A part before the first due date is refused.
    form.twTeile->item(1, 0)->setText(QStringLiteral("09.03.2026"));
    EXPECT_FALSE(form.okClick());
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Datum liegt vor der ersten Fälligkeit!"));
}

} // namespace
} // namespace kivo::test
