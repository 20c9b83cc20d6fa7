// The closing page names itself, and its success notice comes in a window
// titled "Monatsabschluss", not in an anonymous information box.
#include "common/ui/MessageBoxDialoge.h"
#include "transfer/AbschlussFixture.h"
#include "transfer/ui/TfrmDatenaustausch.h"
#include "transfer/ui/TformMonatsabschlussFrage.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace kivo;

// Uses the fixture as it is; both tests build their own frame or message window.
class AbschlussSeiteTest : public test::AbschlussFixture {};

TEST_F(AbschlussSeiteTest, UeberschriftUndErfolgsfenster)
{
    // The frame is sized and shown so that the label's visibility and geometry below mean
    // something.
    TfrmDatenaustausch frame(status, *dm, dialoge);
    frame.resize(900, 600);
    frame.show();
    frame.AbschluesseEintragen();
    auto* ueberschrift = frame.findChild<QLabel*>(QStringLiteral("laUeberschrift"));
    ASSERT_NE(ueberschrift, nullptr);
    EXPECT_EQ(ueberschrift->text(), QStringLiteral("Monatsabschluss"));
    EXPECT_TRUE(ueberschrift->isVisible());
    // The heading lies above the list of closings.
    EXPECT_LT(ueberschrift->geometry().top(), frame.lvAbschlussListe->geometry().top());

    // The scripted answer covers the transfer question; the closing's own modal window is clicked
    // by the timer below.
    dialoge.antworten({Antwort::Nein});   // "jetzt online übertragen?"
    // A zero timer fires once the next event loop runs, here inside the modal question window that
    // the trigger opens; if no such window is active it does nothing.
    QTimer::singleShot(0, [] {
        if (auto* frage = qobject_cast<TformMonatsabschlussFrage*>(QApplication::activeModalWidget()))
            frage->btnJa->click();
    });
    frame.acMonatAbschliessen->trigger();
    ASSERT_EQ(frame.lvAbschlussListe->topLevelItemCount(), 1) << dialoge.texte().join(QLatin1Char('|')).toStdString();
    bool gefunden = false;
    // Scans every recorded message so that title and kind are checked on the success notice
    // itself.
    for (const auto& m : dialoge.meldungen())
        if (m.text == QStringLiteral("Der Monatsabschluss wurde erfolgreich durchgeführt!")) {
            gefunden = true;
            EXPECT_EQ(m.titel, QStringLiteral("Monatsabschluss"));
            EXPECT_EQ(m.art, MeldungsArt::Information);
        }
    EXPECT_TRUE(gefunden);
}

// The program's message window carries the title it is given.
TEST_F(AbschlussSeiteTest, MeldungsfensterMitTitel)
{
    QString titel, text;
    // The same zero-timer trick for a real QMessageBox; accept closes it so that meldungsFenster
    // returns.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            titel = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    MessageBoxDialoge().meldungsFenster(QStringLiteral("Monatsabschluss"), QStringLiteral("Der Monatsabschluss wurde erfolgreich durchgeführt!"));
    EXPECT_EQ(titel, QStringLiteral("Monatsabschluss"));
    EXPECT_EQ(text, QStringLiteral("Der Monatsabschluss wurde erfolgreich durchgeführt!"));
}
