#pragma once
#include "reports/Bericht.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QToolButton;

namespace kivo {

// The report preview a screen embeds: a tool bar with "Schließen",
// "Drucken", zoom 100 %, zoom in and out, first, previous, next and last
// page and "Seite n von m" above the pages. "Schließen" empties the preview
// and says so (the screen shows its input panel again).
class TfrmFastReportNavigator : public QWidget {
    Q_OBJECT
public:
    explicit TfrmFastReportNavigator(QWidget* parent = nullptr);
    ~TfrmFastReportNavigator() override;

    // Shows the report; it replaces the one shown before.
    void zeigen(const Bericht& bericht);
    void leeren();
    int seite() const;
    int seitenzahl() const;
    const Bericht* bericht() const { return m_bericht.get(); }

    QToolButton* btnSchliessen = nullptr;
    QToolButton* btnDrucken = nullptr;
    QToolButton* btnZoom100 = nullptr;
    QToolButton* btnZoomPlus = nullptr;
    QToolButton* btnZoomMinus = nullptr;
    QToolButton* btnErste = nullptr;
    QToolButton* btnZurueck = nullptr;
    QToolButton* btnWeiter = nullptr;
    QToolButton* btnLetzte = nullptr;
    QLabel* laSeite = nullptr;
    QPrintPreviewWidget* vorschau = nullptr;

signals:
    void geschlossen();

private:
    void seiteAnzeigen();
    void drucken();
    void zoomen(double faktor);

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<Bericht> m_bericht;
    double m_zoom = 1.0;
};

} // namespace kivo
