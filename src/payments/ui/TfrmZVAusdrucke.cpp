/*
 * Shows the payment-run collectors in the upper list and the transfer lines of the current one in
 * the lower list. Every action on a collector goes through gewaehlterSammler. It returns 0 unless
 * the current row maps into m_sammler and the collector is visible in the user's list view. Print
 * and mail only emit the ID. Resending the payment files first finds them on disk and then emits
 * their paths. m_sammler is rebuilt in the same order as twSammler's top-level items, so a row
 * index is also a list index. UeberweisungenEintragen must run before any selection yields an ID.
 */
#include "payments/ui/TfrmZVAusdrucke.h"

#include "app/Listensicht.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"
#include "storage/DbFehler.h"
#include "storage/Pfade.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

TfrmZVAusdrucke::TfrmZVAusdrucke(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QWidget(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* l = new QVBoxLayout(this);
    auto* menue = new QHBoxLayout;
    btnDrucken = new QPushButton(QStringLiteral("Bankensammler drucken"), this);
    btnZuschicken = new QPushButton(QStringLiteral("Bankensammler zuschicken"), this);
    btnDateienZuschicken = new QPushButton(QStringLiteral("Zahlungsdatei(en) zuschicken"), this);
    for (QPushButton* k : {btnDrucken, btnZuschicken, btnDateienZuschicken})
        menue->addWidget(k);
    menue->addStretch();
    l->addLayout(menue);
    // gewaehlterSammler is called twice and re-checks visibility against the database each time. A
    // result of 0 (no row, locked collector or read error) emits nothing.
    connect(btnDrucken, &QPushButton::clicked, this, [this] {
        if (gewaehlterSammler() > 0)
            emit bankensammlerDrucken(gewaehlterSammler());
    });
    connect(btnZuschicken, &QPushButton::clicked, this, [this] {
        if (gewaehlterSammler() > 0)
            emit bankensammlerZuschicken(gewaehlterSammler());
    });
    connect(btnDateienZuschicken, &QPushButton::clicked, this, &TfrmZVAusdrucke::dateienZuschickenClick);

    twSammler = new QTreeWidget(this);
    twSammler->setRootIsDecorated(false);
    twSammler->setHeaderLabels({QStringLiteral("Zahlart"), QStringLiteral("Erfassungsbereich"), QStringLiteral("Kontonummer"), QStringLiteral("IBAN"),
                                QStringLiteral("Ausgeführt am"), QStringLiteral("Summe"), QStringLiteral("ausgefuehrt von")});
    connect(twSammler, &QTreeWidget::currentItemChanged, this, &TfrmZVAusdrucke::zeilenZeigen);
    l->addWidget(twSammler, 1);
    laHinweis = new QLabel(this);
    l->addWidget(laHinweis);
    twZeilen = new QTreeWidget(this);
    twZeilen->setRootIsDecorated(false);
    twZeilen->setHeaderLabels({QStringLiteral("Empfänger"), QStringLiteral("Rechnungsnummer"), QStringLiteral("Rg.-Datum"), QStringLiteral("Kundennummer"),
                               QStringLiteral("Betrag"), QStringLiteral("Bankleitzahl"), QStringLiteral("Kontonummer"), QStringLiteral("IBAN"),
                               QStringLiteral("Summe")});
    l->addWidget(twZeilen, 1);
}

void TfrmZVAusdrucke::UeberweisungenEintragen(bool alle)
{
    // The resend button's visibility follows m_status.Online and is refreshed on every load.
    btnDateienZuschicken->setVisible(m_status.Online);
    twSammler->clear();
    twZeilen->clear();
    // On a read error the message is shown and the list stays empty, so the hint below reads as if
    // there were no transfers.
    try {
        // The flag is inverted before it reaches SammlerLesen.
        m_sammler = SammlerLesen(m_dm, !alle);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        m_sammler.clear();
    }
    laHinweis->setText(m_sammler.isEmpty() ? QStringLiteral("Keine Überweisungen vorhanden") : QString());
    for (const SammlerZeile& s : m_sammler) {
        auto* item = new QTreeWidgetItem(twSammler, {QString(), s.BereichsBezeichnung, s.ErstellerKontonummer, s.ErstellerIBAN,
                                                     s.ErstelltAm.toString(QStringLiteral("dd.MM.yyyy hh:mm")), s.SummevonZahlBetrag.text(),
                                                     s.AusgefuehrtVon});
        // Column 0 carries only an icon and tooltip. ZahlArt 0 counts as direct debits and any
        // other value as payments.
        item->setIcon(0, style()->standardIcon(s.ZahlArt == 0 ? QStyle::SP_ArrowLeft : QStyle::SP_ArrowRight));
        item->setToolTip(0, s.ZahlArt == 0 ? QStringLiteral("Bankeinzüge") : QStringLiteral("Zahlungen"));
    }
    // Making the first row current emits currentItemChanged, so zeilenZeigen fills the lines of
    // that collector at once.
    if (twSammler->topLevelItemCount() > 0)
        twSammler->setCurrentItem(twSammler->topLevelItem(0));
}

int TfrmZVAusdrucke::gewaehlterSammler() const
{
    // With no current item indexOfTopLevelItem gives -1, which the range check turns into 0.
    const int i = twSammler->indexOfTopLevelItem(twSammler->currentItem());
    if (i < 0 || i >= m_sammler.size())
        return 0;
    try {
        // A database error during the visibility check is swallowed and treated like a locked
        // collector, with no message.
        if (!SammlerSichtbar(m_dm, m_sammler[i].ID, ListenSichtErmitteln(m_status, m_dm)))
            return 0;
    } catch (const storage::DbFehler&) {
        return 0;
    }
    return m_sammler[i].ID;
}

void TfrmZVAusdrucke::zeilenZeigen()
{
    twZeilen->clear();
    // The index is checked on its own so that an empty or stale selection just clears the lines.
    // Only a real row that gewaehlterSammler rejects shows the lock hint.
    const int i = twSammler->indexOfTopLevelItem(twSammler->currentItem());
    if (i < 0 || i >= m_sammler.size())
        return;
    const int id = gewaehlterSammler();
    if (id <= 0) {
        laHinweis->setText(QStringLiteral("Dieser Sammler ist für Sie gesperrt!"));
        return;
    }
    laHinweis->clear();
    try {
        // Sums are built for the collector before its lines are read. A line's Summe cell stays
        // empty when its sum is null.
        ZahlungslaufSpeicher zv(m_dm.Daten());
        zv.summenBilden(id);
        for (const UeberweisungsZeile& u : zv.sammlerZeilen(id))
            new QTreeWidgetItem(twZeilen, {u.Empfaenger, u.Rechnungsnummer, u.Rechnungsdatum.toString(QStringLiteral("dd.MM.yyyy")), u.Kundennummer,
                                           u.ZahlBetrag.text(), u.Bankleitzahl, u.Kontonummer, u.IBAN, u.Summe.istNull() ? QString() : u.Summe.text()});
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
}

void TfrmZVAusdrucke::dateienZuschickenClick()
{
    const int id = gewaehlterSammler();
    SammlerKopf k;
    // With id 0 the header is not read at all. An unreadable header also returns without a
    // message.
    if (id <= 0 || !ZahlungslaufSpeicher(m_dm.Daten()).sammlerKopf(id, k))
        return;
    // The files are searched under the operating directory built from KivoVerzeichnis, Bereich and
    // MNr, with a trailing slash added.
    const QStringList dateien = SammlerDateien(storage::BetriebVerzeichnis(m_status.KivoVerzeichnis, m_status.Bereich, m_status.MNr) + QLatin1Char('/'), k);
    if (dateien.isEmpty()) {
        m_dialoge.fehler(QStringLiteral("Die Zahlungsdatei(en) für den ausgewählten ZV-Ausdruck wurde(n) nicht gefunden!"));
        return;
    }
    emit dateienZuschicken(dateien);
}

} // namespace kivo
