#pragma once
#include "reports/Bericht.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>

#include <array>
#include <optional>

class QPainter;
class QPagedPaintDevice;

namespace kivo {

// Lays a report out on A4 pages (10 mm margins, portrait or landscape as the
// template says) and draws one page at a time: title band on page 1, page
// header lines and column header on every page, the opening rows on page 1,
// the data band, the summary after the last row, and the page footer with
// "Seite x von y", print date, user and company lines. Every row is one
// line high, so the page breaks are known before anything is drawn; only
// the first row of each page is kept.
class Bandrenderer {
public:
    explicit Bandrenderer(const Bericht& bericht);

    int seitenzahl() const { return int(m_seitenAnfang.size()); }
    // Draws page seite (0-based) at the device's top-left corner.
    void seiteZeichnen(QPainter& p, int seite) const;
    // Sets the device to A4 without margins in the template's orientation and draws every page.
    void alleSeitenZeichnen(QPagedPaintDevice& geraet) const;
    // Page size and orientation a device must have before painting begins.
    static void seiteEinrichten(QPagedPaintDevice& geraet, bool quer);

private:
    const Berichtszeile& element(int i) const;
    int elementAnzahl() const;
    double hoehe(const Berichtszeile& z) const;
    void umbrechen();
    double kopfHoehe(int seite) const;
    void zeileZeichnen(QPainter& p, const Berichtszeile& z, double y) const;
    void kopfZeichnen(QPainter& p, int seite, double& y) const;
    void fussZeichnen(QPainter& p, int seite) const;

    const Bericht& m_b;
    QList<Berichtszeile> m_keineDaten;
    QList<double> m_spaltenX;      // left edge of every column, mm from the margin, plus the end
    QList<int> m_seitenAnfang;     // first element of every page
    double m_breite = 190;         // printable width in mm
    double m_hoehe = 277;          // printable height in mm
    mutable double m_mm = 1;       // device units per millimetre while drawing
    // Metrics of the row fonts (plain, bold, italic, both) on the device being drawn, made once per page.
    mutable std::array<std::optional<QFontMetricsF>, 4> m_metriken;
};

} // namespace kivo
