/*
 * Shows the area's users in a tree view and runs new, edit and delete through TformBenutzer and
 * the user-administration functions. After each change a dialog reports, aktualisieren rebuilds
 * the list, selects the first row and resets the buttons. The selected row's ID is read back from
 * column 0 and its status from hidden column 5.
 */
#include "app/ui/TfrmBenutzer.h"
#include "app/Benutzerverwaltung.h"
#include "app/ui/TformBenutzer.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

TfrmBenutzer::TfrmBenutzer(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QWidget(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* layout = new QVBoxLayout(this);
    auto* leiste = new QHBoxLayout;
    btnNeu = new QPushButton(QStringLiteral("Neu"), this);
    btnBearbeiten = new QPushButton(QStringLiteral("Bearbeiten"), this);
    btnLoeschen = new QPushButton(QStringLiteral("löschen"), this);
    leiste->addWidget(btnNeu);
    leiste->addWidget(btnBearbeiten);
    leiste->addWidget(btnLoeschen);
    leiste->addStretch();
    layout->addLayout(leiste);
    lvBenutzer = new QTreeWidget(this);
    // Column 2 has no header and no text; it only carries the user's picture, set as an icon in
    // aktualisieren.
    lvBenutzer->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Kürzel"), QString(), QStringLiteral("Zugriff auf"),
                                 QStringLiteral("Name"), QStringLiteral("Status")});
    // The status column is hidden but still filled, because gewaehlterStatus reads it to decide
    // whether deletion is allowed.
    lvBenutzer->setColumnHidden(5, true);
    lvBenutzer->setRootIsDecorated(false);
    lvBenutzer->header()->setSectionResizeMode(4, QHeaderView::Stretch);
    layout->addWidget(lvBenutzer);
    connect(btnNeu, &QPushButton::clicked, this, &TfrmBenutzer::neu);
    connect(btnBearbeiten, &QPushButton::clicked, this, &TfrmBenutzer::bearbeiten);
    connect(btnLoeschen, &QPushButton::clicked, this, &TfrmBenutzer::loeschen);
    connect(lvBenutzer, &QTreeWidget::itemDoubleClicked, this, &TfrmBenutzer::bearbeiten);
    connect(lvBenutzer, &QTreeWidget::currentItemChanged, this, &TfrmBenutzer::auswahlGeaendert);
}

void TfrmBenutzer::aktualisieren()
{
    // The list is cleared first and then rebuilt completely from BenutzerListe on every call.
    lvBenutzer->clear();
    for (const auto& z : BenutzerListe(m_dm.Bereich())) {
        auto* e = new QTreeWidgetItem(lvBenutzer, {QString::number(z.id), z.kuerzel, QString(), z.zugriffAuf, z.name,
                                                   QString::number(z.status)});
        // The icon resource name is built from z.bild, for example bild 3 gives
        // ":/icons/benutzer_3.svg".
        e->setIcon(2, QIcon(QStringLiteral(":/icons/benutzer_%1.svg").arg(z.bild)));
    }
    if (lvBenutzer->topLevelItemCount() > 0)
        lvBenutzer->setCurrentItem(lvBenutzer->topLevelItem(0));
    // Called directly so that the buttons match the new state even when the list is empty and
    // there is no current item.
    auswahlGeaendert();
}

int TfrmBenutzer::gewaehlteID() const
{
    // 0 means that no row is selected; an ID text that is not numeric also gives 0 through toInt.
    return lvBenutzer->currentItem() ? lvBenutzer->currentItem()->text(0).toInt() : 0;
}

int TfrmBenutzer::gewaehlterStatus() const
{
    // -1 stands for no selection, which keeps it apart from status 0, the status that blocks
    // deletion.
    return lvBenutzer->currentItem() ? lvBenutzer->currentItem()->text(5).toInt() : -1;
}

void TfrmBenutzer::auswahlGeaendert()
{
    const int id = gewaehlteID();
    btnBearbeiten->setEnabled(id != 0);
    // Delete is disabled when no row is selected, when the user's status is 0, and for the
    // logged-in user's own entry (m_status.BenutzerID).
    btnLoeschen->setEnabled(id != 0 && gewaehlterStatus() != 0 && id != m_status.BenutzerID);
}

void TfrmBenutzer::neu()
{
    TformBenutzer dialog(m_status, m_dm, m_dialoge, this);
    // The list is reloaded only when the dialog reports a saved user.
    if (dialog.NeueBenutzer())
        aktualisieren();
}

void TfrmBenutzer::bearbeiten()
{
    const int id = gewaehlteID();
    if (id == 0)
        return;
    TformBenutzer dialog(m_status, m_dm, m_dialoge, this);
    if (dialog.BenutzerBearbeiten(id))
        aktualisieren();
}

void TfrmBenutzer::loeschen()
{
    const int id = gewaehlteID();
    if (id == 0)
        return;
    // A non-empty text from the check is the reason deletion is refused; it is shown and nothing
    // is deleted.
    const QString fehler = BenutzerLoeschenPruefen(m_dm.Bereich(), m_status, id);
    if (!fehler.isEmpty()) {
        m_dialoge.fehler(fehler);
        return;
    }
    const QString name = lvBenutzer->currentItem()->text(4);
    // The default answer is Nein, so just confirming the question keeps the user.
    if (m_dialoge.frageJaNein(QStringLiteral("Möchten Sie den Benutzer \"%1\" wirklich löschen?").arg(name), MeldungsArt::Warnung, Antwort::Nein)
        != Antwort::Ja)
        return;
    BenutzerLoeschen(m_dm.Bereich(), id);
    aktualisieren();
}

} // namespace kivo
