/*
 * Two linked lists: central regulators on the left, and the partner suppliers of the selected
 * regulator on the right. Each list item carries its account number in Qt::UserRole, and gewaehlt
 * reads it back, with 0 meaning nothing is selected. KooperationenEintragen refills the left list
 * under a signal blocker, restores the selection, then explicitly reloads the right list. Every
 * change to the lists ends in knoepfeSetzen, which enables the buttons from read-only state and
 * the two selections. The supplier picker is the replaceable lieferantWaehlen function.
 */
#include "accounts/ui/TfrmKooperationen.h"

#include "accounts/Kooperationen.h"
#include "accounts/ui/TformKontoauswahl.h"
#include "common/ProgrammStatus.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kivo {

namespace {

// Clears and rebuilds the list. Accounts not found get the error icon, and each item stores its
// account number for gewaehlt.
void fuellen(QListWidget* liste, const QList<KooperationsKonto>& konten)
{
    liste->clear();
    for (const KooperationsKonto& k : konten) {
        auto* zeile = new QListWidgetItem(QIcon(k.gefunden ? QStringLiteral(":/icons/stammdaten.svg")
                                                           : QStringLiteral(":/icons/fehler.svg")),
                                          QStringLiteral("%1  %2").arg(k.konto).arg(k.bezeichnung), liste);
        zeile->setData(Qt::UserRole, k.konto);
    }
}

} // namespace

TfrmKooperationen::TfrmKooperationen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QWidget(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Zentralregulierer"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("zugehörige Waren- bzw. Kostenlieferanten"), this), 0, 1);
    lstZentralregulierer = new QListWidget(this);
    lstPartner = new QListWidget(this);
    g->addWidget(lstZentralregulierer, 1, 0);
    g->addWidget(lstPartner, 1, 1);
    // The parameters are (text, column, row), so rows 2 and 3 put the button pairs under the two
    // lists.
    auto knopf = [this, g](const QString& text, int spalte, int zeile) {
        auto* b = new QPushButton(text, this);
        g->addWidget(b, zeile, spalte);
        return b;
    };
    btnNeu = knopf(QStringLiteral("Neuer Zentralregulierer"), 0, 2);
    btnEntfernen = knopf(QStringLiteral("Zentralregulierer entfernen"), 0, 3);
    btnKontoHinzufuegen = knopf(QStringLiteral("Konto hinzufügen"), 1, 2);
    btnKontoEntfernen = knopf(QStringLiteral("Konto entfernen"), 1, 3);

    // The default picker restricts the account selection to the goods and cost supplier tabs and
    // returns 0 when cancelled.
    lieferantWaehlen = [this] {
        TformKontoauswahl auswahl(m_status, m_dm, m_dialoge, this);
        TformKontoauswahl::Reiter reiter;
        reiter.lieferanten = true;
        reiter.kostenLieferanten = true;
        int konto = 0;
        return auswahl.KontoAuswahl(konto, reiter) ? konto : 0;
    };
    connect(lstZentralregulierer, &QListWidget::currentRowChanged, this, [this] { KooperationsPartnerEintragen(); });
    connect(lstPartner, &QListWidget::currentRowChanged, this, [this] { knoepfeSetzen(); });
    connect(btnNeu, &QPushButton::clicked, this, &TfrmKooperationen::neu);
    connect(btnEntfernen, &QPushButton::clicked, this, &TfrmKooperationen::entfernen);
    connect(btnKontoHinzufuegen, &QPushButton::clicked, this, &TfrmKooperationen::kontoHinzufuegen);
    connect(btnKontoEntfernen, &QPushButton::clicked, this, &TfrmKooperationen::kontoEntfernen);
    knoepfeSetzen();
}

int TfrmKooperationen::gewaehlt(QListWidget* liste) const
{
    const QListWidgetItem* z = liste->currentItem();
    return z ? z->data(Qt::UserRole).toInt() : 0;
}

void TfrmKooperationen::knoepfeSetzen()
{
    // In read-only mode every button, including Neu, is disabled.
    const bool schreiben = !m_status.NurLesen;
    btnNeu->setEnabled(schreiben);
    // Removing a regulator or adding to it requires one to be selected; removing a partner
    // requires a selected partner.
    btnEntfernen->setEnabled(schreiben && gewaehlt(lstZentralregulierer) != 0);
    btnKontoHinzufuegen->setEnabled(schreiben && gewaehlt(lstZentralregulierer) != 0);
    btnKontoEntfernen->setEnabled(schreiben && gewaehlt(lstPartner) != 0);
}

void TfrmKooperationen::KooperationenEintragen(int waehlen)
{
    // An explicit waehlen takes precedence; otherwise the currently selected regulator is kept.
    const int konto = waehlen ? waehlen : gewaehlt(lstZentralregulierer);
    // Stops currentRowChanged from reloading the partners on every clear and setCurrentRow; they
    // are reloaded once at the end.
    const QSignalBlocker sperre(lstZentralregulierer);
    fuellen(lstZentralregulierer, kivo::KooperationenEintragen(m_dm, m_status));
    // The loop does not stop at the first match, so with duplicate numbers the last matching row
    // wins.
    for (int i = 0; i < lstZentralregulierer->count(); ++i)
        if (lstZentralregulierer->item(i)->data(Qt::UserRole).toInt() == konto)
            lstZentralregulierer->setCurrentRow(i);
    // Falls back to the first regulator when the wanted one is gone, for example right after it
    // was removed.
    if (lstZentralregulierer->currentRow() < 0 && lstZentralregulierer->count() > 0)
        lstZentralregulierer->setCurrentRow(0);
    KooperationsPartnerEintragen();
}

void TfrmKooperationen::KooperationsPartnerEintragen()
{
    const int haupt = gewaehlt(lstZentralregulierer);
    // With no regulator selected, the partner list is emptied.
    fuellen(lstPartner, haupt ? kivo::KooperationsPartnerEintragen(m_dm, m_status, haupt) : QList<KooperationsKonto>());
    knoepfeSetzen();
}

void TfrmKooperationen::neu()
{
    const int konto = lieferantWaehlen();
    // A successfully created regulator is selected after the reload.
    if (konto != 0 && ZentralreguliererAnlegen(m_dm, m_status, m_dialoge, konto))
        KooperationenEintragen(konto);
}

void TfrmKooperationen::entfernen()
{
    // The removed account is no longer found, so the reload falls back to the first row.
    if (ZentralreguliererEntfernen(m_dm, m_dialoge, gewaehlt(lstZentralregulierer)))
        KooperationenEintragen();
}

void TfrmKooperationen::kontoHinzufuegen()
{
    const int haupt = gewaehlt(lstZentralregulierer);
    if (haupt == 0)
        return;
    const int konto = lieferantWaehlen();
    if (konto != 0 && KooperationsPartnerHinzufuegen(m_dm, m_status, m_dialoge, haupt, konto))
        KooperationsPartnerEintragen();
}

void TfrmKooperationen::kontoEntfernen()
{
    // Only the partner list changes, so the regulator selection stays as it is.
    if (KooperationsPartnerEntfernen(m_dm, m_dialoge, gewaehlt(lstPartner)))
        KooperationsPartnerEintragen();
}

} // namespace kivo
