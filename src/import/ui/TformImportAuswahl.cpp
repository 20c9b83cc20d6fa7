/*
 * Lets the user pick an import format and a file, shows what analysing the file found, and then
 * starts the import. All of the work goes through one Importlauf created in the constructor.
 * Choosing a format resets the controls. Choosing a file copies the option controls into the run
 * and analyses the file. ergebnisZeigen then fills either the bank-account list (statement
 * formats) or the area/month list (the other formats). The import button is switched only by
 * importSchalten, and the run's settings are saved in done however the window closes.
 */
#include "import/ui/TformImportAuswahl.h"
#include "transfer/ui/TformOnlineDaten.h"
#include "app/Navigation.h"
#include "booking/BereicheSpeicher.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "reports/Auswertungen.h"
#include "reports/Buchungsberichte.h"
#include "reports/Vorlagen.h"
#include "reports/ui/Berichtsvorschau.h"
#include "storage/DataModule.h"
#include "storage/DbFehler.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace kivo {

namespace {
// Formats a range as "dd.MM.yyyy-dd.MM.yyyy"; an invalid start date, meaning no day was recorded,
// shows just "-".
QString bereichText(const QDate& von, const QDate& bis)
{
    return von.isValid() ? von.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("-") + bis.toString(QStringLiteral("dd.MM.yyyy"))
                         : QStringLiteral("-");
}

// Indexed by QDate::dayOfWeek() - 1, because Qt counts Monday as 1 and Sunday as 7; a Sunday gives
// index 6, "So".
const char* const kWochentage[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
} // namespace

// Builds the whole layout first, so every widget exists even when the run cannot be opened. In
// that case the lists stay empty and bereit() stays false, which makes DatenImportieren return
// without showing the window.
TformImportAuswahl::TformImportAuswahl(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const tBuchungsbereich& bereich,
                                       int monat, int jahr, QWidget* eltern)
    : QDialog(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge), m_bereich(bereich), m_monat(monat), m_jahr(jahr)
{
    setObjectName(QStringLiteral("TformImportAuswahl"));
    setWindowTitle(QStringLiteral("Datenimport..."));
    auto* g = new QGridLayout(this);

    lwSchnittstellen = new QListWidget(this);
    g->addWidget(new QLabel(QStringLiteral("Schnittstelle:"), this), 0, 0);
    g->addWidget(lwSchnittstellen, 1, 0, 2, 1);
    lbBild = new QLabel(this);
    lbInfo = new QLabel(this);
    lbInfo->setWordWrap(true);
    lbInfo->setMinimumWidth(320);
    auto* infoZeile = new QHBoxLayout;
    infoZeile->addWidget(lbBild, 0, Qt::AlignTop);
    infoZeile->addWidget(lbInfo, 1);
    g->addLayout(infoZeile, 3, 0);

    auto* f = new QFormLayout;
    edDatei = new QLineEdit(this);
    edDatei->setReadOnly(true);
    btDatei = new QPushButton(QStringLiteral("..."), this);
    auto* dateiZeile = new QHBoxLayout;
    dateiZeile->addWidget(edDatei, 1);
    dateiZeile->addWidget(btDatei);
    f->addRow(QStringLiteral("Importdatei:"), dateiZeile);
    cbErfassungstext = new QComboBox(this);
    cbErfassungstext->addItems({QStringLiteral("Empfängername (Standard)"), QStringLiteral("Verwendungszweckzeilen"), QStringLiteral("Buchungstext"),
                                QStringLiteral("Empfängername+Verwendung"), QStringLiteral("kein Text")});
    f->addRow(QStringLiteral("Erfassungstext:"), cbErfassungstext);
    cbBankeinzug = new QComboBox(this);
    cbBankeinzug->addItems({QStringLiteral("Bankeinzug aus WW übernehmen"), QStringLiteral("Bankeinzug aus KIVO-Stamm übernehmen")});
    cbBankeinzug->setCurrentIndex(1);
    f->addRow(QStringLiteral("Bankeinzug:"), cbBankeinzug);
    chkBelegnummer = new QCheckBox(QStringLiteral("Belegnummer importieren"), this);
    f->addRow(QString(), chkBelegnummer);
    chkKontosuche = new QCheckBox(QStringLiteral("Kontosuche anhand der Bankverbindung"), this);
    f->addRow(QString(), chkKontosuche);
    chkKontoname = new QCheckBox(QStringLiteral("Kontoname als Erfassungstext setzen"), this);
    chkKontoname->setEnabled(false);
    f->addRow(QString(), chkKontoname);
    g->addLayout(f, 0, 1, 2, 1);

    lwBanken = new QListWidget(this);
    chkMerken = new QCheckBox(QStringLiteral("als Import-Bankverbindung merken!"), this);
    twWerte = new QTreeWidget(this);
    twWerte->setColumnCount(2);
    twWerte->setHeaderHidden(true);
    twWerte->setRootIsDecorated(false);
    twWerte->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lbBereiche = new QLabel(QStringLiteral("Wählen Sie die zu importierenden Bereiche!"), this);
    lwBereiche = new QListWidget(this);
    btUnzugeordnet = new QPushButton(QStringLiteral("0 Erfassungen unzugeordnet"), this);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(lwBanken);
    rechts->addWidget(chkMerken);
    rechts->addWidget(twWerte, 1);
    rechts->addWidget(lbBereiche);
    rechts->addWidget(lwBereiche, 1);
    rechts->addWidget(btUnzugeordnet);
    g->addLayout(rechts, 2, 1, 2, 1);

    pbFortschritt = new QProgressBar(this);
    pbFortschritt->setVisible(false);
    g->addWidget(pbFortschritt, 4, 0, 1, 2);
    auto* knoepfe = new QDialogButtonBox(this);
    btImport = knoepfe->addButton(QStringLiteral("Import"), QDialogButtonBox::AcceptRole);
    btAbbrechen = knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    g->addWidget(knoepfe, 5, 0, 1, 2);
    g->setColumnStretch(1, 1);

    connect(btImport, &QPushButton::clicked, this, &TformImportAuswahl::importieren);
    connect(btAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(btDatei, &QPushButton::clicked, this, &TformImportAuswahl::dateiDialog);
    connect(lwSchnittstellen, &QListWidget::currentRowChanged, this, &TformImportAuswahl::schnittstelleGewaehlt);
    // Checking an item selects that bank, and unchecking the bank that is currently chosen clears
    // the choice with -1. Unchecking any other item changes nothing. bankGewaehlt rewrites the
    // check states with signals blocked, so this handler is not re-entered by its own changes.
    connect(lwBanken, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (item->checkState() == Qt::Checked)
            bankGewaehlt(lwBanken->row(item));
        else if (lwBanken->row(item) == m_lauf->vorgewaehlt)
            bankGewaehlt(-1);
    });
    // Clicking an item's text selects the bank as well, even when its box was not touched.
    connect(lwBanken, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { bankGewaehlt(lwBanken->row(item)); });
    // Any check change in the area list re-evaluates the import button.
    connect(lwBereiche, &QListWidget::itemChanged, this, [this] { importSchalten(); });
    connect(btUnzugeordnet, &QPushButton::clicked, this, &TformImportAuswahl::unzugeordneteDrucken);
    // The account-name option only makes sense with the account search. It starts disabled to
    // match the search box starting unchecked.
    connect(chkKontosuche, &QCheckBox::toggled, chkKontoname, &QWidget::setEnabled);

    // The IDs of the areas loaded for this user are handed to the run as the areas it may fill.
    QList<int> erlaubt;
    for (const tBuchungsbereich& b : BuchungsbereicheLaden(status, dm))
        erlaubt << b.BereichID;
    m_lauf = std::make_unique<Importlauf>(status, dm, dialoge, ImportBereich{bereich.BereichID, bereich.Bereichsart, bereich.Konto, bereich.Bezeichnung},
                                          monat, jahr, erlaubt);
    m_bereit = m_lauf->oeffnen();
    if (!m_bereit)
        return;
    m_verzeichnis = BereicheSpeicher(dm.Daten()).importEinstellungen(bereich.BereichID).verzeichnis;
    cbErfassungstext->setCurrentIndex(m_lauf->textwahl);
    // Preselects the run's current format and falls back to row 0 when no ID matches.
    // schnittstelleGewaehlt is then called directly, because setCurrentRow emits no signal when
    // that row is already current.
    int auswahl = 0;
    for (int i = 0; i < m_lauf->formate().size(); ++i) {
        lwSchnittstellen->addItem(m_lauf->formate()[i].Schnittstelle);
        if (m_lauf->formate()[i].ID == m_lauf->format().ID)
            auswahl = i;
    }
    lwSchnittstellen->setCurrentRow(auswahl);
    schnittstelleGewaehlt(auswahl);
    // A month keeps the receipt-number choice of its first import.
    const auto wahl = m_lauf->belegnummernwahl();
    // A fixed choice sets the box and locks it. schnittstelleGewaehlt only overwrites the box
    // while it is enabled, so the lock survives format changes.
    if (wahl != Importlauf::Belegnummernwahl::Frei) {
        chkBelegnummer->setChecked(wahl == Importlauf::Belegnummernwahl::FestAn);
        chkBelegnummer->setEnabled(false);
    }
}

void TformImportAuswahl::bildSetzen(bool fehler)
{
    const QIcon icon = style()->standardIcon(fehler ? QStyle::SP_MessageBoxCritical : QStyle::SP_DialogApplyButton);
    lbBild->setPixmap(icon.pixmap(24, 24));
}

// A new format invalidates the earlier file and its analysis, so the file, lists, values and
// import button are all reset until a file is chosen again.
void TformImportAuswahl::schnittstelleGewaehlt(int zeile)
{
    if (zeile < 0 || zeile >= m_lauf->formate().size())
        return;
    m_lauf->formatWaehlen(m_lauf->formate()[zeile].ID);
    edDatei->clear();
    lwBanken->clear();
    lwBereiche->clear();
    twWerte->clear();
    btImport->setEnabled(false);
    btDatei->setEnabled(true);
    lbInfo->setText(m_lauf->format().Beschreibung);
    bildSetzen(false);
    cbErfassungstext->setVisible(m_lauf->textwahlSichtbar());
    cbBankeinzug->setVisible(m_lauf->bankeinzugwahlSichtbar());
    // A hidden direct-debit choice is forced back to index 1, so dateiGesetzt reads
    // bankeinzugAusDatei as false for formats that do not offer it.
    if (!m_lauf->bankeinzugwahlSichtbar())
        cbBankeinzug->setCurrentIndex(1);
    chkBelegnummer->setVisible(m_lauf->belegnummerwahlSichtbar());
    chkKontosuche->setVisible(m_lauf->format().istKontoauszug());
    chkKontoname->setVisible(m_lauf->format().istKontoauszug());
    if (chkBelegnummer->isEnabled())
        chkBelegnummer->setChecked(m_lauf->belegnummerwahlSichtbar());
    // Both DATEV and delimited formats import by area and month, so both show the area list.
    const bool datev = m_lauf->format().istDatev() || m_lauf->format().istCsv();
    lbBereiche->setVisible(datev);
    lwBereiche->setVisible(datev);
    // The unassigned-rows button exists only for the two staging formats. It stays disabled until
    // an analysis reports unassigned rows.
    btUnzugeordnet->setVisible(m_lauf->format().DatevCSVFormat || m_lauf->format().DatevSelfFormat);
    btUnzugeordnet->setEnabled(false);
    lwBanken->setVisible(m_lauf->format().istKontoauszug());
    chkMerken->setVisible(false);
}

void TformImportAuswahl::dateiDialog()
{
    // Online, the path comes from TformOnlineDaten instead of a local file dialog; cancelling it
    // or getting an empty path changes nothing.
    if (m_status.Online) {
        // The hosted installation takes its files from the firm's server.
        QString pfad;
        if (TformOnlineDaten(m_status, m_dialoge, this).Execute(pfad) && !pfad.isEmpty())
            dateiGesetzt(pfad);
        return;
    }
    // "*.sta" is the file mask when the format names no file pattern.
    const QString maske = m_lauf->format().Dateiname.isEmpty() ? QStringLiteral("*.sta") : m_lauf->format().Dateiname;
    const QString filter = QStringLiteral("Import-Dateien (%1);;Alle Dateien (*)").arg(maske);
    const QString pfad = QFileDialog::getOpenFileName(this, QStringLiteral("Importdatei öffnen"), m_verzeichnis, filter);
    if (!pfad.isEmpty())
        dateiGesetzt(pfad);
}

// Copies the text, receipt-number and direct-debit choices into the run before analysieren, so the
// analysis uses what the controls show right now. The range (0,0) turns the progress bar into a
// busy indicator. processEvents without user input lets it paint while keeping clicks out during
// the blocking analysis. A DbFehler is reported and leaves ok false.
void TformImportAuswahl::dateiGesetzt(const QString& pfad)
{
    edDatei->setText(pfad);
    btImport->setEnabled(false);
    lbInfo->clear();
    m_verzeichnis = QFileInfo(pfad).absolutePath();
    m_lauf->textwahl = cbErfassungstext->currentIndex();
    m_lauf->belegnummerImportieren = chkBelegnummer->isChecked();
    m_lauf->bankeinzugAusDatei = cbBankeinzug->currentIndex() == 0;
    pbFortschritt->setRange(0, 0);
    pbFortschritt->setVisible(true);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    bool ok = false;
    try {
        ok = m_lauf->analysieren(pfad);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    pbFortschritt->setVisible(false);
    ergebnisZeigen(ok);
}

void TformImportAuswahl::ergebnisZeigen(bool ok)
{
    // Blocking both lists keeps clear, addItem and setCheckState from firing bankGewaehlt or
    // importSchalten while the lists are rebuilt. importSchalten runs once at the end instead.
    const QSignalBlocker b1(lwBanken), b2(lwBereiche);
    lwBanken->clear();
    lwBereiche->clear();
    twWerte->clear();
    QString info = m_lauf->info;
    if (!m_lauf->saldoHinweise.isEmpty())
        info += QStringLiteral("\n\n") + m_lauf->saldoHinweise.join(QLatin1Char('\n'));
    lbInfo->setText(info);
    // The error icon shows when the analysis failed, the info text is marked as an error, or there
    // are balance notes.
    bildSetzen(!ok || m_lauf->infoFehler || !m_lauf->saldoHinweise.isEmpty());
    // With nothing to list, the method returns before importSchalten, so the import button stays
    // disabled as dateiGesetzt left it.
    if (!ok && m_lauf->banken.isEmpty() && m_lauf->gruppen.isEmpty()) {
        lwBanken->setVisible(false);
        return;
    }
    if (m_lauf->format().istKontoauszug()) {
        lwBanken->setVisible(true);
        chkMerken->setVisible(true);
        for (int i = 0; i < m_lauf->banken.size(); ++i) {
            const Bankstatistik& s = m_lauf->banken[i];
            // Numbered from 1, as in "1. bank code / account - bank name".
            auto* item = new QListWidgetItem(QStringLiteral("%1. %2 / %3 - %4").arg(i + 1).arg(s.bankleitzahl, s.kontonummer, m_lauf->bankname(i)));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(i == m_lauf->vorgewaehlt ? Qt::Checked : Qt::Unchecked);
            lwBanken->addItem(item);
        }
        if (m_lauf->vorgewaehlt >= 0) {
            lwBanken->setCurrentRow(m_lauf->vorgewaehlt);
            werteZeigen(m_lauf->vorgewaehlt);
        }
    } else {
        for (const StagingGruppe& gr : m_lauf->gruppen) {
            auto* item = new QListWidgetItem(m_lauf->gruppenText(gr));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Only the group matching the dialog's own area, month and year starts checked; the
            // user checks any others.
            const bool offen = gr.bereich == m_bereich.BereichID && gr.monat == m_monat && gr.jahr == m_jahr;
            item->setCheckState(offen ? Qt::Checked : Qt::Unchecked);
            lwBereiche->addItem(item);
        }
        btUnzugeordnet->setText(QStringLiteral("%1 Erfassungen unzugeordnet").arg(m_lauf->unzugeordnet));
        btUnzugeordnet->setEnabled(m_lauf->unzugeordnet > 0);
        // werteZeigen(0) shows the first statistics entry for every format except DatevSelf. With
        // an empty list, werteZeigen simply returns.
        if (!m_lauf->format().DatevSelfFormat)
            werteZeigen(0);
    }
    importSchalten();
}

// Keeps the bank list single-choice: exactly the given row ends up checked, and -1 unchecks every
// row. Signals are blocked only inside the inner block, so the tree and button updates below still
// happen normally.
void TformImportAuswahl::bankGewaehlt(int zeile)
{
    {
        const QSignalBlocker sperre(lwBanken);
        for (int i = 0; i < lwBanken->count(); ++i)
            lwBanken->item(i)->setCheckState(i == zeile ? Qt::Checked : Qt::Unchecked);
    }
    m_lauf->vorgewaehlt = zeile;
    twWerte->clear();
    if (zeile >= 0)
        werteZeigen(zeile);
    importSchalten();
}

void TformImportAuswahl::werteZeigen(int bank)
{
    if (bank < 0 || bank >= m_lauf->banken.size())
        return;
    const Bankstatistik& s = m_lauf->banken[bank];
    // The file date comes from the path in the edit field, which is the file that was last
    // analysed.
    const QFileInfo datei(edDatei->text());
    const QDateTime geaendert = datei.lastModified();
    const QDateTime frueher = m_lauf->importiertAm();
    auto zeile = [this](const QString& a, const QString& b) { twWerte->addTopLevelItem(new QTreeWidgetItem(QStringList{a, b})); };
    zeile(QStringLiteral("Datei vom"), QStringLiteral("%1 %2").arg(QLatin1String(kWochentage[geaendert.date().dayOfWeek() - 1]),
                                                                     geaendert.toString(QStringLiteral("dd.MM.yyyy hh:mm"))));
    zeile(QStringLiteral("importierbar"), s.importierbar > 0 ? QStringLiteral("ja") : QStringLiteral("nein"));
    zeile(QStringLiteral("bereits importiert"),
          frueher.isValid() ? QStringLiteral("ja, am ") + frueher.toString(QStringLiteral("dd.MM.yyyy hh:mm")) : QStringLiteral("nein"));
    zeile(QStringLiteral("Anzahl der Sätze gesamt"), QString::number(s.gesamt));
    zeile(QStringLiteral("gesamter Bereich"), bereichText(s.von, s.bis));
    zeile(QString(), QString());
    zeile(QStringLiteral("davon werden importiert"), QString());
    zeile(QStringLiteral("Anzahl der importierbaren Sätze"), QString::number(s.importierbar));
    zeile(QStringLiteral("importierbarer Bereich"), bereichText(s.importVon, s.importBis));
    zeile(QStringLiteral("unpassende Sätze"), QString::number(s.unpassend));
    zeile(QStringLiteral("fehlerhafte Sätze"), QString::number(s.fehlerhaft));
    zeile(QStringLiteral("neue Sachkonten"), QString::number(s.neueSachkonten));
    zeile(QStringLiteral("neue Personenkonten"), QString::number(s.neuePersonenkonten));
    // Shows how many importable rows get a receipt number, e.g. "3 von 10".
    zeile(QStringLiteral("Belegnummernvergabe"), QStringLiteral("%1 von %2").arg(s.belegnummern).arg(s.importierbar));
}

// Relies on the list rows being in the same order as m_lauf->gruppen, as ergebnisZeigen builds
// them. The second bound stops at the shorter of the two.
QList<StagingGruppe> TformImportAuswahl::gewaehlteGruppen() const
{
    QList<StagingGruppe> liste;
    for (int i = 0; i < lwBereiche->count() && i < m_lauf->gruppen.size(); ++i)
        if (lwBereiche->item(i)->checkState() == Qt::Checked)
            liste << m_lauf->gruppen[i];
    return liste;
}

void TformImportAuswahl::importSchalten()
{
    // A statement import needs a chosen bank whose rows can be imported without errors.
    if (m_lauf->format().istKontoauszug()) {
        const int b = m_lauf->vorgewaehlt;
        btImport->setEnabled(b >= 0 && b < m_lauf->banken.size() && m_lauf->banken[b].importierbarOhneFehler());
    } else {
        // DatevSelf skips the check. Other formats need a first statistics entry with no unfitting
        // rows, plus at least one listed group.
        const bool ohneFehler = m_lauf->format().DatevSelfFormat || (!m_lauf->banken.isEmpty() && m_lauf->banken[0].unpassend == 0);
        btImport->setEnabled(ohneFehler && lwBereiche->count() > 0);
    }
}

void TformImportAuswahl::importieren()
{
    m_lauf->textwahl = cbErfassungstext->currentIndex();
    m_lauf->kontosuche = chkKontosuche->isChecked();
    m_lauf->kontonameAlsText = chkKontoname->isChecked();
    // Statement formats pass the chosen bank; the others pass 0 and the checked groups. A negative
    // result, including the -1 left by a DbFehler, keeps the window open without accepting it.
    int n = -1;
    try {
        n = m_lauf->importieren(m_lauf->format().istKontoauszug() ? m_lauf->vorgewaehlt : 0, gewaehlteGruppen());
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    if (n < 0)
        return;
    m_importiert = true;
    accept();
}

void TformImportAuswahl::unzugeordneteDrucken()
{
    // Without permission to view the rows, the user gets an error and no report is built.
    if (!m_lauf->unzugeordneteSichtbar()) {
        m_dialoge.fehler(QStringLiteral("Sie verfügen nicht über die Berechtigung, sich die Erfassungen anzeigen zu lassen.\rBitte wende Sie sich an den "
                                        "Benutzer \"admin\", um die Berechtigungen in \"Stammdaten, Benutzerverwaltung\" zu aktivieren."));
        return;
    }
    Bericht r;
    r.vorlage = Vorlage(VorlagenArt::DatevUnzugeordnet);
    r.kopf = BerichtskopfFuer(m_status, QStringLiteral("Nicht zugeordnete Erfassungen"));
    // Each unassigned staging row becomes one report line: date, account, contra account, amount,
    // tax, text and invoice number.
    for (const StagingZeile& z : m_lauf->unzugeordneteZeilen())
        r.zeilen << Berichtszeile::daten({z.belegdatum.toString(QStringLiteral("dd.MM.yyyy")), QString::number(z.konto), QString::number(z.gkonto),
                                          Berichtsbetrag(z.betrag), z.steuer, z.buchungstext, z.rechnungsnummer});
    BerichtsvorschauZeigen(r, this);
}

// done runs on accept, on cancel and on closing the window, so this single place saves the
// settings. The bank is remembered only when the remember box is both visible and checked, which
// is only after a statement file has been analysed.
void TformImportAuswahl::done(int ergebnis)
{
    // The settings are kept also when the window is cancelled.
    if (m_bereit) {
        m_lauf->textwahl = cbErfassungstext->currentIndex();
        try {
            m_lauf->einstellungenSpeichern(chkMerken->isVisible() && chkMerken->isChecked(), m_lauf->vorgewaehlt);
        } catch (const storage::DbFehler& f) {
            m_dialoge.fehler(f.meldung());
        }
    }
    QDialog::done(ergebnis);
}

// Returns false when the run could not be opened. Otherwise it shows the dialog modally and
// returns true only if importieren accepted it after a successful import.
bool DatenImportieren(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const tBuchungsbereich& bereich, int monat,
                      int jahr, QWidget* eltern)
{
    TformImportAuswahl f(status, dm, dialoge, bereich, monat, jahr, eltern);
    if (!f.bereit())
        return false;
    f.exec();
    return f.importiert();
}

} // namespace kivo
