/*
 * A frame for printing booking areas. oeffnen presets the period and lists the active areas as
 * checkable rows. druckansicht takes the period and the ticked areas, makes one tab per area and
 * prints the first; switching tabs prints that area into the embedded navigator. Closing the
 * navigator hides the tabs and shows the input panel again. m_bereiche runs parallel to the list
 * rows and m_gedruckt to the tabs.
 */
#include "reports/ui/TframeBereichsDruck.h"
#include "app/Listensicht.h"
#include "app/Navigation.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "reports/Auswertungen.h"
#include "reports/ui/TfrmFastReportNavigator.h"
#include "reports/ui/Zeitraumauswahl.h"
#include "storage/DataModule.h"
#include "storage/DbFehler.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kivo {

TframeBereichsDruck::TframeBereichsDruck(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* parent)
    : QWidget(parent), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* spalte = new QVBoxLayout(this);
    pnEingabe = new QWidget(this);
    auto* g = new QGridLayout(pnEingabe);
    zeitraum = new Zeitraumauswahl(pnEingabe);
    g->addWidget(zeitraum, 0, 0, 1, 2);
    lvBereichsDrucke = new QListWidget(pnEingabe);
    g->addWidget(lvBereichsDrucke, 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Sortierung (ausgenommen Geldkonten):"), pnEingabe), 2, 0);
    cbSortierung = new QComboBox(pnEingabe);
    cbSortierung->addItems({QStringLiteral("nach Eingabe aufwärts"), QStringLiteral("nach Eingabe abwärts"),
                            QStringLiteral("nach Belegdatum aufw. (Tagessaldo)"), QStringLiteral("nach Belegdatum abwärts")});
    // The combo index goes unchanged to BereichsdruckErstellen, so the order of these four entries
    // matters. Index 2, date ascending with daily balance, is the default.
    cbSortierung->setCurrentIndex(2);
    g->addWidget(cbSortierung, 2, 1);
    btnDruckansicht = new QPushButton(QStringLiteral("Druckansicht"), pnEingabe);
    btnDruckansicht->setDefault(true);
    g->addWidget(btnDruckansicht, 3, 1, Qt::AlignRight);
    spalte->addWidget(pnEingabe);
    tabs = new QTabBar(this);
    tabs->hide();
    spalte->addWidget(tabs);
    navigator = new TfrmFastReportNavigator(this);
    navigator->hide();
    spalte->addWidget(navigator, 1);

    connect(btnDruckansicht, &QPushButton::clicked, this, &TframeBereichsDruck::druckansicht);
    // currentChanged delivers the new tab index, which is also the index into m_gedruckt.
    connect(tabs, &QTabBar::currentChanged, this, &TframeBereichsDruck::bereichDrucken);
    connect(navigator, &TfrmFastReportNavigator::geschlossen, this, [this] {
        tabs->hide();
        pnEingabe->show();
    });
}

void TframeBereichsDruck::oeffnen()
{
    // The period is preset from the first day of the working month and year, together with the
    // company's capture start.
    zeitraum->vorbelegen(QDate(m_status.ArbeitsJahr, m_status.ArbeitsMonat, 1), m_status.Firma.ErfassungsBeginn);
    // The areas the user may see, by kind, account and number.
    m_bereiche.clear();
    // Keeps only active areas with a positive ID, then sorts them by kind, account and ID.
    // stable_sort keeps the loaded order only where all three are equal.
    for (const auto& b : BuchungsbereicheLaden(m_status, m_dm))
        if (b.Aktiv && b.BereichID > 0)
            m_bereiche << b;
    std::stable_sort(m_bereiche.begin(), m_bereiche.end(), [](const tBuchungsbereich& a, const tBuchungsbereich& b) {
        return std::tie(a.Bereichsart, a.Konto, a.BereichID) < std::tie(b.Bereichsart, b.Konto, b.BereichID);
    });
    lvBereichsDrucke->clear();
    for (const auto& b : m_bereiche) {
        // Rows are created in m_bereiche order, so row i stands for m_bereiche[i], which
        // druckansicht relies on.
        auto* eintrag = new QListWidgetItem(b.Bezeichnung, lvBereichsDrucke);
        eintrag->setFlags(eintrag->flags() | Qt::ItemIsUserCheckable);
        eintrag->setCheckState(Qt::Unchecked);
    }
    navigator->leeren();
    navigator->hide();
    tabs->hide();
    pnEingabe->show();
}

bool TframeBereichsDruck::druckansicht()
{
    // If the period is rejected, nothing changes and no preview is shown.
    if (!zeitraum->zeitraum(m_dialoge, m_von, m_bis))
        return false;
    m_gedruckt.clear();
    for (int i = 0; i < lvBereichsDrucke->count(); ++i)
        if (lvBereichsDrucke->item(i)->checkState() == Qt::Checked)
            m_gedruckt << m_bereiche[i];
    if (m_gedruckt.isEmpty()) {
        m_dialoge.fehler(QStringLiteral("Wählen Sie mindestens einen Bereich aus!"));
        return false;
    }
    // Blocking signals while the tabs are rebuilt stops currentChanged from printing for every
    // removed or added tab, including setCurrentIndex(0). The first area is therefore printed
    // once, explicitly.
    const QSignalBlocker sperre(tabs);
    while (tabs->count() > 0)
        tabs->removeTab(0);
    for (const auto& b : m_gedruckt)
        tabs->addTab(b.Bezeichnung);
    pnEingabe->hide();
    tabs->show();
    tabs->setCurrentIndex(0);
    bereichDrucken(0);
    return true;
}

void TframeBereichsDruck::bereichDrucken(int tab)
{
    // Guards against -1, which currentChanged sends when the bar becomes empty, and against stale
    // indexes.
    if (tab < 0 || tab >= m_gedruckt.size())
        return;
    const tBuchungsbereich& b = m_gedruckt[tab];
    try {
        navigator->zeigen(BereichsdruckErstellen(m_status, m_dm, ListenSichtErmitteln(m_status, m_dm), b, m_von, m_bis,
                                                 cbSortierung->currentIndex()));
        // The kind is stored only after a successful print, so a failure leaves the previous
        // value.
        m_status.LetzteDruckBereichsart = b.Bereichsart;
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
}

} // namespace kivo
