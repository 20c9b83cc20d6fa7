/*
 * Builds one editable booking row: a header label above each line edit, one pair per entry of
 * BuchungsZeilenSpalten, kept in three parallel lists indexed by column. Callers address cells by
 * that column index, and every accessor checks the range, so a bad index is ignored or yields an
 * empty value. A column counts as taking input only while its m_aktiv flag is set and its cell is
 * not hidden. naechsteSpalte and aktuelleSpalte use that rule to let callers move the cursor from
 * cell to cell.
 */
#include "booking/ui/TBuchungsZeile.h"

#include "booking/Maskenspalten.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace kivo {

TBuchungsZeile::TBuchungsZeile(QWidget* eltern) : QWidget(eltern)
{
    setObjectName(QStringLiteral("BuchungsZeile"));
    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(1);
    g->setVerticalSpacing(1);
    const auto& spalten = BuchungsZeilenSpalten();
    // The loop index is the column number used by every other method, and it is also the object
    // name suffix, e.g. "Spalte3".
    for (int i = 0; i < spalten.size(); ++i) {
        const auto& s = spalten[i];
        auto* kopf = new QLabel(s.Bezeichnung, this);
        kopf->setAlignment(s.Alignment);
        kopf->setFrameShape(QFrame::Panel);
        kopf->setFrameShadow(QFrame::Raised);
        auto* zelle = new QLineEdit(this);
        zelle->setObjectName(QStringLiteral("Spalte%1").arg(i));
        zelle->setAlignment(s.Alignment);
        // Only the last column stays without a fixed width, so it takes up whatever width the
        // others leave.
        const bool letzte = i == spalten.size() - 1;
        if (!letzte) {
            // Widths are for a 96-dpi screen; they grow with the font.
            const int breite = s.Breite * fontMetrics().averageCharWidth() / 5;
            // Example: Breite 50 with an average character width of 7 pixels gives 50 * 7 / 5 = 70
            // pixels, used for both the header and the cell so they line up.
            kopf->setFixedWidth(breite);
            zelle->setFixedWidth(breite);
        }
        g->addWidget(kopf, 0, i);
        g->addWidget(zelle, 1, i);
        // Stretch 1 on the last column alone makes it the only one that grows when the row widens.
        g->setColumnStretch(i, letzte ? 1 : 0);
        m_koepfe << kopf;
        m_zellen << zelle;
        // The start state comes from the column table, but the cell is not made read-only here;
        // setSpalteAktiv must be called to apply it to the widget.
        m_aktiv << s.enabled;
    }
    // Four decimals and a sign never belong in an amount cell.
    m_zellen[Spalte::Betrag]->setMaxLength(20);
    // Tax keys are digit codes ("0", "9", "93").
    m_zellen[Spalte::Steuer]->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), m_zellen[Spalte::Steuer]));
}

// QList::value returns a null pointer for an index out of range, so a bad column yields an empty
// string instead of a crash.
QString TBuchungsZeile::text(int spalte) const { return m_zellen.value(spalte) ? m_zellen[spalte]->text() : QString(); }

void TBuchungsZeile::setText(int spalte, const QString& text)
{
    if (auto* z = m_zellen.value(spalte))
        z->setText(text);
}

void TBuchungsZeile::setSpalteAktiv(int spalte, bool aktiv)
{
    // Out-of-range columns are ignored, because m_aktiv and m_zellen are indexed directly below.
    if (spalte < 0 || spalte >= m_zellen.size())
        return;
    m_aktiv[spalte] = aktiv;
    m_zellen[spalte]->setReadOnly(!aktiv);
    // NoFocus keeps an inactive cell out of the tab chain, so the cursor cannot land on it.
    m_zellen[spalte]->setFocusPolicy(aktiv ? Qt::StrongFocus : Qt::NoFocus);
    QPalette p = m_zellen[spalte]->palette();
    // Inactive cells take the row's window colour as their base, so they look like background
    // rather than an input field.
    p.setColor(QPalette::Base, aktiv ? palette().color(QPalette::Base) : palette().color(QPalette::Window));
    m_zellen[spalte]->setPalette(p);
}

bool TBuchungsZeile::spalteAktiv(int spalte) const
{
    // Hidden cells also count as inactive, so naechsteSpalte skips columns turned off by
    // setSpalteSichtbar.
    return spalte >= 0 && spalte < m_aktiv.size() && m_aktiv[spalte] && !m_zellen[spalte]->isHidden();
}

void TBuchungsZeile::setSpalteSichtbar(int spalte, bool sichtbar)
{
    if (spalte < 0 || spalte >= m_zellen.size())
        return;
    // Header and cell are hidden together so the grid column disappears as a whole.
    m_koepfe[spalte]->setVisible(sichtbar);
    m_zellen[spalte]->setVisible(sichtbar);
}

void TBuchungsZeile::setKopf(int spalte, const QString& text)
{
    if (auto* k = m_koepfe.value(spalte))
        k->setText(text);
}

QString TBuchungsZeile::kopf(int spalte) const { return m_koepfe.value(spalte) ? m_koepfe[spalte]->text() : QString(); }

int TBuchungsZeile::aktuelleSpalte() const
{
    // Returns the first cell with focus; at most one widget holds focus, so the answer is unique.
    for (int i = 0; i < m_zellen.size(); ++i)
        if (m_zellen[i]->hasFocus())
            return i;
    return -1;
}

void TBuchungsZeile::spalteFokussieren(int spalte)
{
    if (auto* z = m_zellen.value(spalte)) {
        z->setFocus(Qt::OtherFocusReason);
        // Selecting all lets the next keystroke replace the old value.
        z->selectAll();
    }
}

int TBuchungsZeile::naechsteSpalte(int spalte, int richtung) const
{
    // Steps from the column after spalte in the given direction. Example: spalte 2 with richtung
    // -1 checks 1, then 0, then stops and gives -1. Passing spalte -1 with richtung 1 starts the
    // search at column 0.
    for (int i = spalte + richtung; i >= 0 && i < m_zellen.size(); i += richtung)
        if (spalteAktiv(i))
            return i;
    return -1;
}

void TBuchungsZeile::leeren()
{
    for (auto* z : m_zellen)
        z->clear();
}

} // namespace kivo
