// A booking repeated monthly: its template, the due occurrence posted from
// the pool, the template deleted without archive.
#include "booking/Maskenspalten.h"
#include "booking/ui/TBuchungsZeile.h"
#include "booking/ui/TformErfassungLoeschen.h"
#include "booking/ui/TframeErfassungsmaske.h"
#include "booking/ui/TfrmErfassungen.h"
#include "booking/ui/TfrmErfassungsliste.h"
#include "app/Navigation.h"
#include "BuchungsFixture.h"
#include "ZellenTippen.h"

#include <QLabel>
#include <QRadioButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace kivo::test {
namespace {

// The helpers reach a cell of the page's booking row by its column, and fill it the way a user
// would.
class WiederkehrendeErfassungenTest : public BuchungsFixture {
protected:
    QLineEdit* zelle(TfrmErfassungen& f, int s) { return f.maske->BuchungsZeile->zelle(s); }
    // zelleTippen clears the cell, types the text and presses Return, so the cell's own input
    // handling runs.
    void tippen(TfrmErfassungen& f, int s, const QString& text) { zelleTippen(zelle(f, s), text); }
};

TEST_F(WiederkehrendeErfassungenTest, VorlagePoolUndBuchen)
{
    // Recurring bookings are switched on in the options before the page is built.
    status.Optionen.WiederkErfassungenAktiv = true;
    tBuchungsbereich kasse;
    kasse.BereichID = 1;
    kasse.Bereichsart = 1;
    kasse.Konto = 1600;
    kasse.Bezeichnung = QStringLiteral("Kasse");
    tBuchungsbereich wiederkehrend;
    wiederkehrend.BereichID = kBereichWiederkehrend;
    wiederkehrend.Bereichsart = kBereichWiederkehrend;
    // The recurring area uses kBereichWiederkehrend as both its ID and its type; both areas must
    // be in status before bereichOeffnen is called.
    status.Buchungsbereiche = {kasse, wiederkehrend};

    TfrmErfassungen seite(status, *dm, dialoge);
    seite.show();
    QApplication::setActiveWindow(&seite);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&seite));
    seite.bereichOeffnen(kasse);
    // Only the day is typed; the stored occurrence later shows as 10.04.2026.
    tippen(seite, Spalte::Datum, QStringLiteral("10"));
    tippen(seite, Spalte::GKonto, QStringLiteral("4400"));
    tippen(seite, Spalte::Betrag, QStringLiteral("500,00"));
    // Every question the page asks from here on is answered Yes, so F8 does not wait on a dialog.
    dialoge.setzeErsatzAntwort(Antwort::Ja);
    // F8 on the row makes the repetition tab visible, which the next line asserts.
    QTest::keyClick(zelle(seite, Spalte::Betrag), Qt::Key_F8);
    ASSERT_TRUE(seite.maske->Reiter->isTabVisible(seite.maske->Reiter->indexOf(seite.maske->tsWiederholungen)));
    // The interval's unit follows the chosen repetition.
    EXPECT_EQ(seite.maske->laIntervallEinheit->text(), QStringLiteral("Monate"));
    seite.maske->rbWoechentlich->setChecked(true);
    EXPECT_EQ(seite.maske->laIntervallEinheit->text(), QStringLiteral("Wochen"));
    seite.maske->rbTaeglich->setChecked(true);
    EXPECT_EQ(seite.maske->laIntervallEinheit->text(), QStringLiteral("Tage"));
    seite.maske->rbMonatlich->setChecked(true);
    // Without an interval the booking is refused.
    QTest::keyClick(zelle(seite, Spalte::Betrag), Qt::Key_F9);
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Geben Sie einen Intervall ein!"));
    EXPECT_TRUE(seite.maske->spIntervall->hasFocus());
    seite.maske->spIntervall->setValue(1);
    QTest::keyClick(zelle(seite, Spalte::Betrag), Qt::Key_F9);
    ASSERT_TRUE(seite.maske->BuchungFehlerLabel->text().isEmpty()) << seite.maske->BuchungFehlerLabel->text().toStdString();
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")), 1);
    // One save writes the first booking to Erfassungen and the template to Erfassungen_Dauer.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Dauer")), 1);
    // Saving refreshed the pool: April 2026 lies before today.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_DauerPool WHERE Belegdatum='2026-04-10 00:00:00'")), 1);

    // April: the due occurrence is posted from the pool.
    status.ArbeitsMonat = 4;
    seite.bereichOeffnen(wiederkehrend);
    ASSERT_TRUE(seite.ansichtenWiederkehrend->isVisible());
    ASSERT_EQ(seite.liste->zeilenAnzahl(), 1);
    // The row stays disabled until a pool line is chosen and bearbeiten loads it.
    EXPECT_FALSE(seite.maske->BuchungsZeile->isEnabled());
    seite.liste->zeileAuswaehlen(0);
    seite.bearbeiten();
    ASSERT_TRUE(seite.maske->BuchungsZeile->isEnabled());
    EXPECT_EQ(zelle(seite, Spalte::Datum)->text(), QStringLiteral("10.04.2026"));
    EXPECT_EQ(zelle(seite, Spalte::Nr)->text(), QStringLiteral("2"));   // the area's numbering runs on
    // Posting moves the occurrence out of the pool into Erfassungen, which empties the list.
    QTest::keyClick(zelle(seite, Spalte::Betrag), Qt::Key_F9);
    ASSERT_TRUE(seite.maske->BuchungFehlerLabel->text().isEmpty()) << seite.maske->BuchungFehlerLabel->text().toStdString();
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE Belegdatum='2026-04-10 00:00:00'")), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_DauerPool WHERE Belegdatum='2026-04-10 00:00:00'")), 0);
    EXPECT_EQ(seite.liste->zeilenAnzahl(), 0);

    // The template goes without an archive copy.
    seite.ansichtenWiederkehrend->setCurrentIndex(1);
    ASSERT_EQ(seite.liste->zeilenAnzahl(), 1);
    EXPECT_EQ(seite.maske->BuchungsZeile->kopf(Spalte::Datum), QStringLiteral("Startdatum"));
    seite.liste->zeileAuswaehlen(0);
    // loeschen opens the modal TformErfassungLoeschen and blocks; the zero-delay timer fires
    // inside that modal's event loop and clicks Ja, otherwise the test would hang.
    QTimer::singleShot(0, [] {
        if (auto* form = qobject_cast<TformErfassungLoeschen*>(QApplication::activeModalWidget()))
            form->btnJa->click();
    });
    seite.loeschen();
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Dauer")), 0);
    // Erfassungen_geloescht stays empty, so the deleted template leaves no archived row.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_geloescht")), 0);
}

} // namespace
} // namespace kivo::test
