// The import pool page for a read-only administrator: the lines are shown,
// and posting, stop marks, deleting and assigning by hand are refused with
// the rights message, the pool staying as it was.
#include "booking/ui/TfrmErfassungen.h"
#include "booking/ui/TfrmErfassungenImport.h"
#include "booking/ui/TfrmErfassungsliste.h"
#include "import/ui/TframeBuchungsinfo.h"
#include "BuchungsFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace kivo::test {

using ImportPoolNurLesenTest = BuchungsFixture;

TEST_F(ImportPoolNurLesenTest, PoolWirdGezeigtAberNichtGeaendert)
{
    // Import is turned on, and user status 1 opens the page before read-only is set.
    status.Optionen.DatenImportAktiv = true;
    status.UserStatus = 1;
    // One pool line of 20 in the cash area, plus a shared learning rule for amount 20 to account
    // 4400, so the line has a rule listed beside it.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen_Import (ID, BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, "
                                          "Betrag, Buchungsseite, Steuer, Buchungstext, Festgeschrieben) VALUES "
                                          "(1, 1, 1, '2026-03-05 00:00:00', -1, 1600, 4400, 20, 'E', '3', 'Einzahlung', 0)"));
    dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO LernEintraege (ID, Suchart, Suchtext, Suchbetrag, TSID, Konto, AngelegtVonMNr, Oeffentlich, BereichID) "
                                           "VALUES (5, 5, '', 20, -1, 4400, '50240', -1, -1)"));
    tBuchungsbereich kasse;
    kasse.BereichID = 1;
    kasse.Bereichsart = 1;
    kasse.Konto = 1600;
    TfrmErfassungen seite(status, *dm, dialoge);
    seite.show();
    seite.bereichOeffnen(kasse);
    // Opened by a full administrator the rules are assigned; then the user turns read-only.
    seite.ansichten->setCurrentIndex(1);
    status.NurLesen = true;
    seite.ansichten->setCurrentIndex(0);
    seite.ansichten->setCurrentIndex(1);
    ASSERT_EQ(seite.liste->zeilenAnzahl(), 1);
    const QString keine = QStringLiteral("Sie haben hierfür keine Berechtigung!");
    // A fingerprint of the pool (rows, stop marks and the sum of info kinds) compared at the end
    // to show that nothing changed.
    const QString stand = QStringLiteral("SELECT COUNT(*) || '/' || SUM(StopMarkierung <> 0) || '/' || SUM(COALESCE(BuchungsInfoArt, 0)) FROM Erfassungen_Import");
    const QString vorher = dm->Daten().einzelwert(stand).toString();

    seite.liste->zeileAuswaehlen(0);
    seite.halteMarkierung(true);
    EXPECT_EQ(dialoge.texte().value(dialoge.texte().size() - 1), keine);
    // Cleared between actions so that each check sees only the messages of that action.
    dialoge.leeren();
    seite.loeschen();
    EXPECT_EQ(dialoge.texte().value(0), keine);
    // The refusal comes without any confirmation question asked first.
    EXPECT_TRUE(dialoge.fragen().isEmpty());
    dialoge.leeren();
    seite.importPanel->btAutomatisch->click();
    EXPECT_TRUE(dialoge.texte().contains(keine)) << dialoge.texte().join('|').toStdString();
    dialoge.leeren();
    seite.liste->zeileAuswaehlen(0);
    seite.buchungsinfo->rbManuell->setChecked(true);
    seite.buchungsinfo->edKontoTs->setText(QStringLiteral("4400"));
    seite.buchungsinfo->btSpeichern->click();
    EXPECT_EQ(dialoge.texte().value(0), keine);
    dialoge.leeren();
    // The rule check runs only if the rule is listed; otherwise the test fails explicitly instead
    // of passing over it.
    if (seite.buchungsinfo->lvLerneintraege->topLevelItemCount() > 0) {
        seite.buchungsinfo->rbLerneintraege->setChecked(true);
        seite.buchungsinfo->lvLerneintraege->setCurrentItem(seite.buchungsinfo->lvLerneintraege->topLevelItem(0));
        seite.buchungsinfo->btRegelLoeschen->click();
        EXPECT_EQ(dialoge.texte().value(0), keine);
        EXPECT_TRUE(dialoge.fragen().isEmpty());
    } else {
        ADD_FAILURE() << "the rule for the line is not listed beside the pool";
    }
    dialoge.leeren();
    seite.dateiImportieren();
    EXPECT_EQ(dialoge.texte().value(0), keine);

    EXPECT_EQ(dm->Daten().einzelwert(stand).toString(), vorher);
    // Nothing was posted to Erfassungen, and the single learning rule is still there.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")), 0);
    EXPECT_EQ(dm->Archiv().einzelwert(QStringLiteral("SELECT COUNT(*) FROM LernEintraege")).toInt(), 1);
}

} // namespace kivo::test
