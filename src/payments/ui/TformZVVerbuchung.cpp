/*
 * Lets the user pick one collector from a list read from the database and returns its ID and
 * total. Execute calls vorbereiten, which sets the title and loads the rows, then runs the modal
 * loop. A double click or "verbuchen" accepts only when SammlerWahlPruefen returns no error text
 * for the current row and the stored amount. Each tree row keeps its index into m_sammler, which
 * gewaehlt uses to find the read data again. "entfernen" takes a collector out after a rights
 * check and a confirmation, then reloads the list.
 */
#include "payments/ui/TformZVVerbuchung.h"

#include "app/Rechte.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

namespace {
QString geld(Betrag betrag) { return betrag.text(); }
}

TformZVVerbuchung::TformZVVerbuchung(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* l = new QVBoxLayout(this);
    twSammler = new QTreeWidget(this);
    twSammler->setRootIsDecorated(false);
    twSammler->setHeaderLabels({QStringLiteral("Zahlart"), QStringLiteral("Erfassungsbereich"), QStringLiteral("Kontonummer"),
                                QStringLiteral("IBAN"), QStringLiteral("Ausgeführt am"), QStringLiteral("Summe"),
                                QStringLiteral("ausgefuehrt von")});
    // A double click takes the same path as "verbuchen", so it cannot close the dialog with a row
    // the check refuses.
    connect(twSammler, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (verbuchenClick())
            accept();
    });
    l->addWidget(twSammler);
    auto* k = new QHBoxLayout;
    k->addStretch();
    btnVerbuchen = new QPushButton(QStringLiteral("verbuchen"), this);
    btnEntfernen = new QPushButton(QStringLiteral("entfernen"), this);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    k->addWidget(btnVerbuchen);
    k->addWidget(btnEntfernen);
    k->addWidget(btnAbbrechen);
    l->addLayout(k);
    connect(btnVerbuchen, &QPushButton::clicked, this, [this] {
        if (verbuchenClick())
            accept();
    });
    connect(btnEntfernen, &QPushButton::clicked, this, &TformZVVerbuchung::entfernenClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 360);
}

void TformZVVerbuchung::laden()
{
    twSammler->clear();
    try {
        // A failed read shows the database message and leaves the list empty, so the dialog still
        // opens, with no rows.
        m_sammler = SammlerLesen(m_dm, true);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        m_sammler.clear();
    }
    for (int i = 0; i < m_sammler.size(); ++i) {
        const auto& s = m_sammler[i];
        // ZahlArt 0 is shown as "Einzug" and any other value as "Zahlung".
        auto* item = new QTreeWidgetItem(twSammler, {s.ZahlArt == 0 ? QStringLiteral("Einzug") : QStringLiteral("Zahlung"),
                                                     s.BereichsBezeichnung, s.ErstellerKontonummer, s.ErstellerIBAN,
                                                     s.ErstelltAm.toString(QStringLiteral("dd.MM.yyyy HH:mm")), geld(s.SummevonZahlBetrag),
                                                     s.AusgefuehrtVon});
        // The row stores its position in m_sammler, not the collector ID. It is only valid until
        // the next laden.
        item->setData(0, Qt::UserRole, i);
        item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TformZVVerbuchung::vorbereiten(bool mitBetrag, Betrag betrag)
{
    m_mitBetrag = mitBetrag;
    m_betrag = betrag;
    setWindowTitle(SammlerVerbuchungTitel(mitBetrag, betrag));
    laden();
}

const SammlerZeile* TformZVVerbuchung::gewaehlt() const
{
    const QTreeWidgetItem* item = twSammler->currentItem();
    if (!item)
        return nullptr;
    const int i = item->data(0, Qt::UserRole).toInt();
    // A stored index outside m_sammler gives nullptr, the same as having no current row.
    return i >= 0 && i < m_sammler.size() ? &m_sammler[i] : nullptr;
}

bool TformZVVerbuchung::verbuchenClick()
{
    // When nothing is selected, SammlerWahlPruefen receives nullptr. Any non-empty text it returns
    // refuses the choice and keeps the dialog open.
    const QString fehler = SammlerWahlPruefen(gewaehlt(), m_mitBetrag, m_betrag);
    if (!fehler.isEmpty()) {
        m_dialoge.fehler(fehler);
        return false;
    }
    return true;
}

void TformZVVerbuchung::entfernenClick()
{
    const SammlerZeile* s = gewaehlt();
    if (!s)
        return;
    // Taking a collector out of the booking choice changes payment data.
    if (m_status.NurLesen || !HatRecht(m_dm.Bereich(), m_status.MNr, m_status.BenutzerID, m_status.UserStatus, 0, Recht::Zahlungsverkehr)) {
        m_dialoge.fehler(QString::fromUtf8(kKeineBerechtigung));
        return;
    }
    if (m_dialoge.frageJaNein(QStringLiteral("Möchten Sie den Sammler wirklich aus der Liste entfernen!"), MeldungsArt::Warnung, Antwort::Nein)
        != Antwort::Ja)
        return;
    // Whether or not the removal fails, the list is read again, so it shows what the database now
    // holds.
    try {
        SammlerEntfernen(m_dm, s->ID);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    laden();
}

bool TformZVVerbuchung::Execute(bool mitBetrag, Betrag& betrag, int& sammlerID)
{
    vorbereiten(mitBetrag, betrag);
    // Cancelling, or accepting with no current row, resets betrag to a default Betrag and leaves
    // sammlerID untouched.
    if (exec() != QDialog::Accepted || !gewaehlt()) {
        betrag = Betrag();
        return false;
    }
    sammlerID = gewaehlt()->ID;
    // betrag is overwritten with the chosen collector's total, whatever amount was passed in.
    betrag = gewaehlt()->SummevonZahlBetrag;
    return true;
}

} // namespace kivo
