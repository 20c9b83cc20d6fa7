/*
 * A dialog that lists the stored states of one booking as a two-level tree. laden clears the tree,
 * reads the states through ErfassungsVerlaufLesen, and adds a bold header item per state with its
 * booking lines as children. ErfassungsVerlaufOeffnen shows the dialog only when laden found
 * something, so a read error or a booking without history never opens an empty window.
 */
#include "booking/ui/TformErfassungsVerlauf.h"

#include "common/Betrag.h"
#include "booking/Erfassungsinfo.h"
#include "common/Dialoge.h"
#include "storage/Datenbank.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

TformErfassungsVerlauf::TformErfassungsVerlauf(storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), m_dm(dm), m_dialoge(dialoge)
{
    setWindowTitle(QStringLiteral("Erfassungsverlauf"));
    auto* l = new QVBoxLayout(this);
    twVerlauf = new QTreeWidget(this);
    twVerlauf->setHeaderLabels({QStringLiteral("Belegdatum"), QStringLiteral("Konto"), QStringLiteral("GKonto"), QStringLiteral("Einnahme"),
                                QStringLiteral("Ausgabe"), QStringLiteral("Erfassungstext"), QStringLiteral("Belegnummer"),
                                QStringLiteral("Steuer"), QStringLiteral("Rechnungsnummer"), QStringLiteral("Bemerkung")});
    l->addWidget(twVerlauf, 1);
    auto* hinweis = new QLabel(kVerlaufHinweis, this);
    hinweis->setWordWrap(true);
    l->addWidget(hinweis);
    auto* schliessen = new QPushButton(QStringLiteral("Schließen"), this);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
    l->addWidget(schliessen, 0, Qt::AlignRight);
    resize(900, 420);
}

bool TformErfassungsVerlauf::laden(int buchungsID)
{
    // Clearing first lets the same dialog be loaded again without stacking old states.
    twVerlauf->clear();
    QList<VerlaufStand> staende;
    try {
        staende = ErfassungsVerlaufLesen(m_dm, buchungsID);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        // A read error is reported and counts the same as no history.
        return false;
    }
    for (const auto& stand : staende) {
        auto* kopf = new QTreeWidgetItem(twVerlauf, {stand.Aenderungszeile});
        // The change line spans all columns so it reads as a heading over its booking rows.
        kopf->setFirstColumnSpanned(true);
        QFont f = kopf->font(0);
        f.setBold(true);
        kopf->setFont(0, f);
        for (const auto& z : stand.Zeilen) {
            // A null amount is shown as an empty cell, so each row shows only its income or its
            // expense value.
            new QTreeWidgetItem(kopf, {z.Belegdatum.toString(QStringLiteral("dd.MM.yyyy")), QString::number(z.Konto), QString::number(z.GKonto),
                                       !z.Einnahme().istNull() ? z.Einnahme().text() : QString(),
                                       !z.Ausgabe().istNull() ? z.Ausgabe().text() : QString(), z.Buchungstext, z.Belegnummer, z.Steuer,
                                       z.Rechnungsnummer, z.Bemerkung});
        }
    }
    // All states are expanded so every row is visible without clicking.
    twVerlauf->expandAll();
    // An empty result leaves the tree empty and tells the caller not to show it.
    return !staende.isEmpty();
}

void TformErfassungsVerlauf::ErfassungsVerlaufOeffnen(int buchungsID)
{
    if (laden(buchungsID))
        exec();
}

} // namespace kivo
