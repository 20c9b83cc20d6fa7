/*
 * Shows the open items that match a filter in an upper tree, and the movements of the current item
 * in a lower one. In list mode a filter panel refines the base filter given to
 * OffenePostenEintragen. In settlement mode rows get check boxes and editable rate, discount and
 * payment cells, and a label shows what is left of a given total. Edits are kept in m_bearbeitet,
 * keyed by account and invoice number, so they survive reloads; ausgleichsZeile lays them over the
 * read item, and wahl collects the checked rows. m_fuellen marks changes made by the code itself,
 * so zeileGeaendert ignores them.
 */
#include "payments/ui/TfrmOffenePosten.h"
#include "payments/OPAuswertung.h"

#include "booking/Eingabe.h"
#include "booking/Zahlungsreiter.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "payments/Sepa.h"
#include "storage/Datenbank.h"
#include "storage/DataModule.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>

#include <iterator>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

namespace {
// An invalid date, such as a missing due date, is shown as an empty cell.
QString datum(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }
QString geld(Betrag b) { return b.text(); }
}

TfrmOffenePosten::TfrmOffenePosten(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, bool ausgleich, QWidget* eltern)
    : QWidget(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge), m_ausgleich(ausgleich)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    pnFilter = new QWidget(this);
    auto* f = new QHBoxLayout(pnFilter);
    f->setContentsMargins(0, 0, 0, 0);
    chkFaelligBis = new QCheckBox(QStringLiteral("Fällig bis:"), pnFilter);
    deFaelligBis = new QDateEdit(QDate::currentDate(), pnFilter);
    deFaelligBis->setCalendarPopup(true);
    deFaelligBis->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    chkAusgeglichene = new QCheckBox(QStringLiteral("ausgeglichene OPs anzeigen"), pnFilter);
    chkGeloeschte = new QCheckBox(QStringLiteral("gelöschte OPs anzeigen"), pnFilter);
    edSuche = new QLineEdit(pnFilter);
    edSuche->setPlaceholderText(QStringLiteral("Rechnungsnummer"));
    edSuche->setClearButtonEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{chkFaelligBis, deFaelligBis, chkAusgeglichene, chkGeloeschte, edSuche})
        f->addWidget(w);
    f->addStretch();
    // The panel is only shown in list mode. neuLaden also reads its values only in that mode.
    pnFilter->setVisible(!ausgleich);
    l->addWidget(pnFilter);
    // Every check box toggle and every keystroke in the search field reloads the list immediately.
    for (QCheckBox* c : {chkFaelligBis, chkAusgeglichene, chkGeloeschte})
        connect(c, &QCheckBox::toggled, this, &TfrmOffenePosten::neuLaden);
    // A new date only reloads when "Fällig bis" is checked, because otherwise the date is not part
    // of the filter.
    connect(deFaelligBis, &QDateEdit::dateChanged, this, [this] {
        if (chkFaelligBis->isChecked())
            neuLaden();
    });
    connect(edSuche, &QLineEdit::textChanged, this, &TfrmOffenePosten::neuLaden);

    auto* teiler = new QSplitter(Qt::Vertical, this);
    twPosten = new QTreeWidget(teiler);
    twPosten->setObjectName(QStringLiteral("twPosten"));
    twPosten->setRootIsDecorated(false);
    twPosten->setHeaderLabels({QStringLiteral("Konto"), QStringLiteral("Bezeichnung"), QStringLiteral("Rg.-Nr."), QStringLiteral("Belegnr."),
                               QStringLiteral("Bel.Datum"), QStringLiteral("Fälligkeit"), QStringLiteral("Rg.-Betrag"), QStringLiteral("Skonto bis"),
                               QStringLiteral("Skonto %"), QStringLiteral("Skonto"), QStringLiteral("offen"), QStringLiteral("Zahlbetrag")});
    // Widths for the content of each column, so that all twelve fit on a 1366-pixel screen.
    const int breiten[] = {60, 200, 90, 90, 78, 78, 90, 78, 60, 80, 90, 90};
    for (int i = 0; i < int(std::size(breiten)); ++i)
        twPosten->header()->resizeSection(i, breiten[i]);
    // These triggers only open an editor on items flagged as editable, which neuLaden sets in
    // settlement mode only.
    twPosten->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    twBewegungen = new QTreeWidget(teiler);
    twBewegungen->setRootIsDecorated(false);
    twBewegungen->setHeaderLabels({QStringLiteral("Rg.-Nr."), QStringLiteral("Belegnr."), QStringLiteral("Bel.Datum"), QStringLiteral("Fälligkeit"),
                                   QStringLiteral("Rechnung"), QStringLiteral("bisher gezahlt"), QStringLiteral("Skonto bis"),
                                   QStringLiteral("Skonto %"), QStringLiteral("Skonto"), QStringLiteral("Bemerkung")});
    teiler->setStretchFactor(0, 3);
    teiler->setStretchFactor(1, 1);
    l->addWidget(teiler, 1);
    laRest = new QLabel(this);
    laRest->setObjectName(QStringLiteral("laRest"));
    laRest->setVisible(ausgleich);
    l->addWidget(laRest);
    connect(twPosten, &QTreeWidget::currentItemChanged, this, &TfrmOffenePosten::bewegungenZeigen);
    // The sort order for this area and user is read once here. neuLaden uses it on every reload.
    m_sortierung = ZVSortierungLesen(m_dm.Bereich(), m_status.BenutzerID);
    // itemChanged also fires for the code's own setText and setCheckState calls; zeileGeaendert
    // filters those out through m_fuellen.
    connect(twPosten, &QTreeWidget::itemChanged, this, &TfrmOffenePosten::zeileGeaendert);
}

// Account 10001 with invoice "R-7" gives the key "10001|R-7". neuLaden splits the invoice number
// off again after the '|'.
QString TfrmOffenePosten::schluessel(const OPPosten& p) { return QString::number(p.Konto) + QLatin1Char('|') + p.Rechnungsnummer; }

void TfrmOffenePosten::OffenePostenEintragen(const OPFilter& filter)
{
    m_filter = filter;
    neuLaden();
}

void TfrmOffenePosten::neuLaden()
{
    // The work copy leaves the base filter unchanged, so each reload starts from what
    // OffenePostenEintragen set.
    OPFilter f = m_filter;
    if (!m_ausgleich) {
        f.faelligBis = chkFaelligBis->isChecked() ? deFaelligBis->date() : QDate();
        f.ausgeglichene = chkAusgeglichene->isChecked();
        f.geloeschte = chkGeloeschte->isChecked();
        f.rechnungsnummer = edSuche->text().trimmed();
    }
    try {
        // A failed read shows the message and continues with an empty list, which also drops all
        // edits below.
        m_posten = OffenePostenVorschlagen(m_status, m_dm, f, m_sortierung);
    } catch (const storage::DbFehler& e) {
        m_dialoge.fehler(e.meldung());
        m_posten.clear();
    }
    // Filling the rows must not count as user edits, so the flag stays set until all rows exist.
    m_fuellen = true;
    twPosten->clear();
    QSet<QString> gesehen;
    for (int i = 0; i < m_posten.size(); ++i) {
        OPPosten& p = m_posten[i];
        const QString k = schluessel(p);
        gesehen.insert(k);
        // What the user edited before the refresh stays.
        const bool bearbeitet = m_bearbeitet.contains(k);
        const Bearbeitung b = m_bearbeitet.value(k);
        const OPZeilenwerte w = OPZeilenwerteBilden(p);
        // Edited values override the computed rate, discount and payment amount. The due date and
        // the open amount always come from the read item.
        const double satz = bearbeitet ? b.satz : w.skontoSatz;
        const Betrag skonto = bearbeitet ? b.skonto : w.skonto;
        const Betrag zahl = bearbeitet ? b.zahlbetrag : w.zahlbetrag;
        auto* item = new QTreeWidgetItem(twPosten, {QString::number(p.Konto), p.Bezeichnung, p.Rechnungsnummer, p.Belegnummer, datum(p.Belegdatum),
                                                    datum(p.Nettofaelligkeit), geld(p.Rechnungsbetrag), datum(w.skontoBis),
                                                    DezimalText(satz), geld(skonto), geld(w.offen), geld(zahl)});
        // The index into m_posten identifies the row for every later lookup. It is only valid
        // until the next reload.
        item->setData(0, Qt::UserRole, i);
        for (int s : {RgBetrag, SkontoProzent, Skonto, Offen, Zahlbetrag})
            item->setTextAlignment(s, Qt::AlignRight | Qt::AlignVCenter);
        if (m_ausgleich) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
            // Rows start unchecked unless an edit recorded them as checked.
            item->setCheckState(Konto, bearbeitet && b.markiert ? Qt::Checked : Qt::Unchecked);
        }
    }
    // An edit whose item is no longer in the result is dropped, with one message per item naming
    // its invoice number.
    for (auto it = m_bearbeitet.begin(); it != m_bearbeitet.end();) {
        if (!gesehen.contains(it.key())) {
            const QString nummer = it.key().section(QLatin1Char('|'), 1);
            m_dialoge.information(QStringLiteral("Der offene Posten der Rechnung \"%1\" hat sich geändert!\n\nBitte überprüfen Sie die Skonto- und Zahlbeträge.")
                                      .arg(nummer));
            it = m_bearbeitet.erase(it);
        } else {
            ++it;
        }
    }
    m_fuellen = false;
    // The first row becomes current. bewegungenZeigen runs again anyway, so the lower list also
    // matches an empty result.
    if (twPosten->topLevelItemCount() > 0)
        twPosten->setCurrentItem(twPosten->topLevelItem(0));
    bewegungenZeigen();
    restZeigen();
}

// A row whose stored index is out of range gives a default line with bearbeitet false.
OPAusgleichZeile TfrmOffenePosten::ausgleichsZeile(const QTreeWidgetItem* item) const
{
    OPAusgleichZeile z;
    const int i = item->data(0, Qt::UserRole).toInt();
    if (i < 0 || i >= m_posten.size())
        return z;
    z.posten = m_posten[i];
    const auto it = m_bearbeitet.constFind(schluessel(z.posten));
    if (it != m_bearbeitet.cend()) {
        z.posten.SkontoSatzZiehen = it->satz;
        z.posten.SkontoBetragZiehen = it->skonto;
        z.posten.Zahlbetrag = it->zahlbetrag;
        z.bearbeitet = true;
    }
    return z;
}

void TfrmOffenePosten::zeileZeigen(QTreeWidgetItem* item, const OPAusgleichZeile& z)
{
    // The previous flag is restored rather than cleared, so this can run both while neuLaden fills
    // the rows and after it.
    const bool vorher = m_fuellen;
    m_fuellen = true;
    item->setText(SkontoProzent, DezimalText(z.posten.SkontoSatzZiehen));
    item->setText(Skonto, geld(z.posten.SkontoBetragZiehen));
    item->setText(Offen, geld(z.posten.Saldo));
    item->setText(Zahlbetrag, geld(z.posten.Zahlbetrag));
    m_fuellen = vorher;
}

// Only the rate, discount and payment columns are passed to OPAusgleichZelleSetzen; other columns
// give no error. The row is redrawn from z either way. The line is stored only when z is marked as
// edited, keeping the row's current check state. The remainder is updated before any error
// message.
bool TfrmOffenePosten::zelleSetzen(QTreeWidgetItem* item, int spalte, const QString& text)
{
    OPAusgleichZeile z = ausgleichsZeile(item);
    QString fehler;
    if (spalte == SkontoProzent || spalte == Skonto || spalte == Zahlbetrag) {
        const OPAusgleichFeld feld = spalte == SkontoProzent ? OPAusgleichFeld::SkontoSatz
                                     : spalte == Skonto      ? OPAusgleichFeld::Skonto
                                                             : OPAusgleichFeld::Zahlbetrag;
        fehler = OPAusgleichZelleSetzen(z, feld, text);
    }
    // The row shows its valid values again: the new ones, or the old ones after a refused entry.
    zeileZeigen(item, z);
    if (z.bearbeitet)
        m_bearbeitet.insert(schluessel(z.posten), {item->checkState(Konto) == Qt::Checked, z.posten.SkontoSatzZiehen, z.posten.SkontoBetragZiehen,
                                                   z.posten.Zahlbetrag});
    restZeigen();
    if (!fehler.isEmpty()) {
        m_dialoge.fehler(fehler);
        return false;
    }
    return true;
}

void TfrmOffenePosten::zeileGeaendert(QTreeWidgetItem* item, int spalte)
{
    // Changes made by the code itself are not user entries.
    if (m_fuellen)
        return;
    const int i = item->data(0, Qt::UserRole).toInt();
    if (i < 0 || i >= m_posten.size())
        return;
    // The Konto column changes when its check box toggles. The number is written back, and the row
    // is stored with its check state and current values, so checking alone already counts as an
    // edit.
    if (spalte == Konto) {
        OPAusgleichZeile z = ausgleichsZeile(item);
        m_fuellen = true;
        item->setText(Konto, QString::number(z.posten.Konto));   // the check box column takes no text
        m_fuellen = false;
        m_bearbeitet.insert(schluessel(z.posten), {item->checkState(Konto) == Qt::Checked, z.posten.SkontoSatzZiehen, z.posten.SkontoBetragZiehen,
                                                   z.posten.Zahlbetrag});
        restZeigen();
        return;
    }
    // Columns 0 to 7 get their text back from the item. The open amount and the editable columns
    // are redrawn by zeileZeigen.
    if (spalte != SkontoProzent && spalte != Skonto && spalte != Zahlbetrag) {
        // Only the rate, the discount and the payment amount take entries; other cells show the item again.
        const OPPosten& p = m_posten[i];
        const QStringList texte = {QString::number(p.Konto), p.Bezeichnung, p.Rechnungsnummer, p.Belegnummer, datum(p.Belegdatum),
                                   datum(p.Nettofaelligkeit), geld(p.Rechnungsbetrag), datum(p.Skontofaelligkeit)};
        m_fuellen = true;
        if (spalte < texte.size())
            item->setText(spalte, texte[spalte]);
        m_fuellen = false;
        zeileZeigen(item, ausgleichsZeile(item));
        return;
    }
    // A refused entry opens the editor again on the same cell once the current one has closed.
    if (!zelleSetzen(item, spalte, item->text(spalte)))
        QMetaObject::invokeMethod(
            this,
            [this, i, spalte] {
                // The row is looked up again by its stored index when the queued call runs,
                // instead of keeping the item pointer. If no row has that index, no editor opens.
                for (int r = 0; r < twPosten->topLevelItemCount(); ++r)
                    if (QTreeWidgetItem* it = twPosten->topLevelItem(r); it->data(0, Qt::UserRole).toInt() == i) {
                        twPosten->editItem(it, spalte);
                        return;
                    }
            },
            Qt::QueuedConnection);
}

// Only in settlement mode: this moves the current cell to the rate and opens its editor.
// teilzahlung does the same for the payment amount.
void TfrmOffenePosten::skontoeingabe()
{
    if (QTreeWidgetItem* item = twPosten->currentItem(); item && m_ausgleich) {
        twPosten->setCurrentItem(item, SkontoProzent);
        twPosten->editItem(item, SkontoProzent);
    }
}

void TfrmOffenePosten::teilzahlung()
{
    if (QTreeWidgetItem* item = twPosten->currentItem(); item && m_ausgleich) {
        twPosten->setCurrentItem(item, Zahlbetrag);
        twPosten->editItem(item, Zahlbetrag);
    }
}

// Needs a current row in settlement mode. The decision itself lies with
// OPAusgleichRestbetragMoeglich, given the row's check state and the current remainder.
bool TfrmOffenePosten::restbetragIstSkontoMoeglich() const
{
    const QTreeWidgetItem* item = twPosten->currentItem();
    if (!item || !m_ausgleich)
        return false;
    return OPAusgleichRestbetragMoeglich(ausgleichsZeile(item), item->checkState(Konto) == Qt::Checked, restzahlbetrag());
}

void TfrmOffenePosten::restbetragIstSkonto()
{
    QTreeWidgetItem* item = twPosten->currentItem();
    if (!restbetragIstSkontoMoeglich())
        return;
    OPAusgleichZeile z = ausgleichsZeile(item);
    // On false the row stays as it was. On success the line is stored as checked, whatever its
    // check box shows.
    if (!OPAusgleichRestbetragIstSkonto(z, restzahlbetrag(), m_dialoge))
        return;
    zeileZeigen(item, z);
    m_bearbeitet.insert(schluessel(z.posten), {true, z.posten.SkontoSatzZiehen, z.posten.SkontoBetragZiehen, z.posten.Zahlbetrag});
    restZeigen();
}

void TfrmOffenePosten::bewegungenZeigen()
{
    twBewegungen->clear();
    const OPPosten* p = gewaehlterPosten();
    if (!p)
        return;
    try {
        // Movements of the current item are read by account and invoice number. Zero invoice or
        // payment amounts are left blank. The movement ID is kept for gewaehlteBewegung, and
        // deleted movements are grayed in all ten columns.
        for (const auto& b : OPBewegungenLesen(m_dm, p->Konto, p->Rechnungsnummer)) {
            auto* item = new QTreeWidgetItem(twBewegungen, {b.Rechnungsnummer, b.Belegnummer, datum(b.Belegdatum), datum(b.Faelligkeit),
                                                            !b.RechBetrag.istNull() ? geld(b.RechBetrag) : QString(),
                                                            !b.ZahlBetrag.istNull() ? geld(b.ZahlBetrag) : QString(), datum(b.Skontofaelligkeit),
                                                            DezimalText(b.SkontoSatz), geld(b.Skonto), b.Bemerkung});
            item->setData(0, Qt::UserRole, b.ID);
            if (b.Geloescht)
                for (int c = 0; c < 10; ++c)
                    item->setForeground(c, Qt::gray);
        }
    } catch (const storage::DbFehler& e) {
        // A read error keeps the rows added before it.
        m_dialoge.fehler(e.meldung());
    }
    if (twBewegungen->topLevelItemCount() > 0)
        twBewegungen->setCurrentItem(twBewegungen->topLevelItem(0));
}

// The total to distribute. The remainder label and restGeaendert follow at once.
void TfrmOffenePosten::setAusgleichsbetrag(Betrag betrag)
{
    m_betrag = betrag;
    restZeigen();
}

// Only checked rows count, each with its edited amounts laid over the read item.
QList<OPAusgleichWahl> TfrmOffenePosten::wahl() const
{
    QList<OPAusgleichWahl> liste;
    for (int r = 0; r < twPosten->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = twPosten->topLevelItem(r);
        if (item->checkState(Konto) != Qt::Checked)
            continue;
        const int i = item->data(0, Qt::UserRole).toInt();
        const OPAusgleichZeile z = ausgleichsZeile(item);
        liste.append({m_posten[i], z.posten.Zahlbetrag, z.posten.SkontoBetragZiehen, z.posten.SkontoSatzZiehen});
    }
    return liste;
}

Betrag TfrmOffenePosten::restzahlbetrag() const { return OPRestzahlbetrag(m_betrag, wahl()); }

// List mode has no remainder, so nothing is shown or emitted there.
void TfrmOffenePosten::restZeigen()
{
    if (!m_ausgleich)
        return;
    const Betrag rest = restzahlbetrag();
    laRest->setText(QStringLiteral("Restzahlbetrag: ") + geld(rest));
    emit restGeaendert(rest);
}

const OPPosten* TfrmOffenePosten::gewaehlterPosten() const
{
    const QTreeWidgetItem* item = twPosten->currentItem();
    if (!item)
        return nullptr;
    const int i = item->data(0, Qt::UserRole).toInt();
    return i >= 0 && i < m_posten.size() ? &m_posten[i] : nullptr;
}

// Returns -1 when no movement is current.
int TfrmOffenePosten::gewaehlteBewegung() const
{
    const QTreeWidgetItem* item = twBewegungen->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// Uses the tree selection, not the check boxes. The pointers point into m_posten and are only
// valid until the next neuLaden.
QList<const OPPosten*> TfrmOffenePosten::markiertePosten() const
{
    QList<const OPPosten*> liste;
    for (const QTreeWidgetItem* item : twPosten->selectedItems()) {
        const int i = item->data(0, Qt::UserRole).toInt();
        if (i >= 0 && i < m_posten.size())
            liste << &m_posten[i];
    }
    return liste;
}

// Extended selection lets markiertePosten return several items for a multiple delete.
void TfrmOffenePosten::setMehrfachauswahl(bool an)
{
    twPosten->setSelectionMode(an ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

} // namespace kivo
