/*
 * Builds a search form above a TfrmErfassungsliste. suchen reads the fields into an
 * ErfassungsSuche, queries either the bookings or the deleted ones, and shows the hits. The result
 * and its table choice are kept in m_treffer and m_geloeschte, which the print preview reads.
 * belegnummerSuchen presets the fields and runs the same search, and a double click on a hit opens
 * the open item for that booking.
 */
#include "booking/ui/TfrmErfassungssuche.h"
#include "app/Listensicht.h"
#include <QTreeView>
#include "reports/Auswertungen.h"
#include "reports/ui/Berichtsvorschau.h"

#include "booking/Eingabe.h"
#include "booking/Erfassungsliste.h"
#include "booking/ui/TfrmErfassungsliste.h"
#include "payments/ui/TformOP.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/Datenbank.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kivo {

TfrmErfassungssuche::TfrmErfassungssuche(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QWidget(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    setObjectName(QStringLiteral("TfrmErfassungssuche"));
    auto* l = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    auto datum = [this] {
        auto* d = new QDateEdit(this);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        return d;
    };
    deVon = datum();
    deBis = datum();
    edTS = new QLineEdit(this);
    edBetragVon = new QLineEdit(this);
    edBetragBis = new QLineEdit(this);
    edKonto = new QLineEdit(this);
    // At most nine digits are accepted, so toInt in suchen stays within int range.
    edKonto->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edKonto));
    edText = new QLineEdit(this);
    edBelegnummer = new QLineEdit(this);
    edRechnungsnummer = new QLineEdit(this);
    cbTabelle = new QComboBox(this);
    cbTabelle->addItems({QStringLiteral("Erfassungen"), QStringLiteral("gelöschte Erfassungen")});
    btnSuchen = new QPushButton(QStringLiteral("Suchen"), this);
    const QList<QPair<QString, QWidget*>> felder = {
        {QStringLiteral("von:"), deVon}, {QStringLiteral("bis:"), deBis}, {QStringLiteral("Textschlüssel:"), edTS},
        {QStringLiteral("Konto:"), edKonto}, {QStringLiteral("Erfassungstext:"), edText}, {QStringLiteral("Belegnummer:"), edBelegnummer},
        {QStringLiteral("Rech-Nr.:"), edRechnungsnummer}};
    int zeile = 0;
    // The fields are placed four per grid row, each label in an even column and its field in the
    // next one. The seven fields fill rows 0 and 1; for example, index 5 (Belegnummer) goes to row
    // 1, columns 2 and 3.
    for (const auto& [text, feld] : felder) {
        g->addWidget(new QLabel(text, this), zeile / 4, (zeile % 4) * 2);
        g->addWidget(feld, zeile / 4, (zeile % 4) * 2 + 1);
        ++zeile;
    }
    // Row 2 is left free by the seven fields, so the amount range and the table choice go there.
    g->addWidget(new QLabel(QStringLiteral("Betrag:"), this), 2, 0);
    auto* betrag = new QHBoxLayout;
    betrag->addWidget(edBetragVon);
    betrag->addWidget(new QLabel(QStringLiteral("bis"), this));
    betrag->addWidget(edBetragBis);
    g->addLayout(betrag, 2, 1, 1, 3);
    g->addWidget(cbTabelle, 2, 4, 1, 2);
    g->addWidget(btnSuchen, 2, 7);
    btnDruckansicht = new QPushButton(QStringLiteral("Druckansicht"), this);
    g->addWidget(btnDruckansicht, 1, 7);
    // The preview prints the last stored result, not what the fields hold now.
    connect(btnDruckansicht, &QPushButton::clicked, this,
            [this] { BerichtsvorschauZeigen(SuchergebnisBericht(m_status, m_treffer, m_geloeschte), this); });
    l->addLayout(g);
    liste = new TfrmErfassungsliste(this);
    // Results read in date order (the entry list's newest-first is for typing).
    liste->tvErfassungen->sortByColumn(TfrmErfassungsliste::Belegdatum, Qt::AscendingOrder);
    l->addWidget(liste, 1);
    const QDate heute = QDate::currentDate();
    // By default the range runs from January 1 of the current year through today.
    deVon->setDate(QDate(heute.year(), 1, 1));
    deBis->setDate(heute);
    connect(btnSuchen, &QPushButton::clicked, this, &TfrmErfassungssuche::suchen);
    // A double click shows the open item the booking made.
    connect(liste, &TfrmErfassungsliste::bearbeitenAngefordert, this, [this] {
        const ErfassungsZeile* z = liste->ersteAuswahl();
        if (!z)
            return;
        TformOP form(m_status, m_dm, m_dialoge, this);
        // The call returns false when the booking made no open item, and the form is then not
        // shown.
        if (!form.bearbeitenVorbereiten(-1, z->BuchungsID, true)) {
            m_dialoge.information(QStringLiteral("Zu dieser Erfassung gibt es keinen offenen Posten."));
            return;
        }
        form.exec();
    });
    // Enter in any text field starts the search; the date edits and the combo box are not
    // connected.
    for (QLineEdit* e : {edTS, edBetragVon, edBetragBis, edKonto, edText, edBelegnummer, edRechnungsnummer})
        connect(e, &QLineEdit::returnPressed, this, &TfrmErfassungssuche::suchen);
}

void TfrmErfassungssuche::suchen()
{
    ErfassungsSuche s;
    s.von = deVon->date();
    s.bis = deBis->date();
    s.TSName = edTS->text().trimmed();
    Betrag betrag;
    // Each bound counts as set only when its text is not blank, and an invalid amount stops the
    // search before the query runs.
    if (!edBetragVon->text().trimmed().isEmpty()) {
        if (!BetragAusText(edBetragVon->text(), betrag)) {
            m_dialoge.fehler(QStringLiteral("Ungültiger Betrag!"));
            return;
        }
        s.betragVonGesetzt = true;
        s.betragVon = betrag;
    }
    if (!edBetragBis->text().trimmed().isEmpty()) {
        if (!BetragAusText(edBetragBis->text(), betrag)) {
            m_dialoge.fehler(QStringLiteral("Ungültiger Betrag!"));
            return;
        }
        s.betragBisGesetzt = true;
        s.betragBis = betrag;
    }
    // An empty field gives 0.
    s.konto = edKonto->text().toInt();
    s.Buchungstext = edText->text().trimmed();
    s.Belegnummer = edBelegnummer->text().trimmed();
    s.Rechnungsnummer = edRechnungsnummer->text().trimmed();
    s.geloeschte = cbTabelle->currentIndex() == 1;
    try {
        // m_treffer and m_geloeschte change only when the query succeeds, so on a DbFehler the
        // list and the preview keep the previous result.
        m_treffer = ErfassungenEintragenSuche(m_dm, s, ListenSichtErmitteln(m_status, m_dm));
        m_geloeschte = s.geloeschte;
        // Area kind 1 lies outside the invoice kinds 3 to 5, so the list shows income and expense
        // columns, with split rows included.
        liste->zeilenSetzen(m_treffer, 1, true);
        emit anzahlGeaendert(QStringLiteral("%1 Erfassungen gefunden").arg(liste->zeilenAnzahl()));
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
}

void TfrmErfassungssuche::belegnummerSuchen(const QString& belegnummer)
{
    // All other criteria are cleared so that only the receipt number and the date range filter.
    for (QLineEdit* e : {edTS, edBetragVon, edBetragBis, edKonto, edText, edRechnungsnummer})
        e->clear();
    edBelegnummer->setText(belegnummer);
    cbTabelle->setCurrentIndex(0);
    // The range starts at the company's entry start, or at a fixed early date when that is not
    // valid.
    const QDate beginn = m_status.Firma.ErfassungsBeginn.isValid() ? m_status.Firma.ErfassungsBeginn : QDate(2000, 1, 1);
    deVon->setDate(beginn);
    deBis->setDate(QDate::currentDate());
    suchen();
}

} // namespace kivo
