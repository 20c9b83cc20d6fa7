// The entry mask typed as a user would: cells, keys, payment tab, loading.
#include "booking/Maskenspalten.h"
#include "booking/ui/TBuchungsZeile.h"
#include "booking/ui/TframeErfassungsmaske.h"
#include "payments/ui/TformZVVerbuchung.h"
#include "BuchungsFixture.h"
#include "ZellenTippen.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace kivo::test {
namespace {

// Each test gets a fresh entry mask built on the fixture's status, data module and scripted
// dialogs, with March 2016 as the working period unless a test moves the year before opening an
// area.
class ErfassungsmaskeTest : public BuchungsFixture {
protected:
    void SetUp() override
    {
        BuchungsFixture::SetUp();
        // These values drive date completion and the month check below: "15" becomes 15.03.2016,
        // and any April date is refused.
        status.ArbeitsMonat = 3;
        status.ArbeitsJahr = 2016;
        // The mask is built only after the working period is set, so it sees March 2016 from the
        // start.
        maske = std::make_unique<TframeErfassungsmaske>(status, *dm, dialoge);
        maske->show();
        // Key clicks only reach focus widgets of an active window, so setup waits for activation
        // and fails the test if it does not come.
        QApplication::setActiveWindow(maske.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(maske.get()));
    }
    void TearDown() override
    {
        // The mask goes first because it was built from the fixture's status, data module and
        // dialogs, which the fixture tears down next.
        maske.reset();
        BuchungsFixture::TearDown();
    }
    // Fills the fixture's single area record and hands its address to the mask, so every call
    // reuses the same object; the label comes from the id, e.g. id 3 gives "B3".
    void oeffnen(int id, int art, int konto = 0)
    {
        bereich.BereichID = id;
        bereich.Bereichsart = art;
        bereich.Konto = konto;
        bereich.Bezeichnung = QStringLiteral("B%1").arg(id);
        maske->bereichSetzen(&bereich);
    }
    // Cells are addressed by the Spalte column constants through the mask's booking line.
    QLineEdit* zelle(int s) { return maske->BuchungsZeile->zelle(s); }
    // Replaces a cell's text by typing and leaves it with Enter.
    void tippen(int s, const QString& text, Qt::Key abschluss = Qt::Key_Return) { zelleTippen(zelle(s), text, abschluss); }
    // Sends no closing key, so only the field's per-keystroke handling runs; editingFinished must
    // be emitted by hand where a test needs it.
    void feldTippen(QLineEdit* feld, const QString& text)
    {
        feld->clear();
        QTest::keyClicks(feld, text);
    }
    // The mask keeps only the address of this record, so it has to live as long as the fixture.
    tBuchungsbereich bereich;
    std::unique_ptr<TframeErfassungsmaske> maske;
};

TEST_F(ErfassungsmaskeTest, DatumszelleUndPlusMinus)
{
    // A cash area (kind 1) on account 1600.
    oeffnen(1, 1, 1600);
    // A bare day is completed with the working month and year.
    tippen(Spalte::Datum, QStringLiteral("15"));
    EXPECT_EQ(zelle(Spalte::Datum)->text(), QStringLiteral("15.03.2016"));
    EXPECT_TRUE(maske->BuchungFehlerLabel->text().isEmpty());

    // Another month is refused and the cursor stays.
    tippen(Spalte::Datum, QStringLiteral("15.04.2016"));
    EXPECT_EQ(maske->BuchungFehlerLabel->text(), QStringLiteral("Ungültiges Belegdatum!"));
    EXPECT_TRUE(zelle(Spalte::Datum)->hasFocus());

    // "+" and "-" step the date inside the month only; the key is swallowed.
    tippen(Spalte::Datum, QStringLiteral("31.03.2016"));
    // "+" on the 31st leaves the date alone, because 1 April lies outside the working month.
    QTest::keyClick(zelle(Spalte::Betrag), Qt::Key_Plus);
    EXPECT_EQ(zelle(Spalte::Datum)->text(), QStringLiteral("31.03.2016"));
    // "-" steps back one day, from 31 to 30, and the amount cell keeps its 0,00 because the key is
    // swallowed.
    QTest::keyClick(zelle(Spalte::Betrag), Qt::Key_Minus);
    EXPECT_EQ(zelle(Spalte::Datum)->text(), QStringLiteral("30.03.2016"));
    EXPECT_EQ(zelle(Spalte::Betrag)->text(), QStringLiteral("0,00"));
    // Text cells take the characters.
    tippen(Spalte::Text, QStringLiteral("a+b"), Qt::Key_unknown);
    EXPECT_EQ(zelle(Spalte::Text)->text(), QStringLiteral("a+b"));
    // The amount cell takes digits and the comma only.
    tippen(Spalte::Betrag, QStringLiteral("12x,5"), Qt::Key_unknown);
    // The "x" is dropped and the other characters are kept in their order.
    EXPECT_EQ(zelle(Spalte::Betrag)->text(), QStringLiteral("12,5"));
}

TEST_F(ErfassungsmaskeTest, StartwerteNachBereichsartUndErstemEingabefeld)
{
    // Each case gives an area kind and a first-input option, then the expected side, the focused
    // cell, whether the account cell is editable, and whether the payment tab shows.
    struct Fall {
        int art, konto, erstesFeld;
        QString seite;
        int fokus;
        bool kontoAktiv, zvReiter;
    };
    // The rows read as follows: option 1 puts the cursor on TS, 3 on Betrag, 0 on Datum and 2 on
    // Konto. Kind 4 starts on side E and the others on A, and only the cash area locks Konto and
    // hides the payment tab.
    const Fall faelle[] = {
        {1, 1600, 1, QStringLiteral("A"), Spalte::TS, false, false},
        {4, 0, 3, QStringLiteral("E"), Spalte::Betrag, true, true},
        {3, 0, 0, QStringLiteral("A"), Spalte::Datum, true, true},
        {3, 0, 2, QStringLiteral("A"), Spalte::Konto, true, true},
    };
    for (const auto& f : faelle) {
        // The trace number is kind*10+option, e.g. 43 for the second case, so a failure names its
        // row.
        SCOPED_TRACE(f.art * 10 + f.erstesFeld);
        // The option is set before opening because the start values are applied when the area is
        // set.
        status.Optionen.ErstesEingabeFeld = f.erstesFeld;
        // The kind doubles as area id, so each kind opens under its own id.
        oeffnen(f.art, f.art, f.konto);
        EXPECT_EQ(zelle(Spalte::Seite)->text(), f.seite);
        EXPECT_EQ(zelle(Spalte::Betrag)->text(), QStringLiteral("0,00"));
        // Every case starts on the first day of the working month.
        EXPECT_EQ(zelle(Spalte::Datum)->text(), QStringLiteral("01.03.2016"));
        EXPECT_TRUE(zelle(f.fokus)->hasFocus());
        EXPECT_EQ(maske->BuchungsZeile->spalteAktiv(Spalte::Konto), f.kontoAktiv);
        EXPECT_EQ(maske->Reiter->isTabVisible(maske->Reiter->indexOf(maske->tsZVDaten)), f.zvReiter);
    }
}

TEST_F(ErfassungsmaskeTest, GegenkontoNachBereichsart)
{
    // Kind 3 opens without a fixed account.
    oeffnen(3, 3);
    // A customer is no counter account of goods received.
    tippen(Spalte::GKonto, QStringLiteral("20110"));
    EXPECT_EQ(maske->BuchungFehlerLabel->text(), QStringLiteral("Ungültiges Gegenkonto!"));
    EXPECT_TRUE(zelle(Spalte::GKonto)->hasFocus());
    // Money accounts never are.
    oeffnen(1, 1, 1600);
    tippen(Spalte::GKonto, QStringLiteral("1600"));
    EXPECT_EQ(maske->BuchungFehlerLabel->text(), QStringLiteral("Ungültiges Gegenkonto!"));
    // In a cash area any existing account passes and names the text.
    tippen(Spalte::GKonto, QStringLiteral("20110"));
    EXPECT_TRUE(maske->BuchungFehlerLabel->text().isEmpty());
    EXPECT_EQ(zelle(Spalte::Text)->text(), QStringLiteral("Bar"));
    // A different text asks before it is replaced.
    dialoge.antworten({Antwort::Nein});
    tippen(Spalte::GKonto, QStringLiteral("20200"));
    EXPECT_EQ(zelle(Spalte::Text)->text(), QStringLiteral("Bar"));
    ASSERT_EQ(dialoge.fragen().size(), 1);
    EXPECT_TRUE(dialoge.fragen().first().startsWith(QStringLiteral("Möchten Sie den vorhanden Erfassungstext\n\n\"Bar\"")));
    // The same text again is no question.
    tippen(Spalte::GKonto, QStringLiteral("20110"));
    EXPECT_EQ(dialoge.fragen().size(), 1);
    // A cell locked while leaving the one before is passed over.
    maske->BuchungsZeile->setSpalteAktiv(Spalte::Betrag, false);
    // Focus is put back on GKonto so that leaving it runs the move to the next active cell.
    zelle(Spalte::GKonto)->setFocus();
    tippen(Spalte::GKonto, QStringLiteral("20110"));
    EXPECT_FALSE(zelle(Spalte::Betrag)->hasFocus());
    maske->BuchungsZeile->setSpalteAktiv(Spalte::Betrag, true);
}

TEST_F(ErfassungsmaskeTest, SkontoUndZahlbetrag)
{
    oeffnen(3, 3);
    tippen(Spalte::Betrag, QStringLiteral("119,00"));
    // A rate of 2 on 119,00 gives 2,38 discount and 116,62 to pay.
    feldTippen(maske->edSkontoSatz, QStringLiteral("2"));
    EXPECT_EQ(maske->edSkontoBetrag->text(), QStringLiteral("2,38"));
    EXPECT_EQ(maske->laZahlbetrag->text(), QStringLiteral("Zahlbetrag: 116,62"));
    // Entering the amount recomputes the rate: 2,38 of 119,00 is 2,00 %.
    feldTippen(maske->edSkontoBetrag, QStringLiteral("2,38"));
    EXPECT_EQ(maske->edSkontoSatz->text(), QStringLiteral("2,00"));
    // Each key in the amount recomputes the discount from the rate.
    tippen(Spalte::Betrag, QStringLiteral("10000"), Qt::Key_unknown);
    EXPECT_EQ(maske->edSkontoBetrag->text(), QStringLiteral("2,00"));
    EXPECT_EQ(maske->laZahlbetrag->text(), QStringLiteral("Zahlbetrag: 98,00"));
}

TEST_F(ErfassungsmaskeTest, NettofaelligkeitMonatsendeUndTermine)
{
    // Payment terms for counter account 94000: 30 net days with the month-end flag set, no
    // discount terms and customer number K-7.
    dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, NettoTage, SkontoTage, SkontoSatz, Bankeinzug, OPOS, "
                                           "Kundennummer, NettoFaelligkeitMonatsende) VALUES ('50240', 94000, 30, 0, 0, 0, -1, 'K-7', -1)"));
    oeffnen(3, 3);
    tippen(Spalte::Datum, QStringLiteral("10"));
    tippen(Spalte::Konto, QStringLiteral("5400"));
    tippen(Spalte::GKonto, QStringLiteral("94000"));
    EXPECT_TRUE(maske->BuchungFehlerLabel->text().isEmpty()) << maske->BuchungFehlerLabel->text().toStdString();
    // The mask shows 21 net days, which lead from 10.03 to 31.03, the end of the month.
    EXPECT_EQ(maske->edNettoTage->text(), QStringLiteral("21"));
    EXPECT_EQ(maske->laKundennummer->text(), QStringLiteral("K-7"));
    EXPECT_EQ(maske->laIBAN->text(), QStringLiteral("-"));
    EXPECT_EQ(zelle(Spalte::Text)->text(), QStringLiteral("Mühle"));
    feldTippen(maske->edValutaTage, QStringLiteral("5"));
    feldTippen(maske->edSkontoTage, QStringLiteral("10"));
    // Dates count from the value date: 10.03 + 5 is 15.03, + 10 discount days is 25.03, and + 21
    // net days is 05.04.
    EXPECT_EQ(maske->edValutaDatum->text(), QStringLiteral("15.03.2016"));
    EXPECT_EQ(maske->edSkontoDatum->text(), QStringLiteral("25.03.2016"));
    EXPECT_EQ(maske->edNettoDatum->text(), QStringLiteral("05.04.2016"));
    // A discount date before the value date gives 0 days and keeps the cursor there.
    maske->Reiter->setCurrentWidget(maske->tsZVDaten);
    feldTippen(maske->edSkontoDatum, QStringLiteral("12.03.2016"));
    // Emitted by hand because feldTippen sends no closing key.
    emit maske->edSkontoDatum->editingFinished();
    // 12.03 lies before the value date 15.03, so the discount days fall to 0.
    EXPECT_EQ(maske->edSkontoTage->text(), QStringLiteral("0"));
    EXPECT_TRUE(maske->edSkontoDatum->hasFocus());
}

TEST_F(ErfassungsmaskeTest, FestgeschriebeneBuchungWirdNichtGeladen)
{
    oeffnen(1, 1, 1600);
    // The booking is stored as fixed (Festgeschrieben -1), and that flag is what makes the load
    // fail.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, "
                                          "Betrag, Buchungsseite, Steuer, Festgeschrieben) VALUES (7, 1, '2016-03-04 00:00:00', -1, 1600, "
                                          "4400, 50, 'E', '3', -1)"));
    // A refused load shows exactly one message, leaves no booking in edit (-1) and keeps the line
    // empty.
    EXPECT_FALSE(maske->BuchungLaden(Ansicht::Erfassungen, 7));
    EXPECT_EQ(dialoge.texte(), QStringList{QStringLiteral("Diese Buchung kann nicht bearbeitet, sondern nur gelöscht werden!")});
    EXPECT_EQ(maske->bearbeiteteBuchung(), -1);
    EXPECT_EQ(zelle(Spalte::GKonto)->text(), QString());
}

TEST_F(ErfassungsmaskeTest, AufteilungRechnenUndSpeichern)
{
    status.ArbeitsJahr = 2026;
    // A key on a customer account: offered in the cash book, not inside a split.
    dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO Textschluessel (TSName, Buchungstext, Konto, Oeffentlich) VALUES ('KUNDE', 'Bar', 20110, -1)"));
    // Searches the key tree recursively, so a key under any group counts as offered.
    const auto angeboten = [&] {
        return !maske->TextschluesselListe->findItems(QStringLiteral("KUNDE"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
    };
    oeffnen(1, 1, 1600);
    EXPECT_TRUE(angeboten());
    tippen(Spalte::Datum, QStringLiteral("10"));
    tippen(Spalte::GKonto, QStringLiteral("4400"));
    tippen(Spalte::Betrag, QStringLiteral("100,00"));
    tippen(Spalte::Seite, QStringLiteral("E"));
    // Splitting moves the line's counter account and amount into row 0 and puts the clearing
    // account and tax key 0 into the line.
    maske->aufteilen();
    ASSERT_TRUE(maske->AufteilungsListe->isEnabled());
    auto* liste = maske->AufteilungsListe;
    EXPECT_EQ(liste->item(0, 0)->text(), QStringLiteral("4400"));
    EXPECT_EQ(liste->item(0, 1)->text(), QStringLiteral("100,00"));
    EXPECT_EQ(zelle(Spalte::GKonto)->text(), QStringLiteral("1380"));   // the clearing account
    EXPECT_EQ(zelle(Spalte::Steuer)->text(), QStringLiteral("0"));

    // Row 1: a general-ledger account names itself; its amount leaves the rest in row 0.
    liste->item(1, 0)->setText(QStringLiteral("4300"));
    // Setting the account fills in the row's name and its tax key 2.
    EXPECT_EQ(liste->item(1, 3)->text(), QStringLiteral("Erlöse 7 % USt"));
    EXPECT_EQ(liste->item(1, 2)->text(), QStringLiteral("2"));
    liste->item(1, 1)->setText(QStringLiteral("30,00"));
    // Row 0 keeps the rest: 100,00 - 30,00 = 70,00.
    EXPECT_EQ(liste->item(0, 1)->text(), QStringLiteral("70,00"));
    // Without a comma the amount counts in cents; a money account is refused.
    liste->item(1, 1)->setText(QStringLiteral("70"));
    // "70" means 0,70, so the rest is 100,00 - 0,70 = 99,30.
    EXPECT_EQ(liste->item(0, 1)->text(), QStringLiteral("99,30"));
    liste->item(1, 0)->setText(QStringLiteral("1600"));
    EXPECT_EQ(maske->BuchungFehlerLabel->text(), QStringLiteral("Ungültiges Konto!"));
    // The refused account is reverted to the row's previous 4300.
    EXPECT_EQ(liste->item(1, 0)->text(), QStringLiteral("4300"));
    // "B" grosses the net amount up by the row's key (7 %).
    liste->item(1, 1)->setText(QStringLiteral("100,00B"));
    // 100,00 × 1,07 = 107,00, which leaves a rest of 100 - 107 = -7,00.
    EXPECT_EQ(liste->item(1, 1)->text(), QStringLiteral("107,00"));
    EXPECT_EQ(liste->item(0, 1)->text(), QStringLiteral("-7,00"));
    // Set back to 30,00 so that the saved rows match the counts below.
    liste->item(1, 1)->setText(QStringLiteral("30,00"));

    EXPECT_FALSE(angeboten());
    QTest::keyClick(zelle(Spalte::Text), Qt::Key_F9);   // saved by its key
    EXPECT_TRUE(maske->BuchungFehlerLabel->text().isEmpty()) << maske->BuchungFehlerLabel->text().toStdString();
    EXPECT_TRUE(angeboten());   // the split is over: the ordinary keys again
    // The save writes the main booking plus one booking per split row, two here.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")), 3);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE Hauptbuchung<>0 AND GKonto=1380 AND Betrag=100")), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE Hauptbuchung=0 AND GKonto=4300 AND Betrag=30")), 1);
    const int id = int(zahl(QStringLiteral("SELECT BuchungsID FROM Erfassungen WHERE Hauptbuchung<>0")));

    // Loaded again, the split comes back with its rest.
    ASSERT_TRUE(maske->BuchungLaden(Ansicht::Erfassungen, id));
    EXPECT_EQ(liste->item(1, 0)->text(), QStringLiteral("4300"));
    EXPECT_EQ(liste->item(0, 1)->text(), QStringLiteral("70,00"));
}

TEST_F(ErfassungsmaskeTest, SammlerVerbuchenInDerBank)
{
    status.ArbeitsJahr = 2026;
    // Collector 5 holds two transfers of 100 and 50; collector 6 carries BuchungID -1.
    dm->Daten().skriptAusfuehren(QStringLiteral(
        "INSERT INTO ZVBegleitschreiben (ID, BereichsBezeichnung, ErstelltAm, BuchungID) VALUES (5, 'Sparkasse', '2026-03-09 10:00:00', 0);"
        "INSERT INTO ZVBegleitschreiben (ID, BereichsBezeichnung, ErstelltAm, BuchungID) VALUES (6, 'Sparkasse', '2026-03-09 11:00:00', -1);"
        "INSERT INTO ZVUeberweisungen (ID, Empfaenger, ZahlBetrag) VALUES (5, 'Mühle', 100);"
        "INSERT INTO ZVUeberweisungen (ID, Empfaenger, ZahlBetrag) VALUES (5, 'Mühle', 50);"));
    // A bank area (kind 2) on account 1800.
    oeffnen(2, 2, 1800);
    tippen(Spalte::Datum, QStringLiteral("10"));
    tippen(Spalte::GKonto, QStringLiteral("1390"));
    int angeboten = -1;
    // The collector dialog is modal and blocks inside tippen, so its checks are queued on a
    // zero-delay timer that fires in the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TformZVVerbuchung*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Sammler-Verbuchung"));
        angeboten = form->twSammler->topLevelItemCount();   // the removed collector is not offered
        form->twSammler->setCurrentItem(form->twSammler->topLevelItem(0));
        // Posting the chosen collector closes the dialog and returns control to tippen.
        form->btnVerbuchen->click();
    });
    tippen(Spalte::Betrag, QStringLiteral("0,00"));
    EXPECT_EQ(angeboten, 1);
    // 100 + 50 gives 150,00, paid out on side A, with a text that ends in the collector id.
    EXPECT_EQ(zelle(Spalte::Betrag)->text(), QStringLiteral("150,00"));
    EXPECT_EQ(zelle(Spalte::Seite)->text(), QStringLiteral("A"));
    EXPECT_TRUE(zelle(Spalte::Text)->text().endsWith(QStringLiteral(" #5")));
    ASSERT_TRUE(maske->speichern()) << maske->BuchungFehlerLabel->text().toStdString();
    // Saving stores the new booking's id on collector 5 and the collector id on the booking.
    EXPECT_EQ(zahl(QStringLiteral("SELECT BuchungID FROM ZVBegleitschreiben WHERE ID=5")),
              zahl(QStringLiteral("SELECT BuchungsID FROM Erfassungen WHERE ZVAusdruckID=5")));
    EXPECT_GT(zahl(QStringLiteral("SELECT BuchungID FROM ZVBegleitschreiben WHERE ID=5")), 0);
}

// Changing the working month clears the line: the receipt prefix and the
// number proposal follow the new month, the day of the month stays.
TEST_F(ErfassungsmaskeTest, MonatswechselErneuertBelegpraefix)
{
    // The receipt mask is set on the shared area before opening; for December 2026 "JJ_MM_" yields
    // 26_12_.
    bereich.BelegMaske = QStringLiteral("JJ_MM_");
    status.ArbeitsJahr = 2026;
    status.ArbeitsMonat = 12;
    oeffnen(2, 2, 1800);
    EXPECT_EQ(zelle(Spalte::Bel)->text(), QStringLiteral("26_12_"));
    tippen(Spalte::Datum, QStringLiteral("08"));
    tippen(Spalte::Text, QStringLiteral("halb getippt"), Qt::Key_unknown);
    // The month menu by keyboard: open it, walk to November, Enter.
    auto* timer = new QTimer(maske.get());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menue)
            return;
        // Stopped at once so that polling ends when the menu has been handled.
        timer->stop();
        for (QAction* a : menue->actions())
            if (a->text() == QStringLiteral("November"))
                menue->setActiveAction(a);
        QTest::keyClick(menue, Qt::Key_Return);
    });
    timer->start();
    maske->btnMonat->setFocus();
    // Space on the focused tool button opens its menu, and the call returns only after the choice.
    QTest::keyClick(maske->btnMonat, Qt::Key_Space);
    // After choosing November the month is 11, the prefix is 26_11_, the day 08 is kept and the
    // typed text is cleared.
    EXPECT_EQ(status.ArbeitsMonat, 11);
    EXPECT_EQ(zelle(Spalte::Bel)->text(), QStringLiteral("26_11_"));
    EXPECT_EQ(zelle(Spalte::Datum)->text(), QStringLiteral("08.11.2026"));
    EXPECT_TRUE(zelle(Spalte::Text)->text().isEmpty());
}

// Enter walks the payment tab from every field, the direct-debit box too, and
// comes back to "Nr." of the booking line after the due date.
TEST_F(ErfassungsmaskeTest, EnterDurchDenZahlungsreiter)
{
    oeffnen(3, 3);
    maske->show();
    maske->Reiter->setCurrentWidget(maske->tsZVDaten);
    // The walk must begin on the check box, which the assertion below confirms.
    maske->chkBankeinzug->setFocus();
    QWidget* feld = QApplication::focusWidget();
    ASSERT_EQ(feld, static_cast<QWidget*>(maske->chkBankeinzug));
    int schritte = 0;
    // Capped at 20 steps so that a cycle that never reaches Nr. still ends; each Return must move
    // focus.
    while (feld && feld != zelle(Spalte::Nr) && schritte < 20) {
        QTest::keyClick(feld, Qt::Key_Return);
        QWidget* danach = QApplication::focusWidget();
        ASSERT_NE(danach, feld) << "Enter bleibt stehen in " << feld->objectName().toStdString();
        feld = danach;
        ++schritte;
    }
    EXPECT_EQ(feld, zelle(Spalte::Nr));
    // More than three steps show that the walk went through the tab's fields instead of jumping
    // straight back.
    EXPECT_GT(schritte, 3);
}


} // namespace
} // namespace kivo::test
