/*
 * Builds the restore screen on a grid layout and wires up its controls. Choosing a kind of restore
 * shows the list of recent backups and the file field. Picking a list entry or a file fills that
 * field, and every change to the field refreshes the date and size labels. AnsichtAnpassen(true)
 * unchecks both kinds and reloads the list, while false only applies the current choice and
 * empties the field. starten checks the restore right, runs the restore under a wait cursor with
 * its progress window and, on success, asks for a restart and emits zurueckgeladen.
 */
#include "backup/ui/TfrmDatenruecksicherung.h"
#include "app/Rechte.h"
#include "backup/Datensicherung.h"
#include "backup/ui/TformDatensicherung.h"
#include "backup/ui/TfrmDatensicherung.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"
#include "storage/Pfade.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace kivo {

TfrmDatenruecksicherung::TfrmDatenruecksicherung(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* parent)
    : QWidget(parent), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    // Rows 0 to 8 hold the controls. Row 9 stays empty and gets the stretch from AnsichtAnpassen
    // while the list is hidden.
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Art der Rücksicherung:"), this), 0, 0, 1, 3);
    rbRuecksicherungBetrieb = new QRadioButton(
        QStringLiteral("Daten dieses Betriebes zurückladen: Lädt Daten des aktuellen Betriebes zurück (ohne zentrale Stammdaten)"), this);
    rbRuecksicherungBetriebsbereich = new QRadioButton(
        QStringLiteral("Kompletten Betriebsbereich zurückladen: Lädt die Daten aller Betriebe in diesem Bereich zurück (inkl. zentrale Stammdaten)"), this);
    // The group makes the two kinds exclusive; AnsichtAnpassen lifts that for a moment so it can
    // uncheck both.
    m_arten = new QButtonGroup(this);
    m_arten->addButton(rbRuecksicherungBetrieb);
    m_arten->addButton(rbRuecksicherungBetriebsbereich);
    g->addWidget(rbRuecksicherungBetrieb, 1, 0, 1, 3);
    g->addWidget(rbRuecksicherungBetriebsbereich, 2, 0, 1, 3);
    laLetzteSicherungen = new QLabel(QStringLiteral("letzte Sicherungen:"), this);
    laLetzteSicherungen->setObjectName(QStringLiteral("laLetzteSicherungen"));
    g->addWidget(laLetzteSicherungen, 3, 0);
    // Each row keeps the full path in Qt::UserRole of column 0, set by SicherungenLaden; the
    // double-click handler reads it from there.
    cxGrid_Sicherungen = new QTreeWidget(this);
    cxGrid_Sicherungen->setRootIsDecorated(false);
    cxGrid_Sicherungen->setHeaderLabels({QStringLiteral("Sicherungsdatei"), QStringLiteral("Datum")});
    g->addWidget(cxGrid_Sicherungen, 4, 0, 1, 3);
    laDateiname = new QLabel(QStringLiteral("Dateiname:"), this);
    laDateiname->setObjectName(QStringLiteral("laDateiname"));
    g->addWidget(laDateiname, 5, 0);
    edDateiname = new QLineEdit(this);
    g->addWidget(edDateiname, 5, 1);
    btnDateiauswahl = new QPushButton(QStringLiteral("..."), this);
    g->addWidget(btnDateiauswahl, 5, 2);
    laDateiVom = new QLabel(QStringLiteral("Datei vom:"), this);
    laDateiVom->setObjectName(QStringLiteral("laDateiVom"));
    g->addWidget(laDateiVom, 6, 0);
    laSicherungVom = new QLabel(this);
    g->addWidget(laSicherungVom, 6, 1);
    laDateigroesse = new QLabel(QStringLiteral("Dateigröße:"), this);
    laDateigroesse->setObjectName(QStringLiteral("laDateigroesse"));
    g->addWidget(laDateigroesse, 7, 0);
    laSicherungsGroesse = new QLabel(this);
    g->addWidget(laSicherungsGroesse, 7, 1);
    btnRuecksicherungStarten = new QPushButton(QStringLiteral("Rücksicherung starten"), this);
    g->addWidget(btnRuecksicherungStarten, 8, 2);
    g->setColumnStretch(1, 1);

    // Both kinds lead to the same view, and starten is where the checked button counts. Passing
    // false keeps the choice and the list but empties the file field.
    connect(rbRuecksicherungBetrieb, &QRadioButton::clicked, this, [this] { AnsichtAnpassen(false); });
    connect(rbRuecksicherungBetriebsbereich, &QRadioButton::clicked, this, [this] { AnsichtAnpassen(false); });
    // Every change refreshes the date and size labels, whether it is typed or set by the dialog or
    // the list.
    connect(edDateiname, &QLineEdit::textChanged, this, &TfrmDatenruecksicherung::DateiInfoAktualisieren);
    connect(btnDateiauswahl, &QPushButton::clicked, this, [this] {
        QString start = edDateiname->text();
        // With an empty field the dialog starts in the folder from the options, or in the area's
        // default backup folder when none is set.
        if (start.isEmpty())
            start = m_status.Optionen.DaSiVerzeichnis.isEmpty() ? storage::SicherungsVerzeichnis(m_status.KivoVerzeichnis, m_status.Bereich)
                                                                : m_status.Optionen.DaSiVerzeichnis;
        const QString datei = QFileDialog::getOpenFileName(this, QString(), start,
                                                           QStringLiteral("Sicherungsdateien (*.dasi);;Alle Dateien (*.*)"));
        // Cancelling the dialog returns an empty name, and the field stays as it was.
        if (!datei.isEmpty())
            edDateiname->setText(datei);
    });
    connect(cxGrid_Sicherungen, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* e) {
        const QString datei = e->data(0, Qt::UserRole).toString();
        if (!QFileInfo::exists(datei)) {
            // In the hosted installation only the bare file name from column 0 is shown, not the
            // full path.
            m_dialoge.fehler(QStringLiteral("Die Datei \"%1\" ist nicht mehr vorhanden!").arg(m_status.Online ? e->text(0) : datei));
            return;
        }
        edDateiname->setText(datei);
    });
    connect(btnRuecksicherungStarten, &QPushButton::clicked, this, &TfrmDatenruecksicherung::starten);
}

void TfrmDatenruecksicherung::AnsichtAnpassen(bool zuruecksetzen)
{
    if (zuruecksetzen) {
        // Both off: a kind must be chosen on purpose (an exclusive group keeps one checked).
        m_arten->setExclusive(false);
        rbRuecksicherungBetrieb->setChecked(false);
        rbRuecksicherungBetriebsbereich->setChecked(false);
        m_arten->setExclusive(true);
        // Only a reset reloads the list from the backup log.
        SicherungenLaden(m_status, m_dm, cxGrid_Sicherungen);
    }
    const bool gewaehlt = rbRuecksicherungBetrieb->isChecked() || rbRuecksicherungBetriebsbereich->isChecked();
    // The field is emptied on every call, so switching the kind also drops a file chosen before.
    edDateiname->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{laLetzteSicherungen, cxGrid_Sicherungen, laDateiname, edDateiname, laDateiVom,
                                                      laSicherungVom, laDateigroesse, laSicherungsGroesse})
        w->setVisible(gewaehlt);
    // The list takes the height while it is shown; else everything stays at the top.
    auto* g = static_cast<QGridLayout*>(layout());
    // Row 4 is the list; row 9 is the empty row below the start button.
    g->setRowStretch(4, gewaehlt ? 1 : 0);
    g->setRowStretch(9, gewaehlt ? 0 : 1);
    btnRuecksicherungStarten->setEnabled(gewaehlt);
    // In the hosted installation the name can come only from the list: the field is read-only and
    // the browse button is hidden.
    edDateiname->setReadOnly(m_status.Online);
    btnDateiauswahl->setVisible(gewaehlt && !m_status.Online);
    // clear() emits textChanged only when the field held text, so the labels are refreshed here in
    // every case.
    DateiInfoAktualisieren();
}

void TfrmDatenruecksicherung::DateiInfoAktualisieren()
{
    const QFileInfo info(edDateiname->text());
    // A folder or a missing path clears both labels, since isFile is false for either.
    if (!edDateiname->text().isEmpty() && info.isFile()) {
        laSicherungVom->setText(info.lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
        // Size in KiB with two decimals and a German comma: 1536 bytes become "1,50 kb".
        laSicherungsGroesse->setText(QLocale(QLocale::German).toString(double(info.size()) / 1024.0, 'f', 2) + QStringLiteral(" kb"));
    } else {
        laSicherungVom->clear();
        laSicherungsGroesse->clear();
    }
}

bool TfrmDatenruecksicherung::starten()
{
    // Without a chosen kind nothing happens; AnsichtAnpassen keeps the button disabled in that
    // state too.
    if (!rbRuecksicherungBetrieb->isChecked() && !rbRuecksicherungBetriebsbereich->isChecked())
        return false;
    // The result is not acted on here; it is handed to the restore as darfRuecksichern.
    const bool recht = HatRecht(m_dm.Bereich(), m_status.MNr, m_status.BenutzerID, m_status.UserStatus, 0, Recht::Ruecksichern);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A checked area button means komplett, the whole area instead of the current company.
    const bool ok = RuecksicherungMitFortschritt(m_status, m_dm, m_dialoge, recht, edDateiname->text(),
                                                 rbRuecksicherungBetriebsbereich->isChecked(), this);
    // The cursor is restored before any message, so the information box shows the normal cursor.
    QApplication::restoreOverrideCursor();
    if (!ok)
        return false;
    m_dialoge.information(QStringLiteral("Die Datenrücksicherung wurde erfolgreich durchgeführt.\r\rKlicken Sie auf OK, um KIVO-Online zu beenden.\r"
                                         "Starten Sie KIVO-Online dann neu, um mit dem zurückgeladenen Datenbestand zu arbeiten!"));
    // Emitted only on success, after the message has been shown.
    emit zurueckgeladen();
    return true;
}

} // namespace kivo
