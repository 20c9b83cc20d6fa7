/*
 * Shows a report in a modal dialog sized to the primary screen's available area minus 200 by 100
 * pixels, with a preview navigator as its only content. Closing the navigator accepts the dialog,
 * and the function returns once the dialog closes.
 */
#include "reports/ui/Berichtsvorschau.h"
#include "reports/ui/TfrmFastReportNavigator.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace kivo {

void BerichtsvorschauZeigen(const Bericht& bericht, QWidget* eltern)
{
    // The dialog lives on the stack; the layout and the navigator are its children and go with it
    // after exec returns.
    QDialog fenster(eltern);
    fenster.setWindowTitle(bericht.kopf.berichtsname);
    const QRect flaeche = QGuiApplication::primaryScreen()->availableGeometry();
    fenster.resize(flaeche.width() - 200, flaeche.height() - 100);
    auto* l = new QVBoxLayout(&fenster);
    auto* navigator = new TfrmFastReportNavigator(&fenster);
    l->addWidget(navigator);
    QObject::connect(navigator, &TfrmFastReportNavigator::geschlossen, &fenster, &QDialog::accept);
    navigator->zeigen(bericht);
    fenster.exec();
}

} // namespace kivo
