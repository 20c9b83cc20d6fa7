// The payment-run screens: a supplier run from the frame with edited
// discounts, the collector in the overview with its bank collector list as
// PDF, the SEPA assistant with its protocol.
#include "booking/ZahlungslaufSpeicher.h"
#include "payments/ZahllaufFixture.h"
#include "payments/ui/TformSepaUmstellung.h"
#include "payments/ui/TfrmZVAusdrucke.h"
#include "payments/ui/TfrmZahlungsverkehrNeu.h"
#include "reports/Listenberichte.h"
#include "reports/PdfAusgabe.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace kivo::test {
namespace {

class ZahllaufFensterTest : public ZahllaufFixture {};

TEST_F(ZahllaufFensterTest, LieferantenlaufImFensterBisZumBankensammler)
{
    rechnung(94000, QStringLiteral("R1"), {1000_eur});
    rechnung(94000, QStringLiteral("R2"), {200_eur});
    TfrmZahlungsverkehrNeu frame(status, *dm, dialoge);
    // Swaps in a sicherung callback that ignores the path it is given, so starting the run below
    // performs no real step there.
    frame.ablauf.sicherung = [](const QString&) {};
    frame.OffenePostenEintragen(ZVLaufArt::Lieferanten);
    EXPECT_EQ(frame.laUeberschrift->text(), QStringLiteral("OP-Liste (Lieferantenüberweisungen)"));
    ASSERT_EQ(frame.twBanken->topLevelItemCount(), 1);
    // With a single bank listed, OffenePostenEintragen selects it without any user choice.
    EXPECT_TRUE(frame.twBanken->topLevelItem(0)->isSelected());   // the only bank is chosen
    // Both open invoices are listed and marked, so the pay amount starts at 1000 + 200 = 1.200,00.
    ASSERT_EQ(frame.twPosten->topLevelItemCount(), 2);
    EXPECT_EQ(frame.laMarkiert->text(), QStringLiteral("markierte OP: 2"));
    EXPECT_EQ(frame.laBetrag->text(), QStringLiteral("Zahlbetrag: 1.200,00"));
    EXPECT_EQ(frame.twBanken->topLevelItem(0)->text(7), QStringLiteral("3.800,00"));

    // A rate of more than 100 percent is refused: zelleSetzen returns false and the last dialog
    // text names the error.
    EXPECT_FALSE(frame.zelleSetzen(0, TfrmZahlungsverkehrNeu::SkontoProzent, QStringLiteral("100,5")));
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Ungültiger Skontosatz!"));
    // With 3 % on R1's 1000, the discount is 30,00 and the open amount drops to 1000 − 30 =
    // 970,00.
    ASSERT_TRUE(frame.zelleSetzen(0, TfrmZahlungsverkehrNeu::SkontoProzent, QStringLiteral("3")));
    EXPECT_EQ(frame.twPosten->topLevelItem(0)->text(TfrmZahlungsverkehrNeu::Skonto), QStringLiteral("30,00"));
    EXPECT_EQ(frame.twPosten->topLevelItem(0)->text(TfrmZahlungsverkehrNeu::Offen), QStringLiteral("970,00"));
    // Unchecking survives "markieren": the user's decision stands.
    frame.markieren(1, false);
    // After R2 is unchecked, the proposal marks only R1, so the pay amount becomes 970,00.
    frame.ZahlungenVorschlagen();
    EXPECT_EQ(frame.laBetrag->text(), QStringLiteral("Zahlbetrag: 970,00"));

    // Queues a "Ja" for the confirmation that ZahlungStarten asks before it runs.
    dialoge.antworten({Antwort::Ja});
    // If the run fails, every dialog text shown so far is printed to explain why.
    ASSERT_TRUE(frame.ZahlungStarten()) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(frame.twPosten->topLevelItemCount(), 1);   // R2 is still open
    // The run writes its SEPA file into the fixture's ordner.
    EXPECT_TRUE(QFile::exists(ordner + QStringLiteral("/sepa.xml")));

    TfrmZVAusdrucke uebersicht(status, *dm, dialoge);
    uebersicht.UeberweisungenEintragen(true);
    ASSERT_EQ(uebersicht.twSammler->topLevelItemCount(), 1);
    // The collector and its one transfer line both carry the discounted 970,00, not R1's gross
    // 1000.
    EXPECT_EQ(uebersicht.twSammler->topLevelItem(0)->text(5), QStringLiteral("970,00"));
    ASSERT_EQ(uebersicht.twZeilen->topLevelItemCount(), 1);
    EXPECT_EQ(uebersicht.twZeilen->topLevelItem(0)->text(8), QStringLiteral("970,00"));
    EXPECT_FALSE(uebersicht.btnDateienZuschicken->isVisibleTo(&uebersicht));

    // The report for the collector picked in the overview is rendered as a PDF, and the file's
    // first four bytes are checked against the PDF signature.
    const auto bericht = BankensammlerBericht(status, *dm, uebersicht.gewaehlterSammler());
    ASSERT_TRUE(bericht.has_value());
    const QString pdf = pfad(QStringLiteral("sammler.pdf"));
    QString fehler;
    ASSERT_TRUE(BerichtAlsPdf(*bericht, pdf, fehler)) << fehler.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(4) == "%PDF");
}

TEST_F(ZahllaufFensterTest, SepaAssistentMitProtokoll)
{
    // Resets the flag so the assistant has a switch-over to perform and can set the flag again at
    // the end.
    status.Optionen.SEPAInfo.Umgestellt = false;
    TformSepaUmstellung form(status, *dm, dialoge);
    // Start stays disabled until a mandate-reference choice is made in cbMandatsreferenz.
    EXPECT_FALSE(form.btnStarten->isEnabled());
    form.cbMandatsreferenz->setCurrentIndex(0);
    EXPECT_TRUE(form.btnStarten->isEnabled());
    int umgestellt = -1;
    // startenClick blocks while its modal TformSepaInfo is open. This timer, parented to the form,
    // polls every 20 ms inside that modal loop, reads the switched count and clicks close, so
    // startenClick can return.
    auto* timer = new QTimer(&form);
    QObject::connect(timer, &QTimer::timeout, [&] {
        if (auto* info = qobject_cast<TformSepaInfo*>(QApplication::activeModalWidget())) {
            timer->stop();
            umgestellt = info->twUmgestellt->topLevelItemCount();
            info->btnSchliessen->click();
        }
    });
    timer->start(20);
    ASSERT_TRUE(form.startenClick());
    EXPECT_EQ(umgestellt, 2);   // supplier and customer with an IBAN
    EXPECT_TRUE(status.Optionen.SEPAInfo.Umgestellt);
}

} // namespace
} // namespace kivo::test
