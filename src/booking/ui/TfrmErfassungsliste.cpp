/*
 * Shows bookings in a QTreeView over an ErfassungslistenModell, with main rows at top level and
 * their split rows as children. Callers fill it with zeilenSetzen or patch one booking with
 * buchungAktualisieren, and read the selection back as model records through auswahl, ersteAuswahl
 * and ausgewaehlteZeilen. Which columns are visible depends on the area kind, on import pool mode
 * and on a stored header layout. The expand flag m_aufgeklappt is toggled by
 * aufteilungenUmschalten and applied again after each refill, and the selected booking is kept
 * across refills by its BuchungsID.
 */
#include "booking/ui/TfrmErfassungsliste.h"

#include "booking/ui/ErfassungslistenModell.h"
#include "booking/ui/TformErfassungsSpalten.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

namespace kivo {

TfrmErfassungsliste::TfrmErfassungsliste(QWidget* eltern) : QWidget(eltern)
{
    setObjectName(QStringLiteral("TfrmErfassungsliste"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_modell = new ErfassungslistenModell(this);
    tvErfassungen = new QTreeView(this);
    tvErfassungen->setObjectName(QStringLiteral("cxGrid_ErfassungenDBTableView1"));
    tvErfassungen->setModel(m_modell);
    tvErfassungen->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tvErfassungen->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvErfassungen->setContextMenuPolicy(Qt::CustomContextMenu);
    tvErfassungen->setUniformRowHeights(true);
    tvErfassungen->setAllColumnsShowFocus(true);
    tvErfassungen->setRootIsDecorated(true);
    // Anzahl is the enum's last member, so it counts the columns; each column starts hidden unless
    // it is in standardSpalten.
    for (int s = 0; s < Anzahl; ++s)
        tvErfassungen->setColumnHidden(s, !standardSpalten().contains(s));
    tvErfassungen->setColumnWidth(LfdNr, 50);
    tvErfassungen->setColumnWidth(Erfassungstext, 220);
    tvErfassungen->header()->setSectionsMovable(true);
    // The header's menu opens the column form as well.
    tvErfassungen->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tvErfassungen->header(), &QHeaderView::customContextMenuRequested, this, &TfrmErfassungsliste::spaltenVerwalten);
    connect(tvErfassungen, &QTreeView::doubleClicked, this, [this] { emit bearbeitenAngefordert(); });
    connect(tvErfassungen, &QTreeView::customContextMenuRequested, this,
            [this](const QPoint& p) { emit menueAngefordert(tvErfassungen->viewport()->mapToGlobal(p)); });
    l->addWidget(tvErfassungen);
    // The sort column is set before sorting is enabled, so the first sort is by creation date,
    // newest first, and not by column 0.
    tvErfassungen->sortByColumn(ErstelltAm, Qt::DescendingOrder);
    tvErfassungen->setSortingEnabled(true);
}

void TfrmErfassungsliste::zeilenSetzen(QList<ErfassungsZeile> zeilen, int bereichsart, bool aufteilungenZeigen)
{
    // Only the BuchungsID is kept, because the model's rows are replaced below; -1 means nothing
    // was selected.
    const ErfassungsZeile* alt = ersteAuswahl();
    const int gewaehlt = alt ? alt->BuchungsID : -1;
    // Invoice areas show the signed invoice amount, the others income and expense.
    if (bereichsart != m_bereichsart) {
        m_bereichsart = bereichsart;
        const bool rechnung = bereichsart >= 3 && bereichsart <= 5;
        tvErfassungen->setColumnHidden(Rechnung, !rechnung);
        tvErfassungen->setColumnHidden(Einnahme, rechnung);
        tvErfassungen->setColumnHidden(Ausgabe, rechnung);
    }
    m_modell->zeilenSetzen(std::move(zeilen), bereichsart, aufteilungenZeigen);
    // Expansion is only applied again when split rows are shown and the user has switched to
    // expanded.
    if (m_aufgeklappt && aufteilungenZeigen)
        tvErfassungen->expandAll();
    if (gewaehlt >= 0)
        buchungAuswaehlen(gewaehlt);
}

void TfrmErfassungsliste::importBelegnummern(std::function<QString(const ErfassungsZeile&)> text) { m_modell->importBelegnummern(std::move(text)); }

void TfrmErfassungsliste::importPoolFarben(bool an)
{
    // The pool's own columns come and go with it.
    tvErfassungen->setColumnHidden(HalteMarkierung, !an);
    tvErfassungen->setColumnHidden(AnzahlLerneintraege, !an);
    m_modell->importPoolFarben(an);
}

void TfrmErfassungsliste::buchungAktualisieren(int buchungsID, const QList<ErfassungsZeile>& zeilen)
{
    m_modell->buchungErsetzen(buchungsID, zeilen);
    // The index is looked up after the replacement; if the booking left the list it is invalid and
    // nothing is expanded.
    const QModelIndex i = m_modell->buchungsIndex(buchungsID);
    if (i.isValid() && m_aufgeklappt)
        tvErfassungen->expand(i);
}

QList<ListenAuswahl> TfrmErfassungsliste::auswahl() const
{
    QList<ListenAuswahl> liste;
    // selectedRows gives one index per selected row, and rows for which the model returns no
    // record are skipped.
    for (const QModelIndex& i : tvErfassungen->selectionModel()->selectedRows())
        if (const ErfassungsZeile* z = m_modell->zeile(i))
            liste.append({z->BuchungsID, z->Hauptbuchung});
    return liste;
}

QList<const ErfassungsZeile*> TfrmErfassungsliste::ausgewaehlteZeilen() const
{
    QList<const ErfassungsZeile*> liste;
    for (const QModelIndex& i : tvErfassungen->selectionModel()->selectedRows())
        if (const ErfassungsZeile* z = m_modell->zeile(i))
            liste << z;
    return liste;
}

const ErfassungsZeile* TfrmErfassungsliste::ersteAuswahl() const
{
    const auto zeilen = tvErfassungen->selectionModel()->selectedRows();
    return zeilen.isEmpty() ? nullptr : m_modell->zeile(zeilen.first());
}

void TfrmErfassungsliste::buchungAuswaehlen(int buchungsID)
{
    // The selection is cleared first, so an unknown ID leaves nothing selected.
    tvErfassungen->clearSelection();
    const QModelIndex i = m_modell->buchungsIndex(buchungsID);
    if (!i.isValid())
        return;
    tvErfassungen->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tvErfassungen->scrollTo(i);
}

int TfrmErfassungsliste::zeilenAnzahl() const { return m_modell->rowCount(); }

QModelIndex TfrmErfassungsliste::zellIndex(int zeile, int spalte, int kind) const
{
    // Split rows hang below column 0 of their main row, so the parent is always taken at column 0.
    // For example, zeile 2, spalte 5, kind 1 gives index(1, 5) below index(2, 0).
    const QModelIndex haupt = m_modell->index(zeile, kind < 0 ? spalte : 0);
    return kind < 0 ? haupt : m_modell->index(kind, spalte, haupt);
}

QString TfrmErfassungsliste::zellText(int zeile, int spalte, int kind) const
{
    return m_modell->data(zellIndex(zeile, spalte, kind)).toString();
}

// Counts the children of top-level row zeile, which are its split rows.
int TfrmErfassungsliste::aufteilungsAnzahl(int zeile) const { return m_modell->rowCount(m_modell->index(zeile, 0)); }

void TfrmErfassungsliste::zeileAuswaehlen(int zeile, int kind)
{
    // Select without Clear adds to the existing selection, so several calls build up a multi-row
    // selection.
    tvErfassungen->selectionModel()->select(zellIndex(zeile, 0, kind), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TfrmErfassungsliste::zeileSetzen(int zeile)
{
    const QModelIndex i = zellIndex(zeile, 0, -1);
    if (!i.isValid())
        return;
    tvErfassungen->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tvErfassungen->scrollTo(i);
}

void TfrmErfassungsliste::aufteilungenUmschalten()
{
    // The flag is also read by zeilenSetzen and buchungAktualisieren, so the chosen state survives
    // refills.
    m_aufgeklappt = !m_aufgeklappt;
    if (m_aufgeklappt)
        tvErfassungen->expandAll();
    else
        tvErfassungen->collapseAll();
}

QList<int> TfrmErfassungsliste::standardSpalten()
{
    // The technical columns stay out of the default layout.
    QList<int> spalten;
    // Eight technical columns are left out, which leaves 21 of the 29. Rechnung, Einnahme and
    // Ausgabe stay in and are switched per area by zeilenSetzen.
    for (int s = 0; s < Anzahl; ++s)
        if (s != ID && s != Erfassungsbereich && s != ErfassungsID && s != Haupterfassung && s != Buchungsseite && s != Erfassungskennzeichen
            && s != HalteMarkierung && s != AnzahlLerneintraege)
            spalten << s;
    return spalten;
}

void TfrmErfassungsliste::spaltenVerwalten()
{
    // The form runs modally on the view itself, and the defaults are passed in so it can return to
    // them.
    TformErfassungsSpalten form(tvErfassungen, standardSpalten(), this);
    form.exec();
}

// The header state holds column order, widths, hidden columns and sort order.
QByteArray TfrmErfassungsliste::layout() const { return tvErfassungen->header()->saveState(); }

void TfrmErfassungsliste::layoutSetzen(const QByteArray& layout)
{
    if (!layout.isEmpty()) {
        tvErfassungen->header()->restoreState(layout);
    } else {
        // A user without a stored layout sees the standard columns, not the previous user's.
        for (int s = 0; s < Anzahl; ++s) {
            // Moving each logical column s to visual position s, in ascending order, restores the
            // enum order step by step.
            tvErfassungen->header()->moveSection(tvErfassungen->header()->visualIndex(s), s);
            tvErfassungen->setColumnHidden(s, !standardSpalten().contains(s));
        }
        tvErfassungen->setColumnWidth(Erfassungstext, 220);
    }
    // This runs after both branches, so a stored layout cannot change the width of LfdNr.
    tvErfassungen->setColumnWidth(LfdNr, 50);
}

} // namespace kivo
