/*
 * Drives the account-sheet window the way a user does. It stores 120 booked entries on account
 * 1600, opens the window, types the account and clicks the preview button. It then pages through
 * the navigator and closes it, and finally tries a text key that does not exist. The window is
 * shown before oeffnen() because Qt reports a child as visible only while its parent is shown. The
 * visibility checks on the navigator and the input panel depend on that.
 */
#include "booking/ErfassungenSpeicher.h"
#include "reports/ui/TfrmFastReportNavigator.h"
#include "reports/ui/TfrmKontoblatt.h"
#include "reports/ui/Zeitraumauswahl.h"
#include "BuchungsFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace kivo;

class KontoblattAnsichtTest : public test::BuchungsFixture {};

// The account sheet as a user meets it: account typed, "Druckansicht",
// the preview instead of the input panel, page forward, "Schließen" brings
// the input back.
TEST_F(KontoblattAnsichtTest, DruckansichtBlaetternUndSchliessen)
{
    ErfassungenSpeicher speicher(dm->Daten());
    // 120 rows give enough lines for the two or more preview pages asserted below. The expression
    // 1 + i % 28 puts them on days 1 to 28 of March 2026.
    for (int i = 1; i <= 120; ++i) {
        ErfassungsZeile z;
        z.BuchungsID = i;
        z.BuchungsBereich = 1;
        z.Belegdatum = QDate(2026, 3, 1 + i % 28);
        z.Konto = 1600;
        z.GKonto = 8400;
        z.Betrag = Cent(1000);
        z.Buchungsseite = QStringLiteral("E");
        z.Buchungstext = QStringLiteral("Verkauf");
        speicher.einfuegen(ErfassungenSpeicher::kGebucht, z);
    }
    status.Firma.ErfassungsBeginn = QDate(2026, 1, 1);
    TfrmKontoblatt blatt(status, *dm, dialoge);
    blatt.resize(900, 700);
    blatt.show();
    blatt.oeffnen();
    // The preset period covers the whole of March 2026, where all stored entries lie.
    EXPECT_EQ(blatt.zeitraum->edVon->date(), QDate(2026, 3, 1));
    EXPECT_EQ(blatt.zeitraum->edBis->date(), QDate(2026, 3, 31));
    blatt.cbKontoTS->setEditText(QStringLiteral("1600"));
    blatt.btnDruckansicht->click();
    // If the preview fails to appear, the texts of all dialogs shown so far are streamed with the
    // failure.
    ASSERT_TRUE(blatt.navigator->isVisible()) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(blatt.pnEingabe->isVisible());
    EXPECT_FALSE(blatt.cbKontoTS->isEnabled());
    const int seiten = blatt.navigator->seitenzahl();
    ASSERT_GE(seiten, 2);
    // The page label is built as "Seite n von total", with the total taken from seitenzahl().
    EXPECT_EQ(blatt.navigator->laSeite->text(), QStringLiteral("Seite 1 von %1").arg(seiten));
    blatt.navigator->btnWeiter->click();
    EXPECT_EQ(blatt.navigator->laSeite->text(), QStringLiteral("Seite 2 von %1").arg(seiten));
    blatt.navigator->btnLetzte->click();
    EXPECT_EQ(blatt.navigator->seite(), seiten);
    blatt.navigator->btnSchliessen->click();
    EXPECT_FALSE(blatt.navigator->isVisible());
    EXPECT_TRUE(blatt.pnEingabe->isVisible());
    EXPECT_TRUE(blatt.cbKontoTS->isEnabled());

    // A text key that does not exist leaves the input panel as it was.
    blatt.cbKontoTS->setEditText(QStringLiteral("NIEMAND"));
    blatt.btnDruckansicht->click();
    EXPECT_TRUE(blatt.pnEingabe->isVisible());
    // The refusal shows up as the last message recorded by the scripted dialogs, quoting the key
    // as typed.
    EXPECT_EQ(dialoge.meldungen().last().text, QStringLiteral("Der Textschlüssel \"NIEMAND\" wurde nicht gefunden!"));
}
