// A booking's way through the entry page: typed, saved with F9, listed,
// edited, its history shown, deleted with a justification.
#include "booking/Maskenspalten.h"
#include "booking/ui/TBuchungsZeile.h"
#include "booking/ui/TformErfassungLoeschen.h"
#include "booking/ui/TformErfassungsVerlauf.h"
#include "booking/ui/TframeErfassungsmaske.h"
#include "booking/ui/TfrmErfassungen.h"
#include "booking/ui/TfrmErfassungssuche.h"
#include <QTreeView>
#include "booking/ui/TfrmErfassungsliste.h"
#include "BuchungsFixture.h"
#include "ZellenTippen.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace kivo::test {
namespace {

// Adds helpers that reach a cell of the entry line by its column and type text into it.
class ErfassungenTest : public BuchungsFixture {
protected:
    QLineEdit* zelle(TfrmErfassungen& f, int s) { return f.maske->BuchungsZeile->zelle(s); }
    void tippen(TfrmErfassungen& f, int s, const QString& text) { zelleTippen(zelle(f, s), text, Qt::Key_unknown); }
};

TEST_F(ErfassungenTest, RechnungErfassenBearbeitenVerlaufLoeschen)
{
    // The page is shown and made active so that focus changes and key clicks reach its cells.
    TfrmErfassungen seite(status, *dm, dialoge);
    seite.show();
    QApplication::setActiveWindow(&seite);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&seite));
    // An area of kind 4; opening it presets the side to E.
    tBuchungsbereich ra;
    ra.BereichID = 4;
    ra.Bereichsart = 4;
    ra.Bezeichnung = QStringLiteral("RA");
    seite.bereichOeffnen(ra);
    EXPECT_EQ(zelle(seite, Spalte::Seite)->text(), QStringLiteral("E"));

    tippen(seite, Spalte::Datum, QStringLiteral("10"));
    QTest::keyClick(zelle(seite, Spalte::Datum), Qt::Key_Return);
    tippen(seite, Spalte::Konto, QStringLiteral("4400"));
    QTest::keyClick(zelle(seite, Spalte::Konto), Qt::Key_Return);
    tippen(seite, Spalte::GKonto, QStringLiteral("20110"));
    QTest::keyClick(zelle(seite, Spalte::GKonto), Qt::Key_Return);
    tippen(seite, Spalte::Betrag, QStringLiteral("119,00"));
    seite.maske->edRechnungsnummer->setText(QStringLiteral("R-1"));
    // A Yes is queued for the question the page asks while the booking is completed and saved.
    dialoge.antworten({Antwort::Ja});
    tippen(seite, Spalte::Text, QStringLiteral("Rechnung R-1"));
    // F9 saves from the text cell. An empty error label means the booking passed the checks.
    QTest::keyClick(zelle(seite, Spalte::Text), Qt::Key_F9);
    ASSERT_TRUE(seite.maske->BuchungFehlerLabel->text().isEmpty()) << seite.maske->BuchungFehlerLabel->text().toStdString();
    ASSERT_EQ(seite.liste->zeilenAnzahl(), 1);
    EXPECT_EQ(zelle(seite, Spalte::GKonto)->text(), QString());   // the mask is cleared for the next receipt
    EXPECT_EQ(seite.liste->zellText(0, TfrmErfassungsliste::Einnahme), QStringLiteral("119,00"));
    EXPECT_EQ(seite.liste->zellText(0, TfrmErfassungsliste::Rechnungsnummer), QStringLiteral("R-1"));
    // The booking number is kept for the edit, history, deletion and database checks that follow.
    const int id = seite.liste->ersteAuswahl()->BuchungsID;

    // Edited: the amount changes, the earlier state goes into the history.
    seite.bearbeiten();
    ASSERT_EQ(seite.maske->bearbeiteteBuchung(), id);
    EXPECT_EQ(zelle(seite, Spalte::Betrag)->text(), QStringLiteral("119,00"));
    EXPECT_EQ(seite.maske->edRechnungsnummer->text(), QStringLiteral("R-1"));
    // Editing puts the focus on the amount cell.
    EXPECT_TRUE(zelle(seite, Spalte::Betrag)->hasFocus());
    tippen(seite, Spalte::Betrag, QStringLiteral("120,00"));
    QTest::keyClick(zelle(seite, Spalte::Betrag), Qt::Key_F9);
    ASSERT_TRUE(seite.maske->BuchungFehlerLabel->text().isEmpty()) << seite.maske->BuchungFehlerLabel->text().toStdString();
    ASSERT_EQ(seite.liste->zeilenAnzahl(), 1);
    EXPECT_EQ(seite.liste->zellText(0, TfrmErfassungsliste::Einnahme), QStringLiteral("120,00"));
    // The edit replaces the booking in place: still one row under its BuchungsID.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE BuchungsID=?"), {id}), 1);

    TformErfassungsVerlauf verlauf(*dm, dialoge);
    // The history holds two entries, the original capture and the edit. The edit's child row shows
    // the new amount in column 3.
    ASSERT_TRUE(verlauf.laden(id));
    ASSERT_EQ(verlauf.twVerlauf->topLevelItemCount(), 2);
    EXPECT_TRUE(verlauf.twVerlauf->topLevelItem(0)->text(0).contains(QStringLiteral("Ursprungserfassung")));
    EXPECT_EQ(verlauf.twVerlauf->topLevelItem(1)->child(0)->text(3), QStringLiteral("120,00"));

    // A customer invoice goes only with a justification, which is archived.
    seite.liste->buchungAuswaehlen(id);
    bool formGesehen = false;
    // A zero-delay timer runs inside the modal loop that loeschen opens. The Yes button stays
    // disabled until a justification is typed.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TformErfassungLoeschen*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        formGesehen = true;
        EXPECT_FALSE(form->btnJa->isEnabled());
        EXPECT_EQ(form->laBetrag->text(), QStringLiteral("120,00"));
        form->memBegruendung->setPlainText(QStringLiteral("Doppelt erfasst"));
        EXPECT_TRUE(form->btnJa->isEnabled());
        form->btnJa->click();
    });
    seite.loeschen();
    EXPECT_TRUE(formGesehen);
    EXPECT_EQ(seite.liste->zeilenAnzahl(), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")), 0);
    // The open item goes with the booking, and the justification is kept in the deleted-bookings
    // table.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM OffenePosten WHERE BuchungsID=?"), {id}), 0);
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT Bemerkung FROM Erfassungen_geloescht WHERE BuchungsID=?"), {id}).toString(),
              QStringLiteral("Doppelt erfasst"));

    // The search finds it among the deleted bookings by its receipt number.
    TfrmErfassungssuche suche(status, *dm, dialoge);
    suche.deVon->setDate(QDate(2026, 3, 1));
    suche.deBis->setDate(QDate(2026, 3, 31));
    // Receipt number 1 finds nothing in the live table after the deletion. Index 1 switches the
    // search to deleted bookings.
    suche.edBelegnummer->setText(QStringLiteral("1"));
    suche.suchen();
    EXPECT_EQ(suche.liste->zeilenAnzahl(), 0);
    suche.cbTabelle->setCurrentIndex(1);
    suche.suchen();
    EXPECT_EQ(suche.liste->zeilenAnzahl(), 1);

    // Results in date order, whatever order they were entered in.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (ID, BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, Betrag, "
                                          "Buchungsseite, Steuer, Buchungstext, ErstelltAm) VALUES "
                                          "(50, 50, 1, '2026-03-20 00:00:00', -1, 1600, 4400, 1, 'E', '3', 'spaet', '2026-03-25 08:00:00'), "
                                          "(51, 51, 1, '2026-03-02 00:00:00', -1, 1600, 4400, 1, 'E', '3', 'frueh', '2026-03-01 08:00:00')"));
    // Back to the live table with no receipt number, so only the two inserted rows match. Their
    // ErstelltAm order runs opposite to their receipt dates, and the results follow the receipt
    // date.
    suche.cbTabelle->setCurrentIndex(0);
    suche.edBelegnummer->clear();
    suche.suchen();
    ASSERT_EQ(suche.liste->zeilenAnzahl(), 2);
    const QAbstractItemModel* m = suche.liste->tvErfassungen->model();
    EXPECT_EQ(m->index(0, TfrmErfassungsliste::Erfassungstext).data().toString(), QStringLiteral("frueh"));
    EXPECT_EQ(m->index(1, TfrmErfassungsliste::Erfassungstext).data().toString(), QStringLiteral("spaet"));
}

} // namespace
} // namespace kivo::test
