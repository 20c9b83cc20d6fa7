/*
 * Builds the backup screen and fills the list of recent backups that this screen and the restore
 * screen share. The folder field and the file-name mask decide the file. Every edit of the mask is
 * filtered and turned into today's name in laDateiname, and sicherungErstellen joins that label's
 * text to the folder. AnsichtAnpassen loads the folder and mask from the options and, in the
 * hosted installation, hides the folder, copy, upload and settings controls. Copying and uploading
 * act on the list's current entry, through the full path kept in Qt::UserRole.
 */
#include "backup/ui/TfrmDatensicherung.h"
#include "backup/Dateimaske.h"
#include "backup/Datensicherung.h"
#include "backup/ui/TformDatensicherung.h"
#include "common/ui/Fortschrittsfenster.h"
#include "transfer/SicherungHochladen.h"

#include <QApplication>
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "storage/DataModule.h"
#include "storage/Pfade.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

namespace kivo {

void SicherungenLaden(ProgrammStatus& status, storage::TDataModule1& dm, QTreeWidget* liste)
{
    // The list is cleared first, so calling this again after each new backup does not add the rows
    // twice.
    liste->clear();
    // The file name tells the backups apart; the folder stays in the tooltip
    // (not in the hosted installation, whose users never see the folders).
    for (const auto& [datei, datum] : SicherungsprotokollSpeicher(dm.LogVerbunden()).liste(status.Bereich)) {
        auto* e = new QTreeWidgetItem(liste, {QFileInfo(datei).fileName(), datum.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))});
        // The full path goes into UserRole of column 0; double click, copy and upload on both
        // screens read it from there.
        e->setData(0, Qt::UserRole, datei);
        if (!status.Online)
            for (int spalte : {0, 1})
                e->setToolTip(spalte, QDir::toNativeSeparators(datei));
    }
    // The name takes the free width, the date the width it needs.
    QHeaderView* kopf = liste->header();
    // Otherwise the last section would stretch as well and override the date column's fit to its
    // contents.
    kopf->setStretchLastSection(false);
    kopf->setSectionResizeMode(0, QHeaderView::Stretch);
    kopf->setSectionResizeMode(1, QHeaderView::ResizeToContents);
}

TfrmDatensicherung::TfrmDatensicherung(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* parent)
    : QWidget(parent), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    // Row 0 holds the button bar; rows 1 to 5 hold the folder, the mask, the resulting name, the
    // heading and the list.
    auto* g = new QGridLayout(this);
    auto* leiste = new QHBoxLayout;
    btnSicherungErstellen = new QPushButton(QStringLiteral("Sicherung erstellen"), this);
    btnSicherungErstellen->setDefault(true);
    btnKopierenNach = new QPushButton(QStringLiteral("Kopieren nach"), this);
    leiste->addWidget(btnSicherungErstellen);
    leiste->addWidget(btnKopierenNach);
    btnOnlineUebertragen = new QPushButton(QStringLiteral("Online übertragen"), this);
    leiste->addWidget(btnOnlineUebertragen);
    btnEinstellungen = new QPushButton(QStringLiteral("Einstellungen bearbeiten"), this);
    leiste->addWidget(btnEinstellungen);
    leiste->addStretch();
    g->addLayout(leiste, 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Speicherort:"), this), 1, 0);
    edSpeicherort = new QLineEdit(this);
    g->addWidget(edSpeicherort, 1, 1);
    btnSpeicherort = new QPushButton(QStringLiteral("..."), this);
    g->addWidget(btnSpeicherort, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Dateimaske:"), this), 2, 0);
    cbDateimaske = new QComboBox(this);
    cbDateimaske->setEditable(true);
    // These are preset masks; the field stays editable so other masks can be typed.
    cbDateimaske->addItems({QStringLiteral("Sicherung_%jjjj%_%mm%_%tt%"), QStringLiteral("Mandant_#%MNr%"), QStringLiteral("Wochentag_%WT%")});
    g->addWidget(cbDateimaske, 2, 1);
    laDateiname = new QLabel(this);
    g->addWidget(laDateiname, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("letzte Sicherungen:"), this), 4, 0);
    cxGrid_Sicherungen = new QTreeWidget(this);
    cxGrid_Sicherungen->setRootIsDecorated(false);
    cxGrid_Sicherungen->setHeaderLabels({QStringLiteral("Sicherungsdatei"), QStringLiteral("Datum")});
    g->addWidget(cxGrid_Sicherungen, 5, 0, 1, 3);
    g->setColumnStretch(1, 1);

    // setEditText with the filtered text emits editTextChanged again. That second call finds
    // nothing to remove, so the recursion stops there.
    connect(cbDateimaske, &QComboBox::editTextChanged, this, [this](QString text) {
        // Characters a file name cannot hold are not taken.
        QString erlaubt;
        for (QChar c : text)
            if (ZeichenInMaskeErlaubt(c))
                erlaubt += c;
        if (erlaubt != text)
            cbDateimaske->setEditText(erlaubt);
        // sicherungErstellen takes this label as the file name. A name shown before midnight keeps
        // its date until the mask is edited or the view is adapted.
        laDateiname->setText(SicherungsDateiname(erlaubt, m_status.MNr, QDate::currentDate(), m_status.Bereich));
    });
    connect(btnSpeicherort, &QPushButton::clicked, this, [this] {
        // The dialog opens at the current folder; cancelling keeps that folder.
        const QString ordner = QFileDialog::getExistingDirectory(this, QStringLiteral("Wähle ein Verzeichnis aus:"), edSpeicherort->text());
        if (!ordner.isEmpty())
            edSpeicherort->setText(ordner);
    });
    connect(btnSicherungErstellen, &QPushButton::clicked, this, &TfrmDatensicherung::sicherungErstellen);
    connect(btnKopierenNach, &QPushButton::clicked, this, &TfrmDatensicherung::kopierenNach);
    connect(btnOnlineUebertragen, &QPushButton::clicked, this, &TfrmDatensicherung::onlineUebertragen);
    connect(btnEinstellungen, &QPushButton::clicked, this, &TfrmDatensicherung::einstellungenAngefordert);
    // Opens the folder that holds the backup, not the file itself; in the hosted installation
    // nothing happens.
    connect(cxGrid_Sicherungen, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* e) {
        if (!m_status.Online)
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(e->data(0, Qt::UserRole).toString()).absolutePath()));
    });
}

void TfrmDatensicherung::AnsichtAnpassen()
{
    // In the hosted installation the mask cannot be edited, so the folder and mask from the
    // options decide the file.
    const bool online = m_status.Online;
    for (QWidget* w : std::initializer_list<QWidget*>{btnSpeicherort, edSpeicherort, btnKopierenNach, btnOnlineUebertragen, btnEinstellungen})
        w->setVisible(!online);
    cbDateimaske->setEnabled(!online);
    edSpeicherort->setText(m_status.Optionen.DaSiVerzeichnis);
    // Setting the mask triggers the editTextChanged handler, which filters it; the name is then
    // set again from the text as it stands.
    cbDateimaske->setEditText(m_status.Optionen.DaSiMaske);
    laDateiname->setText(SicherungsDateiname(cbDateimaske->currentText(), m_status.MNr, QDate::currentDate(), m_status.Bereich));
    SicherungenLaden(m_status, m_dm, cxGrid_Sicherungen);
}

bool TfrmDatensicherung::sicherungErstellen()
{
    // With an empty folder, hosted installations use the area's default folder and all others ask
    // for one. A cancelled dialog ends without a backup.
    QString verzeichnis = edSpeicherort->text().trimmed();
    if (verzeichnis.isEmpty()) {
        if (m_status.Online)
            verzeichnis = storage::SicherungsVerzeichnis(m_status.KivoVerzeichnis, m_status.Bereich);
        else
            verzeichnis = QFileDialog::getExistingDirectory(this, QStringLiteral("Wähle ein Verzeichnis aus:"));
        if (verzeichnis.isEmpty())
            return false;
    }
    // The name is the label's text, that is, the mask as it was last evaluated.
    const QString datei = MitTrenner(verzeichnis) + laDateiname->text();
    // false means an existing file is not simply replaced; true means success is reported to the
    // user.
    if (!SicherungMitFortschritt(m_status, m_dm, m_dialoge, datei, false, true, this))
        return false;
    // The list is reloaded only after success, so the new backup shows up.
    SicherungenLaden(m_status, m_dm, cxGrid_Sicherungen);
    return true;
}

void TfrmDatensicherung::onlineUebertragen()
{
    // With no selected entry, upload does nothing.
    QTreeWidgetItem* e = cxGrid_Sicherungen->currentItem();
    if (!e)
        return;
    // A progress window of 3 steps. The upload reports a caption and its step number, with no file
    // name.
    Fortschrittsfenster fenster(this, QString(), 3);
    SicherungHochladen(m_status, m_dialoge, e->data(0, Qt::UserRole).toString(),
                       [&fenster](const QString& schritt, int stand) { fenster.schritt(schritt, QString(), stand); });
}

void TfrmDatensicherung::kopierenNach()
{
    // Read-only users are turned away before anything is chosen.
    if (m_status.NurLesen) {
        m_dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return;
    }
    QTreeWidgetItem* e = cxGrid_Sicherungen->currentItem();
    if (!e)
        return;
    // absoluteFilePath turns a stored relative path into an absolute one, against the current
    // directory.
    const QFileInfo quelle(e->data(0, Qt::UserRole).toString());
    const QString ordner = QFileDialog::getExistingDirectory(this, QStringLiteral("Wähle ein Verzeichnis aus:"));
    if (ordner.isEmpty())
        return;
    SicherungKopieren(m_dialoge, quelle.absoluteFilePath(), ordner);
}

} // namespace kivo
