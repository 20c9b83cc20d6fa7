// Windows that show their texts in full: the notification's caption and
// address, every line of the connection test.
#include "app/Optionen.h"
#include "app/ui/TformOptionen.h"
#include "transfer/ui/TFormDateiVersand.h"
#include "AppFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>

using namespace kivo;

class AbgeschnitteneTexteTest : public test::AppFixture {
protected:
    // Options are loaded so that both dialogs find them filled in status.
    void SetUp() override
    {
        AppFixture::SetUp();
        oeffnen();
        status.BenutzerName = QStringLiteral("Chefin");
        OptionenLaden(status, *dm);
    }
};

TEST_F(AbgeschnitteneTexteTest, BenachrichtigungZeigtTitelUndAdresse)
{
    const QString adresse = QStringLiteral("buchhaltung.sachbearbeitung@steuerberatung-mustermann-und-partner.de");
    int breite = 0, titelBreite = 0, feldBreite = 0, adressBreite = 0;
    // The single shot runs once the modal dialog's own event loop has started. It measures the
    // dialog and then rejects it, so that the blocking call below returns.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TFormDateiVersand*>(QApplication::activeModalWidget());
        // If no dialog is active, nothing is measured, and titelBreite stays 0 for the assertion
        // below.
        if (!d)
            return;
        QFont fett = d->font();
        // Titles are measured in bold.
        fett.setBold(true);
        breite = d->width();
        titelBreite = QFontMetrics(fett).horizontalAdvance(d->windowTitle());
        feldBreite = d->edEMail->width();
        adressBreite = d->edEMail->fontMetrics().horizontalAdvance(adresse);
        d->reject();
    });
    TFormDateiVersand(status, *dm, dialoge).ExecuteBenachrichtigung(QStringLiteral("Monatsdatei (Benachrichtigung)"), adresse, 3, 2026);
    ASSERT_GT(titelBreite, 0) << "the dialog did not show";
    // The caption beside the title bar's icon and buttons.
    EXPECT_GE(breite, titelBreite + 100);
    // The e-mail field must be wider than the full address in its own font.
    EXPECT_GT(feldBreite, adressBreite);
}

TEST_F(AbgeschnitteneTexteTest, VerbindungstestZeigtAlleZeilen)
{
    status.Endpunkte.FirmenFtpHost = QStringLiteral("127.0.0.1:1");   // nothing listens: the test fails at once
    status.Endpunkte.FirmenFtpBenutzer = QStringLiteral("kanzlei");
    TformOptionen dialog(status, *dm, dialoge);
    // Opens the dialog on the page for online transfer, where the connection test is.
    ASSERT_TRUE(dialog.vorbereiten(TformOptionen::Onlineuebertragung));
    dialog.show();
    dialog.btnVerbindungTesten->click();
    // Processing events lets the failed test write its lines into the log.
    QApplication::processEvents();
    QTreeWidget* log = dialog.lvVerbindungsTestLog;
    ASSERT_GE(log->topLevelItemCount(), 6);
    EXPECT_EQ(log->topLevelItem(log->topLevelItemCount() - 1)->text(0), QStringLiteral("Es sind Fehler beim Testen der Verbindung aufgetreten"));
    const QRect sichtbar = log->viewport()->rect();
    // Every row of the log must lie wholly inside the visible area.
    for (int i = 0; i < log->topLevelItemCount(); ++i)
        EXPECT_TRUE(sichtbar.contains(log->visualItemRect(log->topLevelItem(i)))) << "Zeile " << i << ": " << log->topLevelItem(i)->text(0).toStdString();
    EXPECT_FALSE(log->verticalScrollBar()->isVisible());
    // With the log shown the dialog still fits 1366 x 768 with frame and task bar.
    EXPECT_LE(dialog.minimumSizeHint().height(), 768 - 72);
    EXPECT_LE(dialog.height(), 768 - 72);
}
