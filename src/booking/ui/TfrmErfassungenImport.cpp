/*
 * Builds the import pool's command bar: a row of import, delete, collective-booking, three
 * posting-mode and stop buttons, then colour legends for the pool states, with a hidden progress
 * bar below. Clicks go to the widget's own importieren, loeschen, sammler and stoppen, while the
 * three posting buttons emit verbuchen with the (sofortSpeichern, weiter) pairs automatic (true,
 * true), one step (true, false) and by hand (false, true). verbuchungLaeuft switches the bar
 * between its idle and running buttons, and bereichsartSetzen reads the stop button's visibility
 * to decide on "Sammlerbuchung".
 */
#include "booking/ui/TfrmErfassungenImport.h"
#include "booking/ui/ErfassungslistenModell.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

namespace {
// The swatch takes its background from ImportPoolFarbe for the given state, and the two spaces on
// each side of the text leave coloured margin around it.
QLabel* legende(QWidget* eltern, ImportPoolStand stand, const QString& text)
{
    auto* l = new QLabel(QStringLiteral("  %1  ").arg(text), eltern);
    l->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #999;").arg(ImportPoolFarbe(stand).name()));
    return l;
}
} // namespace

TfrmErfassungenImport::TfrmErfassungenImport(QWidget* eltern) : QWidget(eltern)
{
    setObjectName(QStringLiteral("TfrmErfassungenImport"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* knoepfe = new QHBoxLayout;
    btImportieren = new QPushButton(QStringLiteral("Datei importieren"), this);
    btLoeschen = new QPushButton(QStringLiteral("löschen"), this);
    btSammler = new QPushButton(QStringLiteral("Sammlerbuchung"), this);
    btAutomatisch = new QPushButton(QStringLiteral("Verbuchung automatisch"), this);
    btEinzelschritt = new QPushButton(QStringLiteral("Verbuchung Einzelschritt"), this);
    btManuell = new QPushButton(QStringLiteral("Verbuchung manuell"), this);
    btStoppen = new QPushButton(QStringLiteral("Verbuchung stoppen"), this);
    for (QPushButton* b : {btImportieren, btLoeschen, btSammler, btAutomatisch, btEinzelschritt, btManuell, btStoppen})
        knoepfe->addWidget(b);
    knoepfe->addStretch(1);
    knoepfe->addWidget(legende(this, ImportPoolStand::Vollstaendig, QStringLiteral("Buchung vollständig")));
    knoepfe->addWidget(legende(this, ImportPoolStand::MehrereLerneintraege, QStringLiteral("mehrere Lerneinträge")));
    knoepfe->addWidget(legende(this, ImportPoolStand::Unvollstaendig, QStringLiteral("Buchung unvollständig")));
    l->addLayout(knoepfe);
    pbVerbuchung = new QProgressBar(this);
    pbVerbuchung->setVisible(false);
    l->addWidget(pbVerbuchung);
    // The stop button starts hidden; only verbuchungLaeuft(true) shows it.
    btStoppen->setVisible(false);

    connect(btImportieren, &QPushButton::clicked, this, &TfrmErfassungenImport::importieren);
    connect(btLoeschen, &QPushButton::clicked, this, &TfrmErfassungenImport::loeschen);
    connect(btSammler, &QPushButton::clicked, this, &TfrmErfassungenImport::sammler);
    connect(btAutomatisch, &QPushButton::clicked, this, [this] { emit verbuchen(true, true); });
    connect(btEinzelschritt, &QPushButton::clicked, this, [this] { emit verbuchen(true, false); });
    connect(btManuell, &QPushButton::clicked, this, [this] { emit verbuchen(false, true); });
    connect(btStoppen, &QPushButton::clicked, this, &TfrmErfassungenImport::stoppen);
}

void TfrmErfassungenImport::bereichsartSetzen(int bereichsart)
{
    m_bereichsart = bereichsart;
    // Checking the stop button keeps a change of area kind during a running posting from bringing
    // "Sammlerbuchung" back.
    btSammler->setVisible(bereichsart == 2 && !btStoppen->isVisible());
}

void TfrmErfassungenImport::verbuchungLaeuft(bool laeuft)
{
    for (QPushButton* b : {btImportieren, btLoeschen, btAutomatisch, btEinzelschritt, btManuell})
        b->setVisible(!laeuft);
    // The stored area kind decides whether "Sammlerbuchung" returns after a run: only for kind 2.
    btSammler->setVisible(!laeuft && m_bereichsart == 2);
    btStoppen->setVisible(laeuft);
}

} // namespace kivo
