/*
 * Lays a report out on A4 pages in millimetres and paints it with QPainter. The constructor asks
 * spaltenBreiten for column widths and turns them into cumulative edges. It then calls umbrechen,
 * which walks the element sequence (opening rows, then the data rows or a "keine Daten"
 * placeholder, then the summary rows) and records the first element of every page. Drawing a page
 * replays only that range: seiteZeichnen sets the device scale, then draws the header, the rows at
 * their fixed heights and the footer. Page breaks and drawing share hoehe, and kopfHoehe mirrors
 * kopfZeichnen, so those pairs have to change together.
 */
#include "reports/Bandrenderer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace kivo {

namespace {

constexpr double kRand = 10.0;          // mm on every side
constexpr double kZeile = 4.2;          // data row
constexpr double kBandzeile = 5.0;      // group header, summary, column header
// Height of a pair row, which draws a label and a value side by side.
constexpr double kPaar = 4.6;
constexpr double kTitel = 9.0;          // report name in 20 pt
constexpr double kZusatz = 3.6;         // additional lines in 8 pt
constexpr double kFuss = 13.0;          // three footer lines

QFont schrift(double punkte, bool fett = false, bool kursiv = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(punkte);
    f.setBold(fett);
    f.setItalic(kursiv);
    // Latin text needs no shaping; without it no ligatures ("ff", "fl") end up in a
    // PDF, so "Kaffee" or "offen" can be found and copied from it.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// Width of a text in millimetres in the row font, measured at printer resolution.
class Textbreite {
public:
    Textbreite()
    {
        // 600 dpi as dots per metre (600 / 0.0254, about 23622), so text is measured as on a
        // printer and the result does not depend on the screen.
        m_geraet.setDotsPerMeterX(qRound(kDpi / 0.0254));
        m_geraet.setDotsPerMeterY(qRound(kDpi / 0.0254));
        // The metrics are built only after the resolution is set, which is why they are held in
        // optionals instead of the member initialisers.
        m_normal.emplace(schrift(8), &m_geraet);
        m_fett.emplace(schrift(8, true), &m_geraet);
        m_kopf.emplace(schrift(7, true), &m_geraet);
    }
    double mm(const QString& text, bool fett) const
    {
        // Device pixels back to millimetres: at 600 dpi, 1200 pixels are 2 inches, or 50.8 mm.
        return (fett ? *m_fett : *m_normal).horizontalAdvance(text) * 25.4 / kDpi;
    }
    // The column header's font.
    double kopfMm(const QString& text) const { return m_kopf->horizontalAdvance(text) * 25.4 / kDpi; }

private:
    static constexpr double kDpi = 600;
    QImage m_geraet{1, 1, QImage::Format_Mono};
    std::optional<QFontMetricsF> m_normal, m_fett, m_kopf;
};

// Column edges for the printable width. Every column gets what its widest cell
// needs when the page has room, and the rest in the template's proportions.
// When it has not, amounts, dates and keys (right-aligned or centred columns)
// still get their full width, so a printed amount is never cut; the text
// columns share what is left, each at most what it needs.
QList<double> spaltenBreiten(const Bericht& b, double breite)
{
    const auto& spalten = b.vorlage.spalten;
    const int n = int(spalten.size());
    QList<double> vorlage(n), noetig(n, 0.0), ergebnis(n, 0.0);
    double vorlageSumme = 0;
    for (int i = 0; i < n; ++i)
        vorlageSumme += vorlage[i] = spalten[i].breiteMm;
    // A template with no positive total width gives all-zero widths; this also keeps vorlageSumme
    // from being a divisor below.
    if (vorlageSumme <= 0)
        return ergebnis;
    constexpr double kAbstand = 1.6;   // inner margin of a cell, both sides
    const Textbreite messen;
    auto erfassen = [&](const QList<Berichtszeile>& zeilen) {
        for (const auto& z : zeilen) {
            // Pair rows, group headers and single-cell rows are drawn across the full width rather
            // than in columns, so they must not widen any column; blank rows are skipped as well.
            if (z.art == Zeilenart::Paar || z.art == Zeilenart::Gruppenkopf || z.art == Zeilenart::Leer || z.zellen.size() < 2)
                continue;
            // Everything except data rows is measured bold, matching the bold group footers and
            // sums in zeileZeichnen.
            const bool fett = z.art != Zeilenart::Daten;
            for (int i = 0; i < z.zellen.size() && i < n; ++i)
                if (!z.zellen[i].text.isEmpty())
                    noetig[i] = std::max(noetig[i], messen.mm(z.zellen[i].text, fett) + kAbstand + 0.3);
        }
    };
    // The column header counts like a cell: a heading is not cut where the page has room.
    if (b.spaltenkopf)
        for (int i = 0; i < n; ++i)
            noetig[i] = messen.kopfMm(spalten[i].titel) + kAbstand + 0.3;
    erfassen(b.anfang);
    erfassen(b.zeilen);
    erfassen(b.summe);
    double noetigSumme = 0;
    for (double w : noetig)
        noetigSumme += w;
    // Everything fits, so the spare width is shared in template proportions. For example, with
    // template widths 20 and 60, needed widths 40 and 110 and a width of 190, the spare 40 mm
    // split 10/30 gives 50 and 140.
    if (noetigSumme <= breite) {
        for (int i = 0; i < n; ++i)
            ergebnis[i] = noetig[i] + (breite - noetigSumme) * vorlage[i] / vorlageSumme;
        return ergebnis;
    }
    // Not everything fits: right-aligned and centred columns take their full need first, and only
    // left-aligned columns are left to share the remainder.
    double rest = breite;
    QList<int> texte;
    for (int i = 0; i < n; ++i) {
        if (spalten[i].ausrichtung == Ausrichtung::Links) {
            texte << i;
        } else {
            ergebnis[i] = noetig[i];
            rest -= noetig[i];
        }
    }
    // If the fixed columns alone exhaust the page, or there is no text column, the whole layout
    // falls back to plain template proportions.
    if (rest <= 0 || texte.isEmpty()) {
        // Not even the figures fit: the template's proportions, as drawn before.
        for (int i = 0; i < n; ++i)
            ergebnis[i] = vorlage[i] * breite / vorlageSumme;
        return ergebnis;
    }
    // Text columns that need less than their share take only that; the others share the rest.
    while (!texte.isEmpty()) {
        double anteilSumme = 0;
        for (int i : texte)
            anteilSumme += vorlage[i];
        bool verteilt = false;
        for (int k = 0; k < texte.size(); ++k) {
            const int i = texte[k];
            // When every remaining template width is zero, the rest is split evenly.
            const double anteil = anteilSumme > 0 ? rest * vorlage[i] / anteilSumme : rest / texte.size();
            if (noetig[i] <= anteil) {
                ergebnis[i] = noetig[i];
                rest -= noetig[i];
                texte.removeAt(k);
                verteilt = true;
                // The loop starts over after each removal. A removed column took no more than its
                // share, so the shares of the remaining columns can only grow.
                break;
            }
        }
        if (!verteilt) {
            for (int i : texte)
                ergebnis[i] = anteilSumme > 0 ? rest * vorlage[i] / anteilSumme : rest / texte.size();
            break;
        }
    }
    return ergebnis;
}

Qt::Alignment ausrichtung(Ausrichtung a)
{
    switch (a) {
    case Ausrichtung::Rechts: return Qt::AlignRight | Qt::AlignVCenter;
    case Ausrichtung::Mitte: return Qt::AlignHCenter | Qt::AlignVCenter;
    // Links and any other value align left.
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

Bandrenderer::Bandrenderer(const Bericht& bericht) : m_b(bericht)
{
    // A4 is 210 × 297 mm; 10 mm on each side leaves 190 × 277 in portrait and 277 × 190 in
    // landscape.
    m_breite = (bericht.vorlage.quer ? 297.0 : 210.0) - 2 * kRand;
    m_hoehe = (bericht.vorlage.quer ? 210.0 : 297.0) - 2 * kRand;
    double x = 0;
    // m_spaltenX holds n+1 edges, starting at 0; column i lies between entries i and i+1.
    m_spaltenX << 0;
    for (double w : spaltenBreiten(bericht, m_breite)) {
        x += w;
        m_spaltenX << x;
    }
    // The placeholder gives an empty report one data row, so it still has at least one page with a
    // visible line.
    if (bericht.zeilen.isEmpty()) {
        Berichtszeile leer = Berichtszeile::daten({QStringLiteral("keine Daten")});
        m_keineDaten << leer;
    }
    // Runs last because it needs m_hoehe and the placeholder set above.
    umbrechen();
}

int Bandrenderer::elementAnzahl() const
{
    // Counts the placeholder as one row, matching the substitution in element.
    const int zeilen = m_b.zeilen.isEmpty() ? 1 : int(m_b.zeilen.size());
    return int(m_b.anfang.size()) + zeilen + int(m_b.summe.size());
}

const Berichtszeile& Bandrenderer::element(int i) const
{
    if (i < m_b.anfang.size())
        return m_b.anfang[i];
    i -= int(m_b.anfang.size());
    const QList<Berichtszeile>& zeilen = m_b.zeilen.isEmpty() ? m_keineDaten : m_b.zeilen;
    if (i < zeilen.size())
        return zeilen[i];
    // Indices past the opening and data rows fall into the summary; callers keep i below
    // elementAnzahl.
    return m_b.summe[i - zeilen.size()];
}

double Bandrenderer::hoehe(const Berichtszeile& z) const
{
    switch (z.art) {
    case Zeilenart::Gruppenkopf:
    case Zeilenart::Gruppenfuss:
    case Zeilenart::Summe: return kBandzeile;
    case Zeilenart::Paar: return kPaar;
    default: return kZeile;
    }
}

// Must add the same amounts that kopfZeichnen advances y by, or rows would collide with the
// footer. Page 0 with two additional lines, no page header and a column header needs 9 + 7.2 + 2 +
// 6 = 24.2 mm; later pages need only 6 mm.
double Bandrenderer::kopfHoehe(int seite) const
{
    double h = 0;
    if (seite == 0)
        h += kTitel + kZusatz * m_b.kopf.zusatzzeilen.size() + 2;
    h += kZusatz * m_b.kopf.seitenkopf.size() + (m_b.kopf.seitenkopf.isEmpty() ? 0 : 1);
    if (m_b.spaltenkopf)
        h += kBandzeile + 1;
    return h;
}

void Bandrenderer::umbrechen()
{
    m_seitenAnfang = {0};
    const int n = elementAnzahl();
    // Room for rows on page 1: printable height minus the footer and the first-page header.
    double platz = m_hoehe - kFuss - kopfHoehe(0);
    for (int i = 0; i < n; ++i) {
        const Berichtszeile& z = element(i);
        double noetig = hoehe(z);
        // A row marked zusammenhalten needs room for itself and its successor, so it does not end
        // up as the last row of a page without that successor.
        if (z.zusammenhalten && i + 1 < n)
            noetig += hoehe(element(i + 1));
        const bool seitenanfang = m_seitenAnfang.last() == i;
        // The first element of a page is never moved on, so a row taller than the free space still
        // gets placed, no page is ever empty, and neueSeite on a page's first row has no effect.
        if (!seitenanfang && (noetig > platz || z.neueSeite)) {
            m_seitenAnfang << i;
            platz = m_hoehe - kFuss - kopfHoehe(int(m_seitenAnfang.size()) - 1);
        }
        // Only the row's own height is used up; the successor's height was only needed for the
        // check above.
        platz -= hoehe(z);
    }
}

void Bandrenderer::seiteEinrichten(QPagedPaintDevice& geraet, bool quer)
{
    QPageLayout layout(QPageSize(QPageSize::A4), quer ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
    // Full-page mode puts the painter origin at the paper corner; the 10 mm margins are applied by
    // the drawing code through kRand.
    layout.setMode(QPageLayout::FullPageMode);
    geraet.setPageLayout(layout);
}

void Bandrenderer::alleSeitenZeichnen(QPagedPaintDevice& geraet) const
{
    QPainter p(&geraet);
    for (int s = 0; s < seitenzahl(); ++s) {
        // Every page except the first begins with newPage, so no blank sheet is added at the start
        // or the end.
        if (s > 0)
            geraet.newPage();
        seiteZeichnen(p, s);
    }
}

void Bandrenderer::kopfZeichnen(QPainter& p, int seite, double& y) const
{
    const double mm = m_mm;
    const Berichtskopf& k = m_b.kopf;
    if (seite == 0) {
        p.setFont(schrift(20, true));
        // The title leaves 45 mm on the right, where the logo is drawn scaled to fit 40 × 18 mm
        // and aligned to the right margin.
        p.drawText(QRectF(kRand * mm, y * mm, (m_breite - 45) * mm, kTitel * mm), Qt::AlignLeft | Qt::AlignVCenter, k.berichtsname);
        if (!k.logo.isNull()) {
            const QSizeF ziel = QSizeF(k.logo.size()).scaled(40 * mm, 18 * mm, Qt::KeepAspectRatio);
            p.drawImage(QRectF((kRand + m_breite) * mm - ziel.width(), y * mm, ziel.width(), ziel.height()), k.logo);
        }
        // y is kept in millimetres and converted with mm only at each draw call.
        y += kTitel;
        p.setFont(schrift(8));
        for (const QString& z : k.zusatzzeilen) {
            p.drawText(QRectF(kRand * mm, y * mm, (m_breite - 45) * mm, kZusatz * mm), Qt::AlignLeft | Qt::AlignVCenter, z);
            y += kZusatz;
        }
        y += 2;
    }
    p.setFont(schrift(8));
    for (const QString& z : k.seitenkopf) {
        p.drawText(QRectF(kRand * mm, y * mm, m_breite * mm, kZusatz * mm), Qt::AlignLeft | Qt::AlignVCenter, z);
        y += kZusatz;
    }
    if (!k.seitenkopf.isEmpty())
        y += 1;
    if (!m_b.spaltenkopf)
        return;
    p.setFont(schrift(7, true));
    const QFontMetricsF fm(p.font(), p.device());
    const auto& spalten = m_b.vorlage.spalten;
    for (int i = 0; i < spalten.size(); ++i) {
        // 0.8 mm inset on each side, the 1.6 mm cell margin that spaltenBreiten reserves.
        const QRectF r((kRand + m_spaltenX[i] + 0.8) * mm, y * mm, (m_spaltenX[i + 1] - m_spaltenX[i] - 1.6) * mm, kBandzeile * mm);
        p.drawText(r, ausrichtung(spalten[i].ausrichtung), fm.elidedText(spalten[i].titel, Qt::ElideRight, r.width()));
    }
    y += kBandzeile;
    p.drawLine(QPointF(kRand * mm, y * mm), QPointF((kRand + m_breite) * mm, y * mm));
    y += 1;
}

void Bandrenderer::zeileZeichnen(QPainter& p, const Berichtszeile& z, double y) const
{
    const double mm = m_mm;
    const double h = hoehe(z);
    const QRectF ganz(kRand * mm, y * mm, m_breite * mm, h * mm);
    if (z.kursivGrau)
        p.fillRect(ganz, QColor(0xC0, 0xC0, 0xC0));
    const bool fett = z.art == Zeilenart::Gruppenkopf || z.art == Zeilenart::Gruppenfuss || z.art == Zeilenart::Summe;
    p.setFont(schrift(8, fett, z.kursivGrau));
    if (z.art == Zeilenart::Summe)
        p.drawLine(QPointF(kRand * mm, y * mm), QPointF((kRand + m_breite) * mm, y * mm));
    // Group headers and single-cell rows (apart from pairs) run across the full width with no
    // column clipping.
    if (z.art == Zeilenart::Gruppenkopf || (z.zellen.size() == 1 && z.art != Zeilenart::Paar)) {
        p.drawText(ganz.adjusted(0.8 * mm, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, z.zellen.value(0).text);
    } else if (z.art == Zeilenart::Paar) {
        p.drawText(QRectF((kRand + 0.8) * mm, y * mm, 45 * mm, h * mm), Qt::AlignLeft | Qt::AlignVCenter, z.zellen.value(0).text);
        p.drawText(QRectF((kRand + 47) * mm, y * mm, (m_breite - 47) * mm, h * mm), Qt::AlignLeft | Qt::AlignVCenter, z.zellen.value(1).text);
    } else {
        const auto& spalten = m_b.vorlage.spalten;
        // Cache slot: bit 0 for bold, bit 1 for italic. The slots are cleared per page in
        // seiteZeichnen because the device can differ between calls.
        auto& metrik = m_metriken[(fett ? 1 : 0) | (z.kursivGrau ? 2 : 0)];
        if (!metrik)
            metrik.emplace(p.font(), p.device());
        const QFontMetricsF& fm = *metrik;
        for (int i = 0; i < z.zellen.size() && i < spalten.size(); ++i) {
            const Zelle& c = z.zellen[i];
            if (c.text.isEmpty() || c.unsichtbar)
                continue;
            const QRectF r((kRand + m_spaltenX[i] + 0.8) * mm, y * mm, (m_spaltenX[i + 1] - m_spaltenX[i] - 1.6) * mm, h * mm);
            // Too long a text is cut with an ellipsis rather than run into the next column.
            const QString text = fm.horizontalAdvance(c.text) > r.width() ? fm.elidedText(c.text, Qt::ElideRight, r.width()) : c.text;
            // The pen goes back to black after a red cell, the colour seiteZeichnen sets for the
            // page.
            if (c.rot)
                p.setPen(Qt::red);
            p.drawText(r, ausrichtung(spalten[i].ausrichtung), text);
            if (c.rot)
                p.setPen(Qt::black);
        }
    }
    // The strike line runs at half the row height across the full printable width.
    if (z.durchgestrichen)
        p.drawLine(QPointF(kRand * mm, (y + h / 2) * mm), QPointF((kRand + m_breite) * mm, (y + h / 2) * mm));
}

void Bandrenderer::fussZeichnen(QPainter& p, int seite) const
{
    const double mm = m_mm;
    const Berichtskopf& k = m_b.kopf;
    // In portrait the footer starts at 10 + 277 − 13 + 1 = 275 mm, and its three 3.8 mm lines end
    // at 286.4 mm, inside the 287 mm bottom margin.
    const double oben = kRand + m_hoehe - kFuss + 1;
    p.setFont(schrift(7));
    p.drawLine(QPointF(kRand * mm, (oben - 0.5) * mm), QPointF((kRand + m_breite) * mm, (oben - 0.5) * mm));
    const QStringList links{QStringLiteral("Seite %1 von %2").arg(seite + 1).arg(seitenzahl()),
                            QStringLiteral("gedruckt am: %1").arg(k.gedrucktAm.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))),
                            QStringLiteral("gedruckt von: %1").arg(k.benutzername)};
    // Each right-hand line shares its rectangle with the left-hand line of the same index.
    const QStringList rechts{k.mandantennummer, k.betrieb, k.inhaber};
    for (int i = 0; i < 3; ++i) {
        const QRectF r(kRand * mm, (oben + i * 3.8) * mm, m_breite * mm, 3.8 * mm);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, links[i]);
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, rechts[i]);
    }
}

void Bandrenderer::seiteZeichnen(QPainter& p, int seite) const
{
    // Device units per millimetre, about 23.6 at 600 dpi. It is recomputed for every page because
    // the same renderer may paint to a screen or a printer.
    m_mm = p.device()->logicalDpiX() / 25.4;
    m_metriken = {};
    p.setPen(Qt::black);
    double y = kRand;
    kopfZeichnen(p, seite, y);
    // A page ends where the next one starts; the last page runs to elementAnzahl.
    const int ende = seite + 1 < m_seitenAnfang.size() ? m_seitenAnfang[seite + 1] : elementAnzahl();
    for (int i = m_seitenAnfang.value(seite); i < ende; ++i) {
        const Berichtszeile& z = element(i);
        zeileZeichnen(p, z, y);
        y += hoehe(z);
    }
    fussZeichnen(p, seite);
}

} // namespace kivo
