// The way of a supplier invoice in the program: typed in the goods-in area
// (once split by due dates), shown as open item, settled by a bank payment
// with discount in the settlement window, gone from the due list; the
// open-item window and list work on its movements.
#include "booking/Maskenspalten.h"
#include "booking/ui/TBuchungsZeile.h"
#include "booking/ui/TframeErfassungsmaske.h"
#include "payments/OPAuswertung.h"
#include "payments/ui/TformFaelligkeitAufteilen.h"
#include "payments/ui/TformOP.h"
#include "payments/ui/TformOPAusgleich.h"
#include "payments/ui/TfrmOPListe.h"
#include "payments/ui/TfrmOffenePosten.h"
#include "storage/Abfrage.h"
#include "BuchungsFixture.h"
#include "ZellenTippen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace kivo::test {
namespace {

// Before each test, a bank booking area on account 1800 and the counter account's payment terms
// are stored. The entry mask is then shown and made the active window, so the cells typed by
// zelleTippen belong to a visible, active widget.
class OPDurchgangTest : public BuchungsFixture {
protected:
    void SetUp() override
    {
        BuchungsFixture::SetUp();
        dm->Daten().ausfuehren(QStringLiteral(
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (2, 1800, 2, 'Bank', -1, -1)"));
        // These terms for account 94000 are read when the counter account is typed: net 30 days, 2
        // % discount within 10 days, and Bankeinzug set. The test depends on them for the 4,76
        // discount and for the due-list check.
        dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, NettoTage, SkontoTage, SkontoSatz, Bankeinzug, OPOS) "
                                               "VALUES ('50240', 94000, 30, 10, 2, -1, -1)"));
        maske = std::make_unique<TframeErfassungsmaske>(status, *dm, dialoge);
        maske->show();
        QApplication::setActiveWindow(maske.get());
        // SetUp stops here if the window system never reports the mask active, so no test types
        // into an inactive window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(maske.get()));
    }
    void TearDown() override
    {
        // The mask was built on the fixture's status, data module and dialogs, so it is destroyed
        // before the base fixture tears those down.
        maske.reset();
        BuchungsFixture::TearDown();
    }
    // The area is filled into the member b and its address is passed to the mask. Because b lives
    // as long as the fixture, the pointer stays valid after this call returns.
    void bereich(int id, int art, int konto)
    {
        b.BereichID = id;
        b.Bereichsart = art;
        b.Konto = konto;
        maske->bereichSetzen(&b);
    }
    QLineEdit* zelle(int s) { return maske->BuchungsZeile->zelle(s); }
    // Types one supplier invoice line: day 2, account 5400, counter account 94000, the given
    // amount and tax key 9. The invoice number is then set straight into its field.
    void rechnungTippen(const QString& nummer, const QString& betrag)
    {
        zelleTippen(zelle(Spalte::Datum), QStringLiteral("2"));
        zelleTippen(zelle(Spalte::Konto), QStringLiteral("5400"));
        zelleTippen(zelle(Spalte::GKonto), QStringLiteral("94000"));
        zelleTippen(zelle(Spalte::Betrag), betrag);
        zelleTippen(zelle(Spalte::Steuer), QStringLiteral("9"));
        maske->edRechnungsnummer->setText(nummer);
    }
    tBuchungsbereich b;
    std::unique_ptr<TframeErfassungsmaske> maske;
};

TEST_F(OPDurchgangTest, RechnungAusgleichenUndFaelligkeitAufteilen)
{
    // Area 3 has type 3 and no account; both invoices in this test are typed there.
    bereich(3, 3, 0);
    rechnungTippen(QStringLiteral("R1"), QStringLiteral("238,00"));
    // The supplier's terms came with the counter account: 2 % in 10 days.
    EXPECT_EQ(maske->edSkontoBetrag->text(), QStringLiteral("4,76"));
    // On failure, the stream prints the mask's error label and every recorded dialog text and
    // question, each joined by '|'.
    ASSERT_TRUE(maske->speichern()) << maske->BuchungFehlerLabel->text().toStdString() << dialoge.texte().join(QLatin1Char('|')).toStdString()
                                    << dialoge.fragen().join(QLatin1Char('|')).toStdString();
    OPFilter f;
    f.konto = 94000;
    // Once saved, exactly one open item exists for 94000, with the full 238,00 as its balance.
    auto liste = OffenePostenVorschlagen(status, *dm, f, 3);
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(liste.first().Saldo, 238.0_eur);
    // Neither call may count the invoice as due, because the stored terms mark it as paid by bank
    // debit.
    EXPECT_EQ(FaelligeOffenePosten(status, *dm, true, QDate(2026, 5, 1)).faellig + FaelligeOffenePosten(status, *dm, false).faellig, 0)
        << "direct-debit items are not transfers";

    // The bank payment opens the settlement window; the discount is taken.
    bereich(2, 2, 1800);
    // The payment is on day 8, inside the 10-day window, and is for 233,24, which is 238,00 minus
    // the 4,76 discount.
    zelleTippen(zelle(Spalte::Datum), QStringLiteral("8"));
    zelleTippen(zelle(Spalte::GKonto), QStringLiteral("94000"));
    zelleTippen(zelle(Spalte::Betrag), QStringLiteral("233,24"));
    bool gesehen = false;
    // The settlement window opens modally inside speichern(), so a zero-delay timer runs this
    // lambda within that dialog's event loop. An ASSERT failing here only leaves the lambda;
    // gesehen proves that the lambda reached the settlement.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TformOPAusgleich*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        gesehen = true;
        ASSERT_EQ(form->frmPosten->twPosten->topLevelItemCount(), 1);
        form->frmPosten->twPosten->topLevelItem(0)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(form->frmPosten->laRest->text(), QStringLiteral("Restzahlbetrag: 0,00"));
        form->btnAusgleichen->click();
    });
    ASSERT_TRUE(maske->speichern()) << maske->BuchungFehlerLabel->text().toStdString();
    EXPECT_TRUE(gesehen);
    // After the settlement, no open item remains on 94000.
    EXPECT_TRUE(OffenePostenVorschlagen(status, *dm, f, 3).isEmpty());
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE BuchungsBereich=99 AND Konto=5736")), 1);

    // A due-date split in the payment tab makes R2#01 and R2#02.
    bereich(3, 3, 0);
    // A second invoice of 300,00 is typed, then split before saving.
    rechnungTippen(QStringLiteral("R2"), QStringLiteral("300,00"));
    // The split dialog is modal as well, so it is driven by a timer. The first part is set to 100
    // and the second row gets a date. The dialog fills the second amount itself with the rest,
    // 200.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TformFaelligkeitAufteilen*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->twTeile->item(0, 1)->setText(QStringLiteral("100"));
        form->twTeile->item(1, 0)->setText(QStringLiteral("10.04.2026"));
        form->btnOK->click();
    });
    maske->btnFaelligkeitAufteilen->click();
    // After a split, the discount rate can no longer be edited and the discount amount is reset to
    // 0,00.
    EXPECT_FALSE(maske->edSkontoSatz->isEnabled());
    EXPECT_EQ(maske->edSkontoBetrag->text(), QStringLiteral("0,00"));
    ASSERT_TRUE(maske->speichern()) << maske->BuchungFehlerLabel->text().toStdString();
    // Each part is stored under the invoice number plus a #NN suffix. Sorting by number gives the
    // parts in their split order.
    storage::Abfrage op(dm->Daten(), QStringLiteral("SELECT Rechnungsnummer, RechBetrag FROM OffenePosten WHERE Rechnungsnummer LIKE 'R2#%' "
                                                    "ORDER BY Rechnungsnummer"));
    QStringList teile;
    while (op.naechste())
        teile << QStringLiteral("%1 %2").arg(op.text(0)).arg(op.zahl(1));
    EXPECT_EQ(teile, (QStringList{QStringLiteral("R2#01 100"), QStringLiteral("R2#02 200")}));
}

TEST_F(OPDurchgangTest, FensterUndListe)
{
    TformOP neu(status, *dm, dialoge);
    // This opens a new invoice for supplier 94000 with no number and an empty amount. Saving it is
    // refused until a number is entered.
    ASSERT_TRUE(neu.neuVorbereiten(0, OPArt::Rechnung, 0.0, false, Betrag(), QString(), 94000));
    EXPECT_EQ(neu.laKonto->text(), QStringLiteral("Lieferant:"));
    EXPECT_FALSE(neu.speichernClick());
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Geben Sie eine Rechnungsnummer ein!"));
    neu.edRechnungsnummer->setText(QStringLiteral("M1"));
    neu.edBetrag->setText(QStringLiteral("50,00"));
    neu.edNettoTage->setText(QStringLiteral("14"));
    // With number M1, amount 50,00 and 14 net days, the save succeeds.
    ASSERT_TRUE(neu.speichernClick());

    TfrmOPListe liste(status, *dm, dialoge);
    liste.oeffnen(false, false);
    ASSERT_EQ(liste.frmPosten->twPosten->topLevelItemCount(), 1);
    EXPECT_EQ(liste.frmPosten->twPosten->topLevelItem(0)->text(TfrmOffenePosten::Offen), QStringLiteral("50,00"));
    // The id of the movement under the list's current row; a value above 0 shows that a row is
    // selected.
    const int id = liste.frmPosten->gewaehlteBewegung();
    ASSERT_GT(id, 0);
    // Shown read-only, then changed into a credit note.
    TformOP zeigen(status, *dm, dialoge);
    // With the third argument true, the window is read-only: it gets the display title and hides
    // the create button.
    ASSERT_TRUE(zeigen.bearbeitenVorbereiten(id, -1, true));
    EXPECT_EQ(zeigen.windowTitle(), QStringLiteral("Offenen Posten anzeigen"));
    EXPECT_FALSE(zeigen.btnAnlegen->isVisibleTo(&zeigen));
    TformOP aendern(status, *dm, dialoge);
    ASSERT_TRUE(aendern.bearbeitenVorbereiten(id, -1, false));
    // Saving the item as a credit note turns its open amount from 50,00 to -50,00 once the list is
    // reloaded.
    aendern.cbArt->setCurrentIndex(static_cast<int>(OPArt::Gutschrift));
    ASSERT_TRUE(aendern.speichernClick());
    liste.frmPosten->neuLaden();
    EXPECT_EQ(liste.frmPosten->twPosten->topLevelItem(0)->text(TfrmOffenePosten::Offen), QStringLiteral("-50,00"));
    // Deleting asks first; the item leaves the list.
    dialoge.antworten({Antwort::Ja});
    liste.loeschen();
    EXPECT_EQ(liste.frmPosten->twPosten->topLevelItemCount(), 0);

    // Several at once: only with Shift, and only with the installation's access code.
    OPFilter alle;
    TformOP zwei(status, *dm, dialoge);
    // A second item, M2 for 10,00, gives the multiple deletion something to remove.
    ASSERT_TRUE(zwei.neuVorbereiten(0, OPArt::Rechnung, 0.0, false, 10.0_eur, QStringLiteral("M2"), 94000));
    ASSERT_TRUE(zwei.speichernClick());
    liste.oeffnen(false, true);
    EXPECT_TRUE(liste.btnMehrfachLoeschen->isVisibleTo(&liste));
    liste.frmPosten->twPosten->topLevelItem(0)->setSelected(true);
    // The code prompt is replaced by a function that always returns "1234", so no input dialog
    // opens.
    liste.codeAbfragen = [] { return QStringLiteral("1234"); };
    dialoge.antworten({Antwort::Ja});
    liste.mehrfachLoeschen();   // no code set up: nothing happens
    EXPECT_EQ(liste.frmPosten->twPosten->topLevelItemCount(), 1);
    // Once the installation's code matches the entered one, the same call deletes the
    // still-selected row.
    status.OPLoeschCode = QStringLiteral("1234");
    dialoge.antworten({Antwort::Ja});
    liste.mehrfachLoeschen();
    EXPECT_EQ(liste.frmPosten->twPosten->topLevelItemCount(), 0);
}

} // namespace
} // namespace kivo::test
