/*
 * Keeps an ordered list of split accounts in a two-column tree: the account number in column 0 and
 * its name, read from the archive, in column 1. konten() reads the numbers back from column 0 in
 * display order, so the tree is the only store of the choice. Each change to the rows ends in
 * hervorheben(), which bolds the first row while the main-account box is shown and checked.
 * hauptkontoRegel() lets the key's main account force that box on or off, or leave it to the user.
 */
#include "booking/ui/TfrmAufteilungskontenAuswahl.h"

#include "accounts/Konten.h"
#include "accounts/ui/TformKontoauswahl.h"
#include "common/Dialoge.h"
#include "common/Kontenarten.h"
#include "common/Kontenbereichsgrenzen.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

TfrmAufteilungskontenAuswahl::TfrmAufteilungskontenAuswahl(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge,
                                                           bool mitSchaltern, QWidget* eltern)
    : QWidget(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    auto* gruppe = new QGroupBox(QStringLiteral("Aufteilungskonten"), this);
    aussen->addWidget(gruppe);
    auto* l = new QHBoxLayout(gruppe);
    twKonten = new QTreeWidget(gruppe);
    twKonten->setRootIsDecorated(false);
    twKonten->setHeaderLabels({QStringLiteral("Konto"), QStringLiteral("Bezeichnung")});
    l->addWidget(twKonten, 1);
    auto* k = new QVBoxLayout;
    btnHinzufuegen = new QPushButton(QStringLiteral("hinzufügen"), gruppe);
    btnEntfernen = new QPushButton(QStringLiteral("entfernen"), gruppe);
    btnHoch = new QPushButton(QStringLiteral("nach oben"), gruppe);
    btnRunter = new QPushButton(QStringLiteral("nach unten"), gruppe);
    for (auto* b : {btnHinzufuegen, btnEntfernen, btnHoch, btnRunter})
        k->addWidget(b);
    k->addStretch();
    l->addLayout(k);
    chkArchivAnzeigen = new QCheckBox(QStringLiteral("Archivaufteilungskonten des Erfassungsbereichs anzeigen"), this);
    chkErstesHauptkonto = new QCheckBox(QStringLiteral("Erstes Konto als Hauptkonto übernehmen (nur im WE und RA)"), this);
    // The archive box starts checked even when it is hidden, so without the switches it still
    // reads as checked.
    chkArchivAnzeigen->setChecked(true);
    aussen->addWidget(chkArchivAnzeigen);
    aussen->addWidget(chkErstesHauptkonto);
    chkArchivAnzeigen->setVisible(mitSchaltern);
    chkErstesHauptkonto->setVisible(mitSchaltern);
    connect(btnHinzufuegen, &QPushButton::clicked, this, &TfrmAufteilungskontenAuswahl::auswahlHinzufuegen);
    connect(btnEntfernen, &QPushButton::clicked, this, &TfrmAufteilungskontenAuswahl::entfernen);
    connect(btnHoch, &QPushButton::clicked, this, [this] { verschieben(-1); });
    connect(btnRunter, &QPushButton::clicked, this, [this] { verschieben(1); });
    // Checking or unchecking the main-account box bolds or unbolds the first row at once.
    connect(chkErstesHauptkonto, &QCheckBox::toggled, this, &TfrmAufteilungskontenAuswahl::hervorheben);
}

void TfrmAufteilungskontenAuswahl::kontenSetzen(const QList<int>& konten)
{
    twKonten->clear();
    for (int k : konten)
        new QTreeWidgetItem(twKonten, {QString::number(k), KontoBezeichnungLesen(m_dm.Archiv(), m_status.MNr, k)});
    // Called after every row is added, so the bold first row matches the new list.
    hervorheben();
}

QList<int> TfrmAufteilungskontenAuswahl::konten() const
{
    QList<int> liste;
    for (int i = 0; i < twKonten->topLevelItemCount(); ++i)
        liste << twKonten->topLevelItem(i)->text(0).toInt();
    return liste;
}

bool TfrmAufteilungskontenAuswahl::hinzufuegen(int konto)
{
    // konten() scans every row, so a number already listed anywhere is refused and the list never
    // holds an account twice.
    if (konten().contains(konto)) {
        m_dialoge.fehler(QStringLiteral("Das ausgewählte Konto befindet sich bereits in der Liste der Aufteilungskonten!"));
        return false;
    }
    auto* item = new QTreeWidgetItem(twKonten, {QString::number(konto), KontoBezeichnungLesen(m_dm.Archiv(), m_status.MNr, konto)});
    // The new row becomes the current one, so the move buttons act on it straight away.
    twKonten->setCurrentItem(item);
    hervorheben();
    return true;
}

void TfrmAufteilungskontenAuswahl::auswahlHinzufuegen()
{
    TformKontoauswahl::Reiter reiter;
    reiter.sachkonten = true;
    reiter.kostenkonten = true;
    TformKontoauswahl auswahl(m_status, m_dm, m_dialoge, this);
    int konto = 0;
    if (auswahl.KontoAuswahl(konto, reiter) && konto != 0)
        hinzufuegen(konto);
}

void TfrmAufteilungskontenAuswahl::entfernen()
{
    // Without a current row the pointer is null and delete does nothing; the bolding still runs.
    delete twKonten->currentItem();
    hervorheben();
}

void TfrmAufteilungskontenAuswahl::verschieben(int richtung)
{
    QTreeWidgetItem* item = twKonten->currentItem();
    if (!item)
        return;
    const int von = twKonten->indexOfTopLevelItem(item);
    const int nach = von + richtung;
    // Example: the first row with richtung -1 gives nach -1, and the last row with +1 gives nach
    // equal to the count; both leave the list unchanged.
    if (nach < 0 || nach >= twKonten->topLevelItemCount())
        return;
    twKonten->takeTopLevelItem(von);
    // The row is taken out and put back at its new index; making it current again keeps repeated
    // clicks moving the same row.
    twKonten->insertTopLevelItem(nach, item);
    twKonten->setCurrentItem(item);
    hervorheben();
}

void TfrmAufteilungskontenAuswahl::hauptkontoRegel(int konto)
{
    // A ledger account turns the box off and locks it, a cost-supplier account turns it on and
    // locks it, and any other account only unlocks it and keeps its state.
    if (konto != 0 && IstImKontenbereich(m_status, konto, Bereich::Sachkonten)) {
        chkErstesHauptkonto->setChecked(false);
        chkErstesHauptkonto->setEnabled(false);
    } else if (IstKostenLieferantenkonto(konto)) {
        chkErstesHauptkonto->setChecked(true);
        chkErstesHauptkonto->setEnabled(false);
    } else {
        chkErstesHauptkonto->setEnabled(true);
    }
}

void TfrmAufteilungskontenAuswahl::hervorheben()
{
    for (int i = 0; i < twKonten->topLevelItemCount(); ++i) {
        QFont f = twKonten->topLevelItem(i)->font(0);
        // isHidden() is true only after an explicit hide, so the constructor's setVisible(false)
        // without switches stops all bolding, even before the window is shown.
        f.setBold(i == 0 && !chkErstesHauptkonto->isHidden() && chkErstesHauptkonto->isChecked());
        for (int c = 0; c < 2; ++c)
            twKonten->topLevelItem(i)->setFont(c, f);
    }
}

} // namespace kivo
