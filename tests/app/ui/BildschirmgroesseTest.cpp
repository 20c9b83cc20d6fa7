// Every page of the main window and every dialog its commands open fit a
// screen of 1366 x 768 with the window frame and a task bar around them.
#include "app/ui/TformHauptForm.h"
#include "booking/ui/TfrmErfassungen.h"
#include "AppFixture.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace kivo;

namespace {

// 1366 x 768 less the window frame (borders, title bar) and a task bar.
const QSize kPlatz(1366 - 16, 768 - 72);

} // namespace

class BildschirmgroesseTest : public test::AppFixture {};

TEST_F(BildschirmgroesseTest, SeitenUndDialogePassen)
{
    oeffnen();
    dm->Daten().ausfuehren(QStringLiteral(
        "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (1, 1600, 1, 'Kasse', -1, -1)"));
    TformHauptForm form(status, *dm, dialoge, {});
    form.show();
    form.FormShow();
    status.Optionen.DatenImportAktiv = true;
    status.Optionen.WiederkErfassungenAktiv = true;
    form.OptionenUebernehmen(true);

    QString dialog;
    QSize dialogGroesse;
    auto* timer = new QTimer(&form);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialog = QString::fromLatin1(modal->metaObject()->className());
            dialogGroesse = modal->minimumSizeHint().expandedTo(modal->minimumSize());
            modal->close();
        }
    });
    timer->start();
    auto passt = [](const QSize& s) { return s.width() <= kPlatz.width() && s.height() <= kPlatz.height(); };

    // The booking area, its pool and its recurring view.
    emit form.lbErfassen->itemClicked(form.lbErfassen->item(0));
    EXPECT_TRUE(passt(form.minimumSizeHint())) << "Erfassungen " << form.minimumSizeHint().width() << "x" << form.minimumSizeHint().height();
    form.frmErfassungen->ansichten->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(passt(form.minimumSizeHint())) << "Import-Pool " << form.minimumSizeHint().width() << "x" << form.minimumSizeHint().height();

    for (const QString& name : form.aktionsNamen()) {
        QAction* a = form.aktion(name);
        if (!a->isVisible() || !a->isEnabled() || name.startsWith(QLatin1String("acMail")) || name == QLatin1String("acProgrammende")
            || name == QLatin1String("acBenutzerWechseln") || name == QLatin1String("acHilfe") || name == QLatin1String("acFernwartung")
            || name == QLatin1String("acDatenverzeichnisOeffnen") || name == QLatin1String("acDatensicherungQuick")
            || name.startsWith(QLatin1String("acErfassung")) || name.startsWith(QLatin1String("acTextschluesselAnlegen")))
            continue;
        dialog.clear();
        a->trigger();
        QApplication::processEvents();
        if (!dialog.isEmpty())
            EXPECT_TRUE(passt(dialogGroesse)) << name.toStdString() << " " << dialog.toStdString() << " " << dialogGroesse.width() << "x"
                                              << dialogGroesse.height();
        const QSize s = form.minimumSizeHint();
        EXPECT_TRUE(passt(s)) << name.toStdString() << " " << s.width() << "x" << s.height();
    }
    timer->stop();
}

// Every button of every ribbon tab is shown at 1366 pixels: no toolbar hides
// commands behind its extension arrow.
TEST_F(BildschirmgroesseTest, RibbonZeigtJedenBefehl)
{
    oeffnen();
    status.Optionen.WiederkErfassungenAktiv = true;
    TformHauptForm form(status, *dm, dialoge, {});
    form.resize(kPlatz);
    form.show();
    form.FormShow();
    form.OptionenUebernehmen(true);
    for (int tab = 0; tab < form.ribbon->count(); ++tab) {
        form.ribbon->setTabVisible(tab, true);
        form.ribbon->setCurrentIndex(tab);
        QApplication::processEvents();
        for (auto* tb : form.ribbonSeiten->currentWidget()->findChildren<QToolBar*>()) {
            if (!tb->isVisible())
                continue;
            // A bar too narrow for its actions hides the last ones behind its arrow.
            for (QAction* a : tb->actions())
                if (a->isVisible() && tb->widgetForAction(a))
                    EXPECT_TRUE(tb->widgetForAction(a)->isVisible())
                        << form.ribbon->tabText(tab).toStdString() << " / " << tb->objectName().toStdString() << " / " << a->text().toStdString();
        }
    }
}
