// The program's own texts as the user reads them: labels, questions, report
// lines. Misspellings that once slipped in stay out.
#include "app/ui/TformOptionen.h"
#include "backup/Datensicherung.h"
#include "payments/ZahllaufPruefung.h"
#include "payments/ui/TformSepaUmstellung.h"
#include "reports/Auswertungen.h"
#include "transfer/Monatsdatei.h"
#include "transfer/ui/TFormDateiVersand.h"
#include "AppFixture.h"

#include <QAbstractButton>
#include <QLabel>

using namespace kivo;

namespace {

// The texts of a window's labels and buttons.
QStringList beschriftungen(const QWidget& fenster)
{
    QStringList texte;
    for (const auto* l : fenster.findChildren<QLabel*>())
        texte << l->text();
    for (const auto* b : fenster.findChildren<QAbstractButton*>())
        texte << b->text();
    return texte;
}

} // namespace

class RechtschreibungTest : public test::AppFixture {};

TEST_F(RechtschreibungTest, TexteDesProgramms)
{
    oeffnen();
    dm->ADOConnection_LogVerbinden();
    QStringList gezeigt;
    gezeigt << beschriftungen(TformOptionen(status, *dm, dialoge));
    gezeigt << beschriftungen(TFormDateiVersand(status, *dm, dialoge));
    gezeigt << beschriftungen(TformSepaInfo(status, *dm, true));
    gezeigt << StatistikBericht(status, *dm, ListenSicht{}, {}, QDate(2026, 1, 1), QDate(2026, 1, 31), 0, 0).kopf.zusatzzeilen;

    // The questions before overwriting a backup or a copied month file (answered "Nein").
    const QString vorhanden = schreiben(QStringLiteral("vorhanden.dasi"), "x");
    dialoge.setzeErsatzAntwort(Antwort::Nein);
    EXPECT_FALSE(SicherungErstellen(status, *dm, dialoge, vorhanden, false, true));
    EXPECT_FALSE(MonatsdateiKopieren(dialoge, vorhanden, schreiben(QStringLiteral("kopie.mdaten"), "y")));
    // The question before a payment run of an installation not yet on SEPA.
    status.Firma.Firmenname = QStringLiteral("Laden");
    status.Optionen.SEPAInfo.Umgestellt = false;
    const ZVBank bank;
    ZVLauf lauf;
    ZahlungsLaufPruefen(status, *dm, dialoge, ZVLaufArt::Lieferanten, &bank, QDate(2026, 1, 5), {}, false, lauf, QDate(2026, 1, 5));
    gezeigt << dialoge.fragen() << dialoge.texte();

    const QList<QPair<QString, QString>> faelle{
        {QStringLiteral("ist bereit vorhanden"), QStringLiteral("ist bereits vorhanden!")},
        {QStringLiteral("erstzen"), QStringLiteral("Möchten Sie diese ersetzen?")},
        {QStringLiteral("Zuisatztext:"), QStringLiteral("Zusatztext:")},
        {QStringLiteral("Zahlungsatei"), QStringLiteral("bei Erstellung der Zahlungsdatei drucken")},
        {QStringLiteral("kann es sein das ihre"), QStringLiteral("kann es sein, dass Ihre Zahlungsdateien (DTAUS) von Ihrer Bank")},
        {QStringLiteral("Etragslage"), QStringLiteral("zu Ihrer Umsatz-, Kosten- und Ertragslage")},
        // The SEPA protocol's command is on the tab "Start".
        {QStringLiteral("„Sonstiges“"), QStringLiteral("auf der Registerkarte „Start“")},
    };
    const QString alles = gezeigt.join(QLatin1Char('\n'));
    for (const auto& [falsch, richtig] : faelle) {
        EXPECT_FALSE(alles.contains(falsch, Qt::CaseInsensitive)) << falsch.toStdString();
        EXPECT_TRUE(alles.contains(richtig)) << richtig.toStdString();
    }
}
