/*
 * Builds the account sheet screen: an input panel with a period selector and an editable box for
 * an account number or a text-key name, plus the report preview. oeffnen presets the period from
 * the working month and refills the text-key names while keeping the typed entry. druckansicht
 * runs from the button or from Return in the box. It checks the period, builds the sheet and, on
 * success, disables the box and swaps the panel for the preview. The navigator's geschlossen
 * signal undoes this and puts the focus back into the box.
 */
#include "reports/ui/TfrmKontoblatt.h"
#include "accounts/ui/TformKontoauswahl.h"
#include "app/Listensicht.h"
#include "booking/TextschluesselSpeicher.h"
#include "common/ProgrammStatus.h"
#include "reports/Auswertungen.h"
#include "reports/ui/TfrmFastReportNavigator.h"
#include "reports/ui/Zeitraumauswahl.h"
#include "storage/DataModule.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

TfrmKontoblatt::TfrmKontoblatt(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* parent)
    : QWidget(parent), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* spalte = new QVBoxLayout(this);
    pnEingabe = new QWidget(this);
    auto* g = new QGridLayout(pnEingabe);
    zeitraum = new Zeitraumauswahl(pnEingabe);
    g->addWidget(zeitraum, 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Konto / Textschlüssel:"), pnEingabe), 1, 0);
    cbKontoTS = new QComboBox(pnEingabe);
    cbKontoTS->setEditable(true);
    // Return does not add the typed text as a new item; it starts druckansicht through the
    // returnPressed connection below.
    cbKontoTS->setInsertPolicy(QComboBox::NoInsert);
    g->addWidget(cbKontoTS, 1, 1);
    btnKontoauswahl = new QPushButton(QStringLiteral("Kontoauswahl"), pnEingabe);
    g->addWidget(btnKontoauswahl, 1, 2);
    btnDruckansicht = new QPushButton(QStringLiteral("Druckansicht"), pnEingabe);
    btnDruckansicht->setDefault(true);
    g->addWidget(btnDruckansicht, 2, 2);
    g->setRowStretch(3, 1);
    g->setColumnStretch(1, 1);
    spalte->addWidget(pnEingabe);
    navigator = new TfrmFastReportNavigator(this);
    navigator->hide();
    spalte->addWidget(navigator, 1);

    connect(btnDruckansicht, &QPushButton::clicked, this, &TfrmKontoblatt::druckansicht);
    connect(cbKontoTS->lineEdit(), &QLineEdit::returnPressed, this, &TfrmKontoblatt::druckansicht);
    // Offers the ledger, customer, supplier and cost-supplier tabs. A chosen account only fills
    // the box; the sheet is not built until the user starts it.
    connect(btnKontoauswahl, &QPushButton::clicked, this, [this] {
        TformKontoauswahl auswahl(m_status, m_dm, m_dialoge, this);
        TformKontoauswahl::Reiter reiter;
        reiter.sachkonten = reiter.kunden = reiter.lieferanten = reiter.kostenLieferanten = true;
        int konto = 0;
        if (auswahl.KontoAuswahl(konto, reiter))
            cbKontoTS->setEditText(QString::number(konto));
    });
    connect(navigator, &TfrmFastReportNavigator::geschlossen, this, [this] {
        cbKontoTS->setEnabled(true);
        pnEingabe->show();
        cbKontoTS->setFocus();
    });
}

void TfrmKontoblatt::oeffnen()
{
    // The day range starts from the first of the working month, and the entry start bounds the
    // month list, which runs up to today's month.
    zeitraum->vorbelegen(QDate(m_status.ArbeitsJahr, m_status.ArbeitsMonat, 1), m_status.Firma.ErfassungsBeginn);
    // The typed text is saved before the refill and written back afterwards, so an entered account
    // or key survives reopening.
    const QString eingabe = cbKontoTS->currentText();
    cbKontoTS->clear();
    for (const auto& z : TextschluesselSpeicher(m_dm.Archiv()).liste(m_status.MNr, QString(), {}))
        cbKontoTS->addItem(z.ts.TSName);
    cbKontoTS->setEditText(eingabe);
    navigator->leeren();
    navigator->hide();
    pnEingabe->show();
    cbKontoTS->setEnabled(true);
}

bool TfrmKontoblatt::druckansicht()
{
    QDate von, bis;
    if (!zeitraum->zeitraum(m_dialoge, von, bis))
        return false;
    // The box text goes through unchanged; KontoblattErstellen decides whether it is an account or
    // a text key. An empty result leaves the panel as it is.
    const auto bericht = KontoblattErstellen(m_status, m_dm, m_dialoge, ListenSichtErmitteln(m_status, m_dm), cbKontoTS->currentText(), von, bis);
    if (!bericht)
        return false;
    // Disabled while the preview is open and enabled again only by geschlossen or oeffnen.
    cbKontoTS->setEnabled(false);
    pnEingabe->hide();
    navigator->zeigen(*bericht);
    return true;
}

} // namespace kivo
