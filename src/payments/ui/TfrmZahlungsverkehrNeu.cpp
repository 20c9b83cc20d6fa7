/*
 * Prepares a payment or direct-debit run. The page holds a bank list, an open-items list with
 * editable discount and payment cells, the movements of the current item and a totals footer.
 * OffenePostenEintragen sets the run kind, sort order and dates, then calls bankenEintragen and
 * auswerten. auswerten reloads m_liste through ZVAuswerten, handing over the entries the user
 * edited, applies the payment proposal and redraws through listeZeigen and summenZeigen. m_liste
 * and twPosten's top-level items share one order, so a row index addresses an entry. m_fuellen is
 * set while the code fills widgets itself, so the bank, sort, date and itemChanged handlers ignore
 * those changes.
 */
#include "payments/ui/TfrmZahlungsverkehrNeu.h"

#include "app/Rechte.h"
#include "booking/ZahlungslaufSpeicher.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "reports/Listenberichte.h"
#include "reports/ui/Berichtsvorschau.h"
#include "storage/DataModule.h"
#include "storage/DbFehler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

namespace {

// An invalid date, such as an unset due date, shows as an empty cell.
QString datum(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

QDateEdit* datumsfeld(QWidget* eltern)
{
    auto* d = new QDateEdit(eltern);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return d;
}

} // namespace

TfrmZahlungsverkehrNeu::TfrmZahlungsverkehrNeu(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QWidget(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* l = new QVBoxLayout(this);
    laUeberschrift = new QLabel(this);
    QFont f = laUeberschrift->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    laUeberschrift->setFont(f);
    l->addWidget(laUeberschrift);

    twBanken = new QTreeWidget(this);
    twBanken->setRootIsDecorated(false);
    twBanken->setHeaderLabels({QStringLiteral("Bankname"), QStringLiteral("IBAN"), QStringLiteral("BIC"), QStringLiteral("Bankleitzahl"),
                               QStringLiteral("Kontonummer"), QStringLiteral("Kontostand"), QStringLiteral("Zahlbetrag"), QStringLiteral("Neuer Kontostand")});
    twBanken->setMaximumHeight(110);
    l->addWidget(twBanken);
    // A different bank changes the result of the "only this bank" filter, so the list is evaluated
    // again. This is skipped while bankenEintragen fills the list.
    connect(twBanken, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_fuellen)
            auswerten();
    });
    // bankenEintragen adds rows in m_banken order, so the row index picks the bank whose BereichID
    // is emitted.
    connect(twBanken, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const int i = twBanken->indexOfTopLevelItem(item);
        if (i >= 0)
            emit zahlbankBearbeiten(m_banken[i].BereichID);
    });

    auto* zeile = new QHBoxLayout;
    deFaelligBis = datumsfeld(this);
    deSkontoBis = datumsfeld(this);
    deAusfuehren = datumsfeld(this);
    for (const auto& [text, feld] : {std::pair{u"Fällig bis:", deFaelligBis}, std::pair{u"Skonto bis:", deSkontoBis},
                                     std::pair{u"Ausführen am:", deAusfuehren}}) {
        auto* la = new QLabel(QString::fromUtf16(text), this);
        la->setBuddy(feld);
        zeile->addWidget(la);
        zeile->addWidget(feld);
    }
    // The run's commands stand beside the dates; the filters get a row of their own,
    // so the page fits a small screen.
    zeile->addStretch();
    btnMarkieren = new QPushButton(QStringLiteral("markieren"), this);
    // Re-applies the proposal to the current list without reading the database again, unlike
    // auswerten.
    connect(btnMarkieren, &QPushButton::clicked, this, &TfrmZahlungsverkehrNeu::ZahlungenVorschlagen);
    btnDruckansicht = new QPushButton(QStringLiteral("Druckansicht"), this);
    connect(btnDruckansicht, &QPushButton::clicked, this, &TfrmZahlungsverkehrNeu::DruckansichtZeigen);
    btnZahlungStarten = new QPushButton(QStringLiteral("Zahlung starten"), this);
    connect(btnZahlungStarten, &QPushButton::clicked, this, [this] { ZahlungStarten(); });
    for (QPushButton* k : {btnMarkieren, btnDruckansicht, btnZahlungStarten})
        zeile->addWidget(k);
    l->addLayout(zeile);
    zeile = new QHBoxLayout;
    chkNurBank = new QCheckBox(QStringLiteral("Nur der Bank zugeordnete Rechnungen anzeigen"), this);
    // This handler has no m_fuellen guard, so every toggle reloads the list from the database.
    connect(chkNurBank, &QCheckBox::toggled, this, &TfrmZahlungsverkehrNeu::auswerten);
    zeile->addWidget(chkNurBank);
    cbSortierung = new QComboBox(this);
    cbSortierung->addItems({QStringLiteral("Skonto bis/Fälligkeit"), QStringLiteral("Belegdatum"), QStringLiteral("Fälligkeit"),
                            QStringLiteral("Konto + Belegdatum + Rechnungsnummer")});
    // The index is stored in m_sortierung and saved per Bereich and user before re-evaluating. A
    // save error shows its message but the list is still evaluated. The guard keeps
    // OffenePostenEintragen from saving again the value it has just read.
    connect(cbSortierung, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_fuellen || i < 0)
            return;
        m_sortierung = i;
        try {
            ZVSortierungSpeichern(m_dm.Bereich(), m_status.BenutzerID, i);
        } catch (const storage::DbFehler& f) {
            m_dialoge.fehler(f.meldung());
        }
        auswerten();
    });
    zeile->addWidget(cbSortierung);
    chkSammelbuchung = new QCheckBox(QStringLiteral("Sammelbuchung"), this);
    // Collective booking is on by default. Its state is read only when the run starts.
    chkSammelbuchung->setChecked(true);
    zeile->addWidget(chkSammelbuchung);
    zeile->addStretch();
    l->addLayout(zeile);
    // Either date change re-runs the proposal on the current list. The execution date has no
    // handler because it is read only by ZahlungStarten.
    for (QDateEdit* d : {deFaelligBis, deSkontoBis})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (!m_fuellen)
                ZahlungenVorschlagen();
        });

    auto* teiler = new QSplitter(Qt::Vertical, this);
    twPosten = new QTreeWidget(teiler);
    twPosten->setRootIsDecorated(false);
    twPosten->setHeaderLabels({QStringLiteral("Konto"), QStringLiteral("Bezeichnung"), QStringLiteral("Rg.-Nr."), QStringLiteral("Belegnr."),
                               QStringLiteral("Bel.Datum"), QStringLiteral("Fälligkeit"), QStringLiteral("Rg.-Betrag"), QStringLiteral("Skonto bis"),
                               QStringLiteral("Skonto %"), QStringLiteral("Skonto"), QStringLiteral("offen"), QStringLiteral("Summe")});
    // AnyKeyPressed lets typing start an edit. Every cell is flagged editable, so zeileGeaendert
    // has to reject edits outside the amount columns.
    twPosten->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    connect(twPosten, &QTreeWidget::itemChanged, this, &TfrmZahlungsverkehrNeu::zeileGeaendert);
    connect(twPosten, &QTreeWidget::currentItemChanged, this, &TfrmZahlungsverkehrNeu::bewegungenZeigen);
    // Outside the amount cells a double click opens the account.
    connect(twPosten, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int spalte) {
        const int i = twPosten->indexOfTopLevelItem(item);
        if (i >= 0 && spalte != SkontoProzent && spalte != Skonto && spalte != Offen)
            emit kontoBearbeiten(ZVKundenlauf(m_art) ? 1 : 0, m_liste[i].posten.Konto);
    });
    twBewegungen = new QTreeWidget(teiler);
    twBewegungen->setRootIsDecorated(false);
    twBewegungen->setHeaderLabels({QStringLiteral("Rg.-Nr."), QStringLiteral("Belegnr."), QStringLiteral("Bel.Datum"), QStringLiteral("Fälligkeit"),
                                   QStringLiteral("Rechnung"), QStringLiteral("bisher gezahlt"), QStringLiteral("Skonto bis"), QStringLiteral("Skonto %"),
                                   QStringLiteral("Skonto"), QStringLiteral("Bemerkung")});
    // The items list gets three parts of the height and the movements list one.
    teiler->setStretchFactor(0, 3);
    teiler->setStretchFactor(1, 1);
    l->addWidget(teiler, 1);

    auto* fuss = new QHBoxLayout;
    laMarkiert = new QLabel(this);
    laGesamt = new QLabel(this);
    laBetrag = new QLabel(this);
    fuss->addWidget(laMarkiert);
    fuss->addWidget(laGesamt);
    fuss->addStretch();
    fuss->addWidget(laBetrag);
    l->addLayout(fuss);
    l->addWidget(new QLabel(QStringLiteral("Bitte beachten Sie, dass beim Verlassen des Zahlungsverkehrs alle individuellen Änderungen verworfen werden!"),
                            this));

    // The run asks for its target directory through this hook. QFileDialog returns an empty string
    // on cancel.
    ablauf.verzeichnisWaehlen = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Verzeichnisauswahl"), QString());
    };
}

void TfrmZahlungsverkehrNeu::OffenePostenEintragen(ZVLaufArt art)
{
    // m_liste is cleared first so that edits from an earlier run do not pass into auswerten for
    // the new run kind.
    m_art = art;
    m_liste.clear();
    laUeberschrift->setText(ZVUeberschrift(art));
    m_sortierung = ZVSortierungLesen(m_dm.Bereich(), m_status.BenutzerID);
    const QDate heute = QDate::currentDate();
    // The combo box and dates are set under m_fuellen so that their handlers neither save the sort
    // again nor run the proposal on the old list. Banks and the evaluation then follow exactly
    // once.
    m_fuellen = true;
    cbSortierung->setCurrentIndex(m_sortierung);
    deAusfuehren->setDate(ZVAusfuehrungVorschlag(art, heute));
    // The due and discount horizons are day counts from the options, added to today.
    deFaelligBis->setDate(heute.addDays(m_status.Optionen.ZVFaelligkeitstage));
    deSkontoBis->setDate(heute.addDays(m_status.Optionen.ZVSkontoTage));
    m_fuellen = false;
    bankenEintragen();
    auswerten();
}

void TfrmZahlungsverkehrNeu::bankenEintragen()
{
    m_fuellen = true;
    twBanken->clear();
    // The display right for cash account balances is passed to ZahlbankenEintragen together with
    // the banks to list.
    const bool salden = HatRecht(m_dm.Bereich(), m_status.MNr, m_status.BenutzerID, m_status.UserStatus, Recht::GeldkontensaldenAnzeigen,
                                 Recht::Anzeige);
    m_banken = ZahlbankenEintragen(m_status, m_dm, salden);
    for (const ZVBank& b : m_banken) {
        auto* item = new QTreeWidgetItem(twBanken, {b.Bezeichnung, b.bank.IBAN, b.bank.BIC, b.bank.Bankleitzahl, b.bank.Kontonummer,
                                                    b.saldoAnzeigen ? b.Saldo.text() : QString(), QString(), QString()});
        if (b.standard)
            item->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
    }
    // A negative preselection leaves no bank current. The selection made here is under m_fuellen
    // and so does not trigger auswerten.
    const int vorwahl = ZVBankVorwahl(m_banken);
    if (vorwahl >= 0)
        twBanken->setCurrentItem(twBanken->topLevelItem(vorwahl));
    m_fuellen = false;
}

void TfrmZahlungsverkehrNeu::bankenNeuLaden()
{
    // The previous bank is remembered by BereichID, or 0 when none is selected. A bank with that
    // ID is made current again, otherwise bankenEintragen's preselection stays. Only the totals
    // are refreshed, not the item list.
    const ZVBank* vorher = gewaehlteBank();
    const int id = vorher ? vorher->BereichID : 0;
    bankenEintragen();
    m_fuellen = true;
    for (int i = 0; i < m_banken.size(); ++i)
        if (m_banken[i].BereichID == id)
            twBanken->setCurrentItem(twBanken->topLevelItem(i));
    m_fuellen = false;
    summenZeigen();
}

const ZVBank* TfrmZahlungsverkehrNeu::gewaehlteBank() const
{
    const int i = twBanken->indexOfTopLevelItem(twBanken->currentItem());
    // Both a current item and a non-empty selection are required, because the current item can
    // remain after the selection is cleared.
    return i >= 0 && !twBanken->selectedItems().isEmpty() ? &m_banken[i] : nullptr;
}

void TfrmZahlungsverkehrNeu::auswerten()
{
    // Edited entries are copied out before m_liste is replaced and are passed to ZVAuswerten along
    // with the new data.
    QList<ZVEintrag> bearbeitete;
    for (const ZVEintrag& e : m_liste)
        if (e.bearbeitet)
            bearbeitete << e;
    QStringList warnungen;
    try {
        const ZVBank* bank = gewaehlteBank();
        // With the bank filter on but no bank selected, the list is just emptied without reading
        // the database. With the filter off the bank ID passed is 0.
        if (chkNurBank->isChecked() && !bank)
            m_liste.clear();
        else
            m_liste = ZVAuswerten(m_status, m_dm, m_art, chkNurBank->isChecked() && bank ? bank->BereichID : 0, m_sortierung, bearbeitete, warnungen);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        m_liste.clear();
    }
    // The proposal runs after every evaluation, including an emptied list after an error. Warnings
    // appear only after the list is drawn.
    kivo::ZahlungenVorschlagen(m_liste, m_art, deFaelligBis->date(), deSkontoBis->date());
    listeZeigen();
    for (const QString& w : warnungen)
        m_dialoge.warnung(w);
    emit statusText(QStringLiteral("%1 offene Posten").arg(m_liste.size()));
}

void TfrmZahlungsverkehrNeu::ZahlungenVorschlagen()
{
    kivo::ZahlungenVorschlagen(m_liste, m_art, deFaelligBis->date(), deSkontoBis->date());
    listeZeigen();
}

void TfrmZahlungsverkehrNeu::zeileFuellen(QTreeWidgetItem* item, const ZVEintrag& e)
{
    const OPPosten& p = e.posten;
    const QDate heute = QDate::currentDate();
    item->setText(Konto, QString::number(p.Konto));
    item->setText(Bezeichnung, p.Bezeichnung);
    item->setText(RgNr, p.Rechnungsnummer);
    item->setText(Belegnr, p.Belegnummer);
    item->setText(BelDatum, datum(p.Belegdatum));
    item->setText(Faelligkeit, datum(p.Nettofaelligkeit));
    item->setText(RgBetrag, p.Rechnungsbetrag.text());
    // The discount date shows only when there is a discount amount. Differing rates show "?" for
    // both rate and amount, later in bold red.
    item->setText(SkontoBis, p.SkontoBetragZiehen.istNull() ? QString() : datum(p.Skontofaelligkeit));
    item->setText(SkontoProzent, p.SkontoSaetzeVerschieden ? QStringLiteral("?") : DezimalText(p.SkontoSatzZiehen));
    item->setText(Skonto, p.SkontoSaetzeVerschieden ? QStringLiteral("?") : p.SkontoBetragZiehen.text());
    item->setText(Offen, p.Zahlbetrag.text());
    // Setting the check state emits itemChanged, which is why every caller fills rows under
    // m_fuellen.
    item->setCheckState(Konto, e.markiert ? Qt::Checked : Qt::Unchecked);
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    QFont fett = item->font(0);
    fett.setBold(true);
    for (int s : {SkontoProzent, Skonto})
        if (p.SkontoSaetzeVerschieden) {
            item->setForeground(s, Qt::red);
            item->setFont(s, fett);
        }
    // A due or discount date that is today or already past is shown in bold red.
    for (const auto& [s, d] : {std::pair{SkontoBis, p.Skontofaelligkeit}, std::pair{Faelligkeit, p.Nettofaelligkeit}})
        if (d.isValid() && heute >= d) {
            item->setForeground(s, Qt::red);
            item->setFont(s, fett);
        }
    // Credit balances (customers above 0, suppliers below 0) on light green.
    const bool guthaben = ZVKundenlauf(m_art) ? p.Saldo.istPositiv() : p.Saldo.istNegativ();
    // Every column gets the background. Items whose movements are all deleted are also struck out
    // in gray.
    for (int s = 0; s < Anzahl; ++s) {
        item->setBackground(s, guthaben ? QColor(0xdd, 0xf5, 0xdd) : QColor(Qt::white));
        if (p.alleGeloescht) {
            QFont durch = item->font(s);
            durch.setStrikeOut(true);
            item->setFont(s, durch);
            item->setForeground(s, Qt::gray);
        }
    }
}

void TfrmZahlungsverkehrNeu::listeZeigen()
{
    m_fuellen = true;
    // Rows are rebuilt under m_fuellen. The flag is cleared before row 0 becomes current, and its
    // movements are then shown through currentItemChanged.
    twPosten->clear();
    for (const ZVEintrag& e : m_liste)
        zeileFuellen(new QTreeWidgetItem(twPosten), e);
    m_fuellen = false;
    if (twPosten->topLevelItemCount() > 0)
        twPosten->setCurrentItem(twPosten->topLevelItem(0));
    summenZeigen();
}

void TfrmZahlungsverkehrNeu::summenZeigen()
{
    // The counts and totals are computed from m_liste, not from the cell texts.
    const ZVSummen s = ZVSummenBilden(m_liste);
    laMarkiert->setText(QStringLiteral("markierte OP: %1").arg(s.markiert));
    laGesamt->setText(QStringLiteral("Gesamtanzahl OP: %1").arg(s.gesamt));
    laBetrag->setText((ZVKundenlauf(m_art) ? QStringLiteral("Überweisungsbetrag: ") : QStringLiteral("Zahlbetrag: ")) + s.summe.text());
    m_fuellen = true;
    // The run of one account's items shows its sum on its last line (only with the sort by account).
    for (int i = 0; i < twPosten->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = twPosten->topLevelItem(i);
        // gruppensummen is keyed by row index and shown only for sort order 3. Every other row
        // gets its Summe cell cleared.
        const bool zeigen = m_sortierung == 3 && s.gruppensummen.contains(i);
        const Betrag summe = s.gruppensummen.value(i);
        item->setText(Summe, zeigen ? summe.text() : QString());
        item->setForeground(Summe, summe.istNegativ() ? Qt::red : Qt::black);
    }
    // Columns 6 and 7 show the run total and the balance minus it, only for banks whose balance
    // may be shown. For example, a balance of 1000 and a total of 250 give 750.
    for (int i = 0; i < m_banken.size() && i < twBanken->topLevelItemCount(); ++i) {
        QTreeWidgetItem* b = twBanken->topLevelItem(i);
        const bool zeigen = m_banken[i].saldoAnzeigen;
        b->setText(6, zeigen ? s.summe.text() : QString());
        b->setText(7, zeigen ? (m_banken[i].Saldo - s.summe).text() : QString());
    }
    m_fuellen = false;
}

// This runs without m_fuellen, so the itemChanged signal reaches zeileGeaendert, which updates the
// entry and the totals.
void TfrmZahlungsverkehrNeu::markieren(int zeile, bool an)
{
    if (QTreeWidgetItem* item = twPosten->topLevelItem(zeile))
        item->setCheckState(Konto, an ? Qt::Checked : Qt::Unchecked);
}

// An out-of-range row returns false. Otherwise the row is always redrawn from the entry, replacing
// rejected text with the stored value, and true is returned only when the setter reported no
// message.
bool TfrmZahlungsverkehrNeu::zelleSetzen(int zeile, int spalte, const QString& text)
{
    if (zeile < 0 || zeile >= m_liste.size())
        return false;
    ZVEintrag& e = m_liste[zeile];
    QString fehler;
    if (spalte == SkontoProzent) {
        bool ok = false;
        // A comma is accepted as the decimal separator, so "2,5" becomes 2.5.
        const double satz = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        fehler = ok ? ZVSkontoSatzSetzen(e, satz) : QStringLiteral("Ungültiger Skontosatz!");
    } else {
        // Any column other than the rate and the discount is treated as the payment amount.
        // zeileGeaendert only passes Offen here.
        const auto betrag = Betrag::ausEingabe(text, OhneKomma::Euro);
        if (spalte == Skonto)
            fehler = betrag ? ZVSkontoBetragSetzen(e, *betrag) : QStringLiteral("Ungültiger Skontobetrag!");
        else
            fehler = betrag ? ZVZahlbetragSetzen(e, *betrag) : QStringLiteral("Ungültiger Zahlbetrag!");
    }
    if (!fehler.isEmpty())
        m_dialoge.fehler(fehler);
    m_fuellen = true;
    zeileFuellen(twPosten->topLevelItem(zeile), e);
    m_fuellen = false;
    summenZeigen();
    return fehler.isEmpty();
}

void TfrmZahlungsverkehrNeu::zeileGeaendert(QTreeWidgetItem* item, int spalte)
{
    if (m_fuellen)
        return;
    const int i = twPosten->indexOfTopLevelItem(item);
    if (i < 0)
        return;
    // A changed check mark flags the entry as edited, so the next auswerten hands it back to
    // ZVAuswerten.
    if (spalte == Konto) {
        m_liste[i].markiert = item->checkState(Konto) == Qt::Checked;
        m_liste[i].bearbeitet = true;
        summenZeigen();
        return;
    }
    if (spalte == SkontoProzent || spalte == Skonto || spalte == Offen) {
        // A call after the edit closes: the list must not be refilled while its editor is still open.
        const QString text = item->text(spalte);
        QMetaObject::invokeMethod(this, [this, i, spalte, text] { zelleSetzen(i, spalte, text); }, Qt::QueuedConnection);
        return;
    }
    m_fuellen = true;
    zeileFuellen(item, m_liste[i]);   // other columns are not editable
    m_fuellen = false;
}

void TfrmZahlungsverkehrNeu::bewegungenZeigen()
{
    twBewegungen->clear();
    const int i = twPosten->indexOfTopLevelItem(twPosten->currentItem());
    if (i < 0 || i >= m_liste.size())
        return;
    const OPPosten& p = m_liste[i].posten;
    try {
        ZahlungslaufSpeicher zv(m_dm.Daten());
        for (const OPBewegung& b : OPBewegungenLesen(m_dm, p.Konto, p.Rechnungsnummer)) {
            QString bemerkung = b.Bemerkung;
            // Empty remarks are filled in. A negative BuchungsID means the entry was created by
            // hand. Otherwise, a movement with a payment amount gets the number of the collector
            // zv finds for the booking, if that number is positive.
            if (bemerkung.isEmpty() && b.BuchungsID < 0)
                bemerkung = QStringLiteral("manuell angelegt");
            else if (bemerkung.isEmpty() && !b.ZahlBetrag.istNull())
                if (const int sammler = zv.sammlerZurBuchung(p.BuchungsID); sammler > 0)
                    bemerkung = QStringLiteral("Sammler-#%1 ").arg(sammler);
            new QTreeWidgetItem(twBewegungen, {b.Rechnungsnummer, b.Belegnummer, datum(b.Belegdatum), datum(b.Faelligkeit), b.RechBetrag.text(),
                                               b.ZahlBetrag.text(), datum(b.Skontofaelligkeit), DezimalText(b.SkontoSatz), b.Skonto.text(), bemerkung});
        }
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    if (twBewegungen->topLevelItemCount() > 0)
        twBewegungen->setCurrentItem(twBewegungen->topLevelItem(0));
}

bool TfrmZahlungsverkehrNeu::ZahlungStarten()
{
    ZVLauf lauf;
    // ZahlungsLaufPruefen fills lauf. On failure its aktion chooses the follow-up signal, and the
    // bank is offered for editing only when one is selected.
    const ZVPruefErgebnis p = ZahlungsLaufPruefen(m_status, m_dm, m_dialoge, m_art, gewaehlteBank(), deAusfuehren->date(), m_liste, true, lauf);
    if (!p.ok) {
        if (p.aktion == ZVPruefAktion::SepaUmstellung)
            emit sepaUmstellungStarten();
        else if (p.aktion == ZVPruefAktion::ZahlbankBearbeiten && gewaehlteBank())
            emit zahlbankBearbeiten(gewaehlteBank()->BereichID);
        else if (p.aktion == ZVPruefAktion::KontoBearbeiten)
            emit kontoBearbeiten(ZVKundenlauf(m_art) ? 1 : 0, p.konto);
        return false;
    }
    lauf.sammelbuchung = chkSammelbuchung->isChecked();
    // The button stays disabled while the run executes. On a DbFehler e keeps its
    // default-constructed value.
    btnZahlungStarten->setEnabled(false);
    ZVErgebnis e;
    try {
        e = kivo::ZahlungStarten(m_status, m_dm, m_dialoge, lauf, ablauf);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    btnZahlungStarten->setEnabled(true);
    // After a successful run m_liste is cleared before auswerten, so no edited entries pass into
    // the reloaded list.
    if (e.ok) {
        m_liste.clear();
        auswerten();
        emit geaendert();
    }
    return e.ok;
}

void TfrmZahlungsverkehrNeu::DruckansichtZeigen()
{
    const ZVBank* bank = gewaehlteBank();
    // Without a selected bank there is no preview.
    if (!bank)
        return;
    bool geloescht = false;
    // The rows are written for the user before the report is built. The deleted-items note is
    // added when ZVVorschlagslisteZeilen sets geloescht, and the title depends on whether the run
    // is a direct debit.
    const QList<tZVVorschlag> zeilen = ZVVorschlagslisteZeilen(m_liste, geloescht);
    try {
        ZahlungslaufSpeicher(m_dm.Daten()).vorschlagslisteSchreiben(m_status.BenutzerID, zeilen);
        const QString titel = ZVLastschrift(m_art) ? QStringLiteral("ZV-Einzugsliste") : QStringLiteral("ZV-Vorschlagsliste");
        BerichtsvorschauZeigen(ZVVorschlagslisteBericht(m_status, m_dm, titel, bank->Bezeichnung,
                                                        geloescht ? QStringLiteral("gelöschte OPs sind durchgestrichen") : QString()),
                               this);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
}

} // namespace kivo
