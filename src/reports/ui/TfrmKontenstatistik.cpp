/*
 * Builds the account statistics screen: an input panel with period, account-range group, sort
 * order, a booking list, count and sum labels and a chart, plus a report preview that takes the
 * panel's place while it is open. oeffnen resets the inputs and refills the groups, adding one
 * entry for a single account when one is set. anzeigen turns the chosen entry into account ranges,
 * computes the statistics and fills list, sums and chart. It also stores the ranges and sets
 * m_gelistet, which druckansicht needs before it builds the print. The navigator's geschlossen
 * signal brings the panel back.
 */
#include "reports/ui/TfrmKontenstatistik.h"
#include "accounts/Konten.h"
#include "app/Listensicht.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "reports/Buchungsberichte.h"
#include "reports/ui/Statistikdiagramm.h"
#include "reports/ui/TfrmFastReportNavigator.h"
#include "storage/DataModule.h"
#include "storage/StammSpeicher.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

namespace {
// gewaehlteBereiche compares the current item data with this value to return the single account
// instead of asking the store for the ranges of a group.
constexpr int kEinzelkonto = -1;   // item data of the entry "Konto: #…"
}

// The grid puts the inputs in rows 0 to 2, the list in row 3, the sums in row 4 and the chart in
// row 5. Panel and navigator both get stretch 1 in the column, and only one of them is visible at
// a time.
TfrmKontenstatistik::TfrmKontenstatistik(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* parent)
    : QWidget(parent), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* spalte = new QVBoxLayout(this);
    pnEingabe = new QWidget(this);
    auto* g = new QGridLayout(pnEingabe);
    edVon = new QDateEdit(pnEingabe);
    edBis = new QDateEdit(pnEingabe);
    for (QDateEdit* e : {edVon, edBis}) {
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setCalendarPopup(true);
    }
    cbKontenbereiche = new QComboBox(pnEingabe);
    cbSortierung = new QComboBox(pnEingabe);
    cbSortierung->addItems({QStringLiteral("nach Eingabe aufwärts"), QStringLiteral("nach Eingabe abwärts"),
                            QStringLiteral("nach Belegdatum aufwärts"), QStringLiteral("nach Belegdatum abwärts")});
    // The index itself is passed on as the sort order to StatistikErmitteln and StatistikBericht,
    // so the order of the four texts matters; index 2 preselects "nach Belegdatum aufwärts".
    cbSortierung->setCurrentIndex(2);
    btnAnzeigen = new QPushButton(QStringLiteral("anzeigen"), pnEingabe);
    btnAnzeigen->setDefault(true);
    btnDruckansicht = new QPushButton(QStringLiteral("Druckansicht"), pnEingabe);
    g->addWidget(new QLabel(QStringLiteral("von:"), pnEingabe), 0, 0);
    g->addWidget(edVon, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("bis:"), pnEingabe), 0, 2);
    g->addWidget(edBis, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Kontobereich:"), pnEingabe), 1, 0);
    g->addWidget(cbKontenbereiche, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Sortierung:"), pnEingabe), 2, 0);
    g->addWidget(cbSortierung, 2, 1, 1, 3);
    g->addWidget(btnAnzeigen, 1, 4);
    g->addWidget(btnDruckansicht, 2, 4);
    tvListe = new QTreeWidget(pnEingabe);
    tvListe->setRootIsDecorated(false);
    tvListe->setHeaderLabels({QStringLiteral("Belegdatum"), QStringLiteral("Konto"), QStringLiteral("GKonto"), QStringLiteral("Einnahme"),
                              QStringLiteral("Ausgabe"), QStringLiteral("Belegnummer"), QStringLiteral("Erfassungstext")});
    g->addWidget(tvListe, 3, 0, 1, 5);
    laAnzahl = new QLabel(QStringLiteral("0"), pnEingabe);
    laEinnahmen = new QLabel(QStringLiteral("0,00"), pnEingabe);
    laAusgaben = new QLabel(QStringLiteral("0,00"), pnEingabe);
    auto* summen = new QHBoxLayout;
    summen->addWidget(new QLabel(QStringLiteral("Anzahl:"), pnEingabe));
    summen->addWidget(laAnzahl);
    summen->addWidget(new QLabel(QStringLiteral("Einnahmen:"), pnEingabe));
    summen->addWidget(laEinnahmen);
    summen->addWidget(new QLabel(QStringLiteral("Ausgaben:"), pnEingabe));
    summen->addWidget(laAusgaben);
    summen->addStretch();
    g->addLayout(summen, 4, 0, 1, 5);
    diagramm = new Statistikdiagramm(pnEingabe);
    g->addWidget(diagramm, 5, 0, 1, 5);
    // With stretches 2 and 1, the list gets two thirds of any extra height and the chart one
    // third.
    g->setRowStretch(3, 2);
    g->setRowStretch(5, 1);
    spalte->addWidget(pnEingabe, 1);
    navigator = new TfrmFastReportNavigator(this);
    navigator->hide();
    spalte->addWidget(navigator, 1);

    connect(btnAnzeigen, &QPushButton::clicked, this, &TfrmKontenstatistik::anzeigen);
    connect(btnDruckansicht, &QPushButton::clicked, this, &TfrmKontenstatistik::druckansicht);
    // Only the panel needs showing here; per its own header, the navigator has already emptied
    // itself when it sends geschlossen.
    connect(navigator, &TfrmFastReportNavigator::geschlossen, this, [this] { pnEingabe->show(); });
}

// Resets everything to the start of the current year through today, with empty list and zero sums,
// and closes any open preview.
void TfrmKontenstatistik::oeffnen()
{
    const QDate heute = QDate::currentDate();
    edVon->setDate(QDate(heute.year(), 1, 1));
    edBis->setDate(heute);
    laAnzahl->setText(QStringLiteral("0"));
    laEinnahmen->setText(QStringLiteral("0,00"));
    laAusgaben->setText(QStringLiteral("0,00"));
    tvListe->clear();
    cbKontenbereiche->clear();
    // Each group pair shows its second member as text and keeps its first as item data, which
    // gewaehlteBereiche later hands to statistikKonten.
    for (const auto& gruppe : storage::StammSpeicher(m_dm.Stamm()).statistikGruppen(m_status.Kontenplan))
        cbKontenbereiche->addItem(gruppe.second, gruppe.first);
    // Only a positive account adds the extra entry; with the default 0 the box holds just the
    // groups.
    if (m_einzelkonto > 0)
        cbKontenbereiche->addItem(QStringLiteral("Konto: #%1 %2").arg(m_einzelkonto).arg(KontoBezeichnungLesen(m_dm.Archiv(), m_status.MNr, m_einzelkonto)),
                                  kEinzelkonto);
    // The single-account entry is appended last, so count() - 1 selects it; otherwise the first
    // group is preselected.
    cbKontenbereiche->setCurrentIndex(m_einzelkonto > 0 ? cbKontenbereiche->count() - 1 : 0);
    // Cleared so that "Druckansicht" does nothing until the list has been filled again for the new
    // inputs.
    m_gelistet = false;
    navigator->leeren();
    navigator->hide();
    pnEingabe->show();
}

// Returns the account ranges as pairs; a single account k becomes the one range {k, k}, for
// example 1200 gives {{1200, 1200}}.
QList<QPair<int, int>> TfrmKontenstatistik::gewaehlteBereiche(QString& titel)
{
    titel = cbKontenbereiche->currentText();
    if (cbKontenbereiche->currentData().toInt() == kEinzelkonto)
        return {{m_einzelkonto, m_einzelkonto}};
    return storage::StammSpeicher(m_dm.Stamm()).statistikKonten(cbKontenbereiche->currentData().toInt());
}

// Returns false after an error message when the chosen group has no ranges; the list and sums from
// any earlier run are then left unchanged.
bool TfrmKontenstatistik::anzeigen()
{
    QString titel;
    // Stored so that druckansicht prints the same ranges. The period and the sort order, however,
    // are read again from the inputs there.
    m_bereiche = gewaehlteBereiche(titel);
    if (m_bereiche.isEmpty()) {
        m_dialoge.fehler(QStringLiteral("Dem ausgewählten Kontobereich ist kein Konto zugeordnet!"));
        return false;
    }
    const Statistik s = StatistikErmitteln(m_dm, ListenSichtErmitteln(m_status, m_dm), m_bereiche, edVon->date(), edBis->date(),
                                           cbSortierung->currentIndex());
    tvListe->clear();
    // The items are collected first and added in one call rather than one at a time.
    QList<QTreeWidgetItem*> eintraege;
    eintraege.reserve(s.zeilen.size());
    for (const auto& z : s.zeilen) {
        auto* e = new QTreeWidgetItem({z.Belegdatum.toString(QStringLiteral("dd.MM.yyyy")), QString::number(z.Konto), QString::number(z.GKonto),
                                       z.Einnahme().text(), z.Ausgabe().text(), z.Belegnummer, z.Buchungstext});
        // Columns 3 and 4 hold the income and expense amounts and are right-aligned.
        e->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        e->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        eintraege << e;
    }
    tvListe->addTopLevelItems(eintraege);
    laAnzahl->setText(QString::number(s.zeilen.size()));
    laEinnahmen->setText(s.einnahmen.text());
    laAusgaben->setText(s.ausgaben.text());
    diagramm->zeigen(s);
    m_gelistet = true;
    return true;
}

// Refuses, returning false, until anzeigen has succeeded since the last oeffnen.
bool TfrmKontenstatistik::druckansicht()
{
    if (!m_gelistet)
        return false;
    Bericht b = StatistikBericht(m_status, m_dm, ListenSichtErmitteln(m_status, m_dm), m_bereiche, edVon->date(), edBis->date(),
                                 cbSortierung->currentIndex(), m_status.LetzteDruckBereichsart);
    // The panel is hidden before the preview is shown, so the navigator fills the whole column.
    pnEingabe->hide();
    navigator->zeigen(b);
    return true;
}

// Opens a modal dialog 200 pixels narrower and shorter than the primary screen's free area, with
// the statistics of one account already listed.
void TfrmKontenstatistik::KontenstatistikFenster(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, int konto, const QDate& von,
                                                const QDate& bis, QWidget* eltern)
{
    QDialog fenster(eltern);
    fenster.setWindowTitle(QStringLiteral("Kontostatistik"));
    const QRect flaeche = QGuiApplication::primaryScreen()->availableGeometry();
    fenster.resize(flaeche.width() - 200, flaeche.height() - 200);
    auto* l = new QVBoxLayout(&fenster);
    auto* s = new TfrmKontenstatistik(status, dm, dialoge, &fenster);
    l->addWidget(s);
    // Set before oeffnen, because oeffnen adds and selects the single-account entry only when this
    // is positive.
    s->m_einzelkonto = konto;
    s->oeffnen();
    // The dates must come after oeffnen, which overwrites them with January 1 through today.
    s->edVon->setDate(von);
    s->edBis->setDate(bis);
    s->anzeigen();
    // Blocks until the dialog closes. The screen is a child of the stack-held dialog, so it is
    // destroyed with it when the function returns.
    fenster.exec();
}

} // namespace kivo
