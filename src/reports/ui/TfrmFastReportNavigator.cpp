/*
 * A preview widget with a toolbar around QPrintPreviewWidget. zeigen keeps its own copy of the
 * report and sets up the screen-resolution printer, and the preview's paintRequested draws all
 * pages with Bandrenderer. The paging buttons and the page label go through seite and seitenzahl,
 * which return 0 when no report is held. drucken prints on a separate high-resolution printer
 * chosen in the print dialog. Closing clears the report, hides the widget and emits geschlossen.
 */
#include "reports/ui/TfrmFastReportNavigator.h"
#include "reports/Bandrenderer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

namespace kivo {

namespace {
// Each call appends a flat tool button to the bar, so the order of the calls sets the toolbar
// layout.
QToolButton* knopf(QWidget* eltern, QHBoxLayout* leiste, const QString& text, const QString& tipp)
{
    auto* b = new QToolButton(eltern);
    b->setText(text);
    b->setToolTip(tipp);
    b->setAutoRaise(true);
    leiste->addWidget(b);
    return b;
}
} // namespace

// The preview uses a screen-resolution printer; real printing in drucken uses its own
// high-resolution printer.
TfrmFastReportNavigator::TfrmFastReportNavigator(QWidget* parent) : QWidget(parent), m_printer(std::make_unique<QPrinter>(QPrinter::ScreenResolution))
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    auto* leiste = new QHBoxLayout;
    btnSchliessen = knopf(this, leiste, QStringLiteral("Schließen"), QStringLiteral("Vorschau schließen"));
    btnDrucken = knopf(this, leiste, QStringLiteral("Drucken"), QStringLiteral("Bericht drucken"));
    btnZoom100 = knopf(this, leiste, QStringLiteral("100 %"), QStringLiteral("Originalgröße"));
    btnZoomPlus = knopf(this, leiste, QStringLiteral("+"), QStringLiteral("Vergrößern"));
    btnZoomMinus = knopf(this, leiste, QStringLiteral("−"), QStringLiteral("Verkleinern"));
    btnErste = knopf(this, leiste, QStringLiteral("|◀"), QStringLiteral("Erste Seite"));
    btnZurueck = knopf(this, leiste, QStringLiteral("◀"), QStringLiteral("Vorige Seite"));
    btnWeiter = knopf(this, leiste, QStringLiteral("▶"), QStringLiteral("Nächste Seite"));
    btnLetzte = knopf(this, leiste, QStringLiteral("▶|"), QStringLiteral("Letzte Seite"));
    laSeite = new QLabel(this);
    leiste->addWidget(laSeite);
    leiste->addStretch();
    spalte->addLayout(leiste);
    vorschau = new QPrintPreviewWidget(m_printer.get(), this);
    vorschau->setViewMode(QPrintPreviewWidget::SinglePageView);
    spalte->addWidget(vorschau, 1);

    connect(vorschau, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* drucker) {
        // Without a report the paint request is left unpainted.
        if (!m_bericht)
            return;
        Bandrenderer(*m_bericht).alleSeitenZeichnen(*drucker);
    });
    connect(vorschau, &QPrintPreviewWidget::previewChanged, this, &TfrmFastReportNavigator::seiteAnzeigen);
    connect(btnSchliessen, &QToolButton::clicked, this, [this] {
        leeren();
        hide();
        emit geschlossen();
    });
    connect(btnDrucken, &QToolButton::clicked, this, &TfrmFastReportNavigator::drucken);
    // Zoom buttons pass a factor relative to m_zoom. "100 %" passes 1/m_zoom, so the product is 1.
    // "+" from 1.0 passes 1.1, giving 1.1. "−" acts only above 0.15, so zooming out stops near
    // 0.1.
    connect(btnZoom100, &QToolButton::clicked, this, [this] { zoomen(1.0 / m_zoom); });
    connect(btnZoomPlus, &QToolButton::clicked, this, [this] { zoomen((m_zoom + 0.1) / m_zoom); });
    connect(btnZoomMinus, &QToolButton::clicked, this, [this] {
        if (m_zoom > 0.15)
            zoomen((m_zoom - 0.1) / m_zoom);
    });
    // Pages are numbered from 1; each button refreshes the label itself.
    connect(btnErste, &QToolButton::clicked, this, [this] { vorschau->setCurrentPage(1); seiteAnzeigen(); });
    connect(btnZurueck, &QToolButton::clicked, this, [this] { vorschau->setCurrentPage(qMax(1, seite() - 1)); seiteAnzeigen(); });
    connect(btnWeiter, &QToolButton::clicked, this, [this] { vorschau->setCurrentPage(qMin(seitenzahl(), seite() + 1)); seiteAnzeigen(); });
    connect(btnLetzte, &QToolButton::clicked, this, [this] { vorschau->setCurrentPage(seitenzahl()); seiteAnzeigen(); });
    seiteAnzeigen();
}

TfrmFastReportNavigator::~TfrmFastReportNavigator() = default;

void TfrmFastReportNavigator::zeigen(const Bericht& bericht)
{
    // The report is copied, so the caller's object need not outlive the preview. The page
    // orientation is set before updatePreview repaints.
    m_bericht = std::make_unique<Bericht>(bericht);
    m_printer->setDocName(bericht.kopf.berichtsname);
    Bandrenderer::seiteEinrichten(*m_printer, bericht.vorlage.quer);
    show();
    vorschau->updatePreview();
    vorschau->setCurrentPage(1);
    seiteAnzeigen();
}

void TfrmFastReportNavigator::leeren()
{
    m_bericht.reset();
    vorschau->updatePreview();
    seiteAnzeigen();
}

// Both return 0 without a report, so the label reads "Seite 0 von 0".
int TfrmFastReportNavigator::seite() const { return m_bericht ? vorschau->currentPage() : 0; }
int TfrmFastReportNavigator::seitenzahl() const { return m_bericht ? vorschau->pageCount() : 0; }

void TfrmFastReportNavigator::seiteAnzeigen()
{
    laSeite->setText(QStringLiteral("Seite %1 von %2").arg(seite()).arg(seitenzahl()));
}

void TfrmFastReportNavigator::zoomen(double faktor)
{
    m_zoom *= faktor;
    // CustomZoom is needed so that setZoomFactor takes effect instead of a fit mode.
    vorschau->setZoomMode(QPrintPreviewWidget::CustomZoom);
    vorschau->setZoomFactor(m_zoom);
}

void TfrmFastReportNavigator::drucken()
{
    if (!m_bericht)
        return;
    // Cancelling the print dialog prints nothing; the preview printer stays untouched.
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setDocName(m_bericht->kopf.berichtsname);
    Bandrenderer::seiteEinrichten(drucker, m_bericht->vorlage.quer);
    QPrintDialog dialog(&drucker, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Bandrenderer(*m_bericht).alleSeitenZeichnen(drucker);
}

} // namespace kivo
