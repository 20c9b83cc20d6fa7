/*
 * Builds the options dialog, fills it from the program status, checks and writes the edited values
 * back and stores them, and runs the FTP connection test. Execute calls vorbereiten, which checks
 * the rights, loads the controls through OptionenEintragen and chooses the visible tabs; the
 * dialog then runs modally. OK calls OptionenPruefen, then OptionenUebernehmen, then
 * OptionenSpeichern, in that order. FTPUebertragung is a working copy of the transfer settings,
 * shared by the right-click FTP sub-dialog, the connection test and OptionenUebernehmen. The pages
 * are added in a fixed order, and their positions are the tab indices used by the named page
 * constants.
 */
#include "app/ui/TformOptionen.h"
#include "update/Programmupdate.h"
#include "app/Optionen.h"
#include "app/Programmende.h"
#include "app/Rechte.h"
#include "backup/Dateimaske.h"
#include "booking/Aenderungsprotokoll.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "storage/Pfade.h"
#include "transfer/FtpKlient.h"
#include "transfer/Verbindungstest.h"
#include "transfer/ui/TformFTPOptionen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

namespace {

// Appends a blank page as the next tab, so the order of calls decides each page's tab index.
QWidget* seite(QTabWidget* tabs, const QString& titel)
{
    auto* w = new QWidget(tabs);
    tabs->addTab(w, titel);
    return w;
}

// Hands the new line edit and browse button back through the reference parameters, so the caller
// can store the field and connect the button; the returned row layout is not yet parented and must
// be added to a form.
QHBoxLayout* verzeichnisZeile(QWidget* eltern, QLineEdit*& feld, QPushButton*& knopf)
{
    auto* zeile = new QHBoxLayout;
    feld = new QLineEdit(eltern);
    knopf = new QPushButton(QStringLiteral("..."), eltern);
    knopf->setFixedWidth(32);
    zeile->addWidget(feld);
    zeile->addWidget(knopf);
    return zeile;
}

// The mask field refuses the characters a file name cannot hold.
class MaskenValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Checks every character on each edit, so a typed or pasted forbidden character is refused
    // outright rather than accepted with a warning; an empty text has no characters and counts as
    // Acceptable.
    State validate(QString& text, int&) const override
    {
        for (const QChar c : text)
            if (!ZeichenInMaskeErlaubt(c))
                return Invalid;
        return Acceptable;
    }
};

} // namespace

// Creates all controls and connections only once; the values are loaded later by vorbereiten, so
// the dialog can be built ahead of time and shown again.
TformOptionen::TformOptionen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    setWindowTitle(QStringLiteral("Optionen"));
    auto* layout = new QVBoxLayout(this);
    seiten = new QTabWidget(this);
    layout->addWidget(seiten);

    // Allgemein
    {
        auto* w = seite(seiten, QStringLiteral("Allgemein"));
        auto* f = new QFormLayout(w);
        // The combo position is turned into and out of the stored interval by
        // UpdateIntervallPosition and UpdateIntervallAusPosition, not used as the value itself.
        cbProgrammupdate = new QComboBox(w);
        cbProgrammupdate->addItems({QStringLiteral("keine Updateprüfung"), QStringLiteral("jede Woche"), QStringLiteral("jeden Monat")});
        f->addRow(QStringLiteral("Programmupdate:"), cbProgrammupdate);
        laLetzterUpdateAbruf = new QLabel(w);
        laLetzterUpdateAbruf->setWordWrap(true);
        f->addRow(QString(), laLetzterUpdateAbruf);
    }
    // Erfassen
    {
        auto* w = seite(seiten, QStringLiteral("Erfassen"));
        auto* v = new QVBoxLayout(w);
        cbKontoAnzeige = new QCheckBox(QStringLiteral("Kontoanzeige (Neustart erforderlich)"), w);
        chkWarnhinweisKassenminusbestand = new QCheckBox(QStringLiteral("Warnhinweis bei Kassenminusbestand"), w);
        chkDatenimport = new QCheckBox(QStringLiteral("\"Datenimport\" aktivieren"), w);
        chkWiederkErfassungen = new QCheckBox(QStringLiteral("\"Wiederkehrende Erfassungen\" aktivieren"), w);
        for (auto* c : {cbKontoAnzeige, chkWarnhinweisKassenminusbestand, chkDatenimport, chkWiederkErfassungen})
            v->addWidget(c);
        auto* f = new QFormLayout;
        // The position 0 to 3 is stored directly as ErstesEingabeFeld, so the order of these items
        // must match the stored numbers.
        cbErstesEingabeFeld = new QComboBox(w);
        cbErstesEingabeFeld->addItems({QStringLiteral("Belegdatum"), QStringLiteral("Textschlüssel"),
                                       QStringLiteral("Gegenkonto"), QStringLiteral("Betrag")});
        f->addRow(QStringLiteral("Erstes Eingabefeld:"), cbErstesEingabeFeld);
        v->addLayout(f);
        v->addStretch();
    }
    // Datensicherung
    {
        auto* w = seite(seiten, QStringLiteral("Datensicherung"));
        auto* v = new QVBoxLayout(w);
        auto* gruppe = new QGroupBox(QStringLiteral("Datensicherung"), w);
        auto* f = new QFormLayout(gruppe);
        QPushButton* knopf = nullptr;
        f->addRow(QStringLiteral("Verzeichnis:"), verzeichnisZeile(gruppe, edDaSiVerzeichnis, knopf));
        // The lambda names the field, so the one slot verzeichnisWaehlen can serve both directory
        // rows.
        connect(knopf, &QPushButton::clicked, this, [this] { verzeichnisWaehlen(edDaSiVerzeichnis); });
        cbDateimaske = new QComboBox(gruppe);
        cbDateimaske->setEditable(true);
        cbDateimaske->addItems({QStringLiteral("Sicherung_%jjjj%_%mm%_%tt%"), QStringLiteral("Mandant_#%MNr%"),
                                QStringLiteral("Wochentag_%WT%")});
        // The combo takes ownership of the validator, which is deleted along with it.
        cbDateimaske->setValidator(new MaskenValidator(cbDateimaske));
        f->addRow(QStringLiteral("Dateimaske:"), cbDateimaske);
        laSicherungDateiname = new QLabel(gruppe);
        f->addRow(QStringLiteral("Dateiname:"), laSicherungDateiname);
        v->addWidget(gruppe);
        // The group's own check mark is the on/off switch, and its contents are disabled along
        // with it when it is unticked.
        chkboxAutoSicherung = new QGroupBox(QStringLiteral("automatische Datensicherung beim Beenden und Benutzerwechsel"), w);
        chkboxAutoSicherung->setCheckable(true);
        auto* a = new QFormLayout(chkboxAutoSicherung);
        cbAutoSicherungVorherNachfragen = new QCheckBox(QStringLiteral("Vorher nachfragen"), chkboxAutoSicherung);
        a->addRow(cbAutoSicherungVorherNachfragen);
        QPushButton* knopf2 = nullptr;
        a->addRow(QStringLiteral("Verzeichnis:"), verzeichnisZeile(chkboxAutoSicherung, edAutoSicherungVerzeichnis, knopf2));
        connect(knopf2, &QPushButton::clicked, this, [this] { verzeichnisWaehlen(edAutoSicherungVerzeichnis); });
        auto* hinweis = new QLabel(QStringLiteral("Die automatische Datensicherung wird für jeden Wochentag gespeichert. "
                                                  "z. B. für Freitag unter dem Dateinamen AutoSicherung_Fr.dasi"),
                                   chkboxAutoSicherung);
        hinweis->setWordWrap(true);
        a->addRow(hinweis);
        v->addWidget(chkboxAutoSicherung);
        v->addStretch();
        // Keeps the file-name preview in step with every edit of the mask, whether typed or chosen
        // from the list.
        connect(cbDateimaske, &QComboBox::currentTextChanged, this, &TformOptionen::dateinameAnzeigen);
    }
    // Offene Posten/ZV
    {
        auto* w = seite(seiten, QStringLiteral("Offene Posten/ZV"));
        auto* v = new QVBoxLayout(w);
        chkOPOSAktiv = new QCheckBox(QStringLiteral("Anlage offener Posten aktivieren (OPOS)"), w);
        chkRechNrPflicht = new QCheckBox(QStringLiteral("Rechnungsnummer ist Pflicht"), w);
        v->addWidget(chkOPOSAktiv);
        v->addWidget(chkRechNrPflicht);
        auto* text = new QLabel(QStringLiteral("Wieviele Tage im Voraus sollen Rechnungen im ZV als fällig markiert werden:"), w);
        text->setWordWrap(true);
        v->addWidget(text);
        auto* f = new QFormLayout;
        edFaelligkeitstage = new QSpinBox(w);
        edSkontotage = new QSpinBox(w);
        // Wider than allowed, so that the check can name the offending field.
        edFaelligkeitstage->setRange(-9999, 9999);
        edSkontotage->setRange(-9999, 9999);
        f->addRow(QStringLiteral("Fälligkeit:"), edFaelligkeitstage);
        f->addRow(QStringLiteral("Skonto:"), edSkontotage);
        cbWannSkontoZiehen = new QComboBox(w);
        cbWannSkontoZiehen->addItems({QStringLiteral("immer ziehen"), QStringLiteral("bis Skontofälligkeit"),
                                      QStringLiteral("bis Fälligkeit")});
        f->addRow(QStringLiteral("Skonto ziehen (ZV):"), cbWannSkontoZiehen);
        cbSEPAFormat = new QComboBox(w);
        cbSEPAFormat->addItems({QStringLiteral("aktuell (pain.001.001.09 / pain.008.001.08)"),
                                QStringLiteral("alt (pain.001.002.03 / pain.008.002.02)")});
        f->addRow(QStringLiteral("SEPA-Format:"), cbSEPAFormat);
        v->addLayout(f);
        chkBankensammlerDrucken = new QCheckBox(QStringLiteral("Bankensammler bei Erstellung der Zahlungsdatei drucken"), w);
        v->addWidget(chkBankensammlerDrucken);
        v->addStretch();
        // Only a click by the user marks OPOS as changed; the programmatic setChecked in
        // OptionenEintragen does not emit clicked, so loading the values never triggers the change
        // log.
        connect(chkOPOSAktiv, &QCheckBox::clicked, this, [this] {
            OPOSGeaendert = true;
            rechnungsnummerRegel();
        });
        connect(chkRechNrPflicht, &QCheckBox::clicked, this, &TformOptionen::rechnungsnummerRegel);
        connect(chkBankensammlerDrucken, &QCheckBox::clicked, this, &TformOptionen::rechnungsnummerRegel);
    }
    // Verwaltung
    {
        auto* w = seite(seiten, QStringLiteral("Verwaltung"));
        auto* v = new QVBoxLayout(w);
        auto* daten = new QGroupBox(QStringLiteral("Datendatei verwalten"), w);
        auto* fd = new QFormLayout(daten);
        laDatenGroesse = new QLabel(daten);
        fd->addRow(QStringLiteral("Größe:"), laDatenGroesse);
        btnFirmenDBKomprimieren = new QPushButton(QStringLiteral("Jetzt komprimieren"), daten);
        fd->addRow(btnFirmenDBKomprimieren);
        auto* archiv = new QGroupBox(QStringLiteral("Archivdatei verwalten"), w);
        auto* fa = new QFormLayout(archiv);
        laArchivGroesse = new QLabel(archiv);
        fa->addRow(QStringLiteral("Größe:"), laArchivGroesse);
        btnArchivDBKomprimieren = new QPushButton(QStringLiteral("Jetzt komprimieren"), archiv);
        fa->addRow(btnArchivDBKomprimieren);
        v->addWidget(daten);
        v->addWidget(archiv);
        v->addStretch();
        // true compresses the data file and false the archive file; both buttons share
        // komprimieren.
        connect(btnFirmenDBKomprimieren, &QPushButton::clicked, this, [this] { komprimieren(true); });
        connect(btnArchivDBKomprimieren, &QPushButton::clicked, this, [this] { komprimieren(false); });
    }
    // Onlineübertragung
    {
        auto* w = seite(seiten, QStringLiteral("Onlineübertragung"));
        auto* v = new QVBoxLayout(w);
        auto* bild = new QLabel(w);
        bild->setObjectName(QStringLiteral("Image1"));
        bild->setPixmap(QIcon(QStringLiteral(":/icons/fernwartung.svg")).pixmap(48, 48));
        // A right click on the picture opens the remaining transfer settings.
        bild->setContextMenuPolicy(Qt::CustomContextMenu);
        // The sub-dialog edits the member copy FTPUebertragung, not the status, so its changes
        // take effect only when OK is pressed.
        connect(bild, &QWidget::customContextMenuRequested, this, [this] { TformFTPOptionen(m_dialoge, this).Execute(FTPUebertragung); });
        v->addWidget(bild);
        // What the firm's server setting means for the month file on its way.
        auto* laVerschluesselung = new QLabel(w);
        laVerschluesselung->setObjectName(QStringLiteral("laVerschluesselung"));
        laVerschluesselung->setWordWrap(true);
        // The warning text and its red colour depend only on the firm's endpoint setting; the
        // proxy fields below do not change it.
        if (m_status.Endpunkte.FirmenFtpOhneTls) {
            laVerschluesselung->setText(QStringLiteral(
                "Achtung: Laut Einstellung der Kanzlei werden Monatsdatei und Importdateien unverschlüsselt (FTP) übertragen. Wer die "
                "Verbindung mitliest, kann das Kennwort des FTP-Kontos und die Buchungsdaten lesen; die ZIP-Verschlüsselung der "
                "Monatsdatei schützt davor nicht."));
            laVerschluesselung->setStyleSheet(QStringLiteral("color: #c00000;"));
        } else {
            laVerschluesselung->setText(QStringLiteral(
                "Monatsdatei und Importdateien werden verschlüsselt übertragen (FTPS); das Zertifikat des Servers der Kanzlei wird geprüft. "
                "Ohne gültiges Zertifikat wird nichts übertragen."));
        }
        v->addWidget(laVerschluesselung);
        lvVerbindungsTestLog = new QTreeWidget(w);
        lvVerbindungsTestLog->setHeaderLabels({QStringLiteral("Beschreibung")});
        lvVerbindungsTestLog->setRootIsDecorated(false);
        // Room for every line of a test (steps, reason, final line) without scrolling.
        lvVerbindungsTestLog->setMinimumHeight(lvVerbindungsTestLog->header()->sizeHint().height()
                                               + 8 * qMax(lvVerbindungsTestLog->fontMetrics().height() + 4, 20) + 6);
        // Stays hidden until a test is run; vorbereiten hides and empties it again on each
        // opening.
        lvVerbindungsTestLog->hide();
        v->addWidget(lvVerbindungsTestLog, 1);
        chkPassiveMode = new QCheckBox(QStringLiteral("Passive-Modus"), w);
        v->addWidget(chkPassiveMode);
        auto* f = new QFormLayout;
        cbProxy = new QComboBox(w);
        // ProxyArten supplies the items; the stored ProxyModus is the combo index plus one.
        cbProxy->addItems(ProxyArten());
        f->addRow(QStringLiteral("Proxy:"), cbProxy);
        edHost = new QLineEdit(w);
        edUser = new QLineEdit(w);
        edPasswort = new QLineEdit(w);
        edPasswort->setEchoMode(QLineEdit::Password);
        edPort = new QSpinBox(w);
        // The port spin box is limited to the TCP port range, so loading masks the stored port to
        // 16 bits.
        edPort->setRange(0, 65535);
        f->addRow(QStringLiteral("Host:"), edHost);
        f->addRow(QStringLiteral("Benutzer:"), edUser);
        f->addRow(QStringLiteral("Passwort:"), edPasswort);
        f->addRow(QStringLiteral("Port:"), edPort);
        v->addLayout(f);
        btnVerbindungTesten = new QPushButton(QStringLiteral("Verbindung testen"), w);
        v->addWidget(btnVerbindungTesten);
        v->addStretch();
        connect(cbProxy, &QComboBox::currentIndexChanged, this, &TformOptionen::proxyRegel);
        connect(chkPassiveMode, &QCheckBox::clicked, this, &TformOptionen::rechnungsnummerRegel);
        connect(btnVerbindungTesten, &QPushButton::clicked, this, &TformOptionen::btnVerbindungTestenClick);
    }
    // The sizes are read from disk whenever the Verwaltung tab is chosen, so they are current
    // after compressing or after other users have changed the files.
    connect(seiten, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == Verwaltung)
            groessenAnzeigen();
    });

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    knoepfe->addWidget(btnOK);
    knoepfe->addWidget(btnAbbrechen);
    layout->addLayout(knoepfe);
    connect(btnOK, &QPushButton::clicked, this, &TformOptionen::btnOKClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // Every page's tab in sight: no scroll arrows hiding some of them.
    seiten->setUsesScrollButtons(false);
    seiten->tabBar()->setElideMode(Qt::ElideNone);
    // At least 560 pixels wide; if the tabs need 600, the dialog becomes 640 pixels wide and 480
    // high.
    resize(qMax(560, seiten->tabBar()->sizeHint().width() + 40), 480);
}

// Prepares one opening: refuses in read-only mode or without the Optionen right, each time with a
// message, and otherwise reloads every control from the status and resets the per-opening flags.
bool TformOptionen::vorbereiten(int seiteNr)
{
    if (m_status.NurLesen) {
        m_dialoge.fehler(QString::fromUtf8(kKeineBerechtigung));
        return false;
    }
    if (!HatRecht(m_dm.Bereich(), m_status.MNr, m_status.BenutzerID, m_status.UserStatus, 0, Recht::Optionen)) {
        m_dialoge.fehler(QStringLiteral("Sie sind nicht berechtigt die Optionen zu ändern!"));
        return false;
    }
    // Cleared here so that a Cancel or a closed window makes Execute report false; only btnOKClick
    // sets it.
    OKiDO = false;
    OptionenEintragen();
    // The working copy is refreshed on each opening, so edits from an earlier cancelled opening
    // are discarded.
    FTPUebertragung = m_status.Optionen.FTPUebertragung;
    lvVerbindungsTestLog->clear();
    lvVerbindungsTestLog->hide();
    // A negative page number shows every tab; any other number shows only that tab, for example 4
    // shows only Verwaltung.
    for (int i = 0; i < seiten->count(); ++i)
        seiten->setTabVisible(i, seiteNr < 0 || i == seiteNr);
    seiten->setCurrentIndex(seiteNr < 0 ? 0 : seiteNr);
    // In the online version the backup and transfer pages are hidden whatever page was asked for.
    if (m_status.Online) {
        seiten->setTabVisible(Datensicherung, false);
        seiten->setTabVisible(Onlineuebertragung, false);
    }
    // Needed because currentChanged does not fire when the current tab stays the same between
    // openings, so the sizes would otherwise stay stale.
    if (seiten->currentIndex() == Verwaltung)
        groessenAnzeigen();
    OPOSGeaendert = false;
    btnAbbrechen->setFocus();
    return true;
}

// Returns false when the rights check fails without showing the dialog, and otherwise true only
// when OK passed the check and the options were saved.
bool TformOptionen::Execute(int seiteNr)
{
    if (!vorbereiten(seiteNr))
        return false;
    exec();
    return OKiDO;
}

// Runs on every show, including a show that does not go through Execute, so the OPOS change flag
// and the focus on Cancel are reset there too.
void TformOptionen::showEvent(QShowEvent* ereignis)
{
    OPOSGeaendert = false;
    btnAbbrechen->setFocus();
    QDialog::showEvent(ereignis);
}

// Copies the options from the status into the controls; values out of range for a combo are
// clamped, so a stored ErstesEingabeFeld of 7 shows as position 3.
void TformOptionen::OptionenEintragen()
{
    const tOptionen& o = m_status.Optionen;
    // Online the update choice is fixed at position 0 and disabled, and OptionenUebernehmen then
    // stores the interval of position 0.
    if (m_status.Online) {
        cbProgrammupdate->setEnabled(false);
        cbProgrammupdate->setCurrentIndex(0);
        laLetzterUpdateAbruf->setText(QStringLiteral(
            "In der Online-Version werden Programmupdates von der Fidurant GmbH direkt durchgeführt!"));
    } else {
        cbProgrammupdate->setEnabled(true);
        cbProgrammupdate->setCurrentIndex(UpdateIntervallPosition(o.UpdateCheckIntervall));
        QString datum;
        // A database error while reading the last check does not stop the dialog; its message
        // appears in the label instead of a date.
        try {
            // A new installation has no check yet: it counts from today, as the start's check does.
            datum = LetzteUpdatePruefung(m_status, m_dm).toString(QStringLiteral("dd.MM.yyyy"));
        } catch (const storage::DbFehler& f) {
            datum = QStringLiteral("nicht lesbar (%1)").arg(f.meldung());
        }
        laLetzterUpdateAbruf->setText(QStringLiteral("letzter Abruf: ") + datum);
    }
    cbKontoAnzeige->setChecked(o.KontoAnzeige);
    // The checkbox asks for the warning, while the stored flag ignores it, so the value is
    // inverted here and again in OptionenUebernehmen.
    chkWarnhinweisKassenminusbestand->setChecked(!o.KassenminusbestandIgnorieren);
    chkDatenimport->setChecked(o.DatenImportAktiv);
    chkWiederkErfassungen->setChecked(o.WiederkErfassungenAktiv);
    cbErstesEingabeFeld->setCurrentIndex(qBound(0, o.ErstesEingabeFeld, 3));
    edDaSiVerzeichnis->setText(o.DaSiVerzeichnis);
    cbDateimaske->setCurrentText(o.DaSiMaske);
    // Called explicitly because setCurrentText emits currentTextChanged only when the text
    // actually differs.
    dateinameAnzeigen();
    chkboxAutoSicherung->setChecked(o.AutoSicherungBeimBeenden);
    cbAutoSicherungVorherNachfragen->setChecked(o.AutoSicherungVorherNachfragen);
    // Until this installation can back up, the option says so instead of promising a backup.
    if (!AutoSicherungVerfuegbar()) {
        for (QWidget* w : std::initializer_list<QWidget*>{chkboxAutoSicherung, cbAutoSicherungVorherNachfragen, edAutoSicherungVerzeichnis})
            w->setEnabled(false);
        chkboxAutoSicherung->setTitle(chkboxAutoSicherung->title() + QStringLiteral(" (in dieser Version noch nicht verfügbar)"));
    }
    edAutoSicherungVerzeichnis->setText(o.DaSiVerzeichnisAuto);
    chkOPOSAktiv->setChecked(o.OPOS);
    // With OPOS on, the invoice number is shown as compulsory even if its own stored flag is
    // false.
    chkRechNrPflicht->setChecked(o.OPOS || o.RechNrPflicht);
    // Applies the lock after both boxes are set, so the enabled state matches the loaded OPOS
    // value.
    rechnungsnummerRegel();
    edFaelligkeitstage->setValue(o.ZVFaelligkeitstage);
    edSkontotage->setValue(o.ZVSkontoTage);
    cbWannSkontoZiehen->setCurrentIndex(qBound(0, o.WannSkontoZiehen, 2));
    cbSEPAFormat->setCurrentIndex(qBound(0, o.SEPAFormat, 1));
    chkBankensammlerDrucken->setChecked(o.BankensammlerDrucken);
    const TFTPUebertragung& f = o.FTPUebertragung;
    chkPassiveMode->setChecked(f.PassiveModus);
    // Maps the stored mode, counted from 1, to a combo index; any mode with no matching item, such
    // as 0, gives -1 and falls back to index 2.
    const int position = f.ProxyModus - 1;
    cbProxy->setCurrentIndex(position >= 0 && position < cbProxy->count() ? position : 2);
    edHost->setText(f.ProxyHost);
    edUser->setText(f.ProxyUser);
    edPasswort->setText(f.ProxyPasswort);
    // Keeps the low 16 bits so the value fits the spin box; a stored 70000 shows as 4464.
    edPort->setValue(f.ProxyPort & 0xFFFF);
    // Sets the enabled state of the proxy fields for the loaded proxy choice, since
    // setCurrentIndex alone may not emit a change.
    proxyRegel();
}

void TformOptionen::rechnungsnummerRegel()
{
    // A ticked OPOS box ticks and locks the invoice-number box.
    if (chkOPOSAktiv->isChecked())
        chkRechNrPflicht->setChecked(true);
    // An unticked OPOS box unlocks the invoice-number box but leaves its tick as it was.
    chkRechNrPflicht->setEnabled(!chkOPOSAktiv->isChecked());
}

void TformOptionen::proxyRegel()
{
    const bool mitProxy = cbProxy->currentIndex() != 2;   // "Kein Proxy"
    // Disabled fields keep their text, and OptionenUebernehmen still stores it.
    for (QWidget* w : std::initializer_list<QWidget*>{edHost, edUser, edPasswort, edPort})
        w->setEnabled(mitProxy);
}

void TformOptionen::dateinameAnzeigen()
{
    // The preview uses today's date with the current firm and area, so a date mask shows today's
    // file name, not that of a later backup.
    laSicherungDateiname->setText(SicherungsDateiname(cbDateimaske->currentText(), m_status.MNr, QDate::currentDate(), m_status.Bereich));
}

void TformOptionen::groessenAnzeigen()
{
    const QString& root = m_status.KivoVerzeichnis;
    // The data file is located per area and firm number, the archive per area and chart of
    // accounts; DateiGroesseText formats each size.
    laDatenGroesse->setText(DateiGroesseText(storage::DatenDateiName(root, m_status.Bereich, m_status.MNr)));
    laArchivGroesse->setText(DateiGroesseText(storage::ArchivDateiName(root, m_status.Bereich, m_status.Kontenplan)));
}

void TformOptionen::komprimieren(bool daten)
{
    const QString frage = daten
        ? QStringLiteral("Möchten Sie die Datendatei wirklich komprimieren?\r\rBeachten Sie: Es müssen alle Benutzer aus diesem Betrieb abgemeldet sein!")
        : QStringLiteral("Möchten Sie die Archivdatei wirklich komprimieren?\r\rBeachten Sie: Es müssen alle Benutzer aus diesem Betriebsbereich abgemeldet sein!");
    // Any answer but Ja cancels without touching the file.
    if (m_dialoge.frageJaNein(frage) != Antwort::Ja)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Compression runs in the GUI thread, so the wait cursor is the only feedback until it
    // returns; the cursor is restored before any message box appears.
    const bool ok = daten ? m_dm.DatenKomprimieren() : m_dm.ArchivKomprimieren();
    QApplication::restoreOverrideCursor();
    if (daten)
        ok ? m_dialoge.information(QStringLiteral("Die Datendatei wurde erfolgreich komprimiert!"))
           : m_dialoge.fehler(QStringLiteral("Es ist ein Fehler beim Komprimieren der Datendatei aufgetreten!"));
    else
        ok ? m_dialoge.information(QStringLiteral("Die Archivdatei wurde erfolgreich komprimiert!"))
           : m_dialoge.fehler(QStringLiteral("Es ist ein Fehler beim Komprimieren der Archivdatei aufgetreten!"));
    // Refreshed after failure as well, since the file may have changed anyway.
    groessenAnzeigen();
}

void TformOptionen::verzeichnisWaehlen(QLineEdit* feld)
{
    // The dialog starts in the field's current directory; Cancel returns an empty string, which
    // leaves the field unchanged.
    const QString gewaehlt = QFileDialog::getExistingDirectory(this, QStringLiteral("Wähle ein Verzeichnis aus:"), feld->text());
    if (!gewaehlt.isEmpty())
        feld->setText(gewaehlt);
}

bool TformOptionen::OptionenPruefen()
{
    // The spin boxes accept -9999 to 9999, so a value such as 300 or -1 reaches this check, which
    // switches to the OPOS/ZV tab, focuses the first offending field and stops.
    for (QSpinBox* feld : {edFaelligkeitstage, edSkontotage})
        if (feld->value() < 0 || feld->value() > 255) {
            m_dialoge.fehler(QStringLiteral("Es sind nur Zahlen zwischen 0 und 255 erlaubt!"));
            seiten->setCurrentIndex(OffenePostenZV);
            feld->setFocus();
            return false;
        }
    return true;
}

// On a failed check the dialog stays open and nothing is stored.
void TformOptionen::btnOKClick()
{
    if (!OptionenPruefen())
        return;
    OKiDO = true;
    OptionenUebernehmen();
    // The status is updated before it is saved, so the saving step reads the new values.
    OptionenSpeichern(m_status, m_dm);
    accept();
}

// Writes every control back into the status; this and OptionenEintragen must handle the same
// fields with the same conversions.
void TformOptionen::OptionenUebernehmen()
{
    tOptionen& o = m_status.Optionen;
    o.KontoAnzeige = cbKontoAnzeige->isChecked();
    o.KassenminusbestandIgnorieren = !chkWarnhinweisKassenminusbestand->isChecked();
    // The dialog has no control for showing split rows: the value stays as it is.
    o.DaSiVerzeichnis = edDaSiVerzeichnis->text();
    o.DaSiMaske = cbDateimaske->currentText();
    o.AutoSicherungBeimBeenden = chkboxAutoSicherung->isChecked();
    o.AutoSicherungVorherNachfragen = cbAutoSicherungVorherNachfragen->isChecked();
    o.DaSiVerzeichnisAuto = edAutoSicherungVerzeichnis->text();
    o.OPOS = chkOPOSAktiv->isChecked();
    // The log line records the new value whenever the box was clicked during this opening, even if
    // the final value equals the old one.
    if (OPOSGeaendert)
        AenderungProtokollieren(m_status, 0, QStringLiteral("OPOS-Einstellung wurde auf ")
                                                  + (o.OPOS ? QStringLiteral("ja") : QStringLiteral("nein"))
                                                  + QStringLiteral(" geändert!"));
    // Keeps the rule that OPOS implies a compulsory invoice number, whatever the state of the
    // disabled box.
    o.RechNrPflicht = o.OPOS || chkRechNrPflicht->isChecked();
    o.ErstesEingabeFeld = cbErstesEingabeFeld->currentIndex();
    o.ZVFaelligkeitstage = edFaelligkeitstage->value();
    o.ZVSkontoTage = edSkontotage->value();
    o.WannSkontoZiehen = cbWannSkontoZiehen->currentIndex();
    o.SEPAFormat = cbSEPAFormat->currentIndex();
    o.UpdateCheckIntervall = UpdateIntervallAusPosition(cbProgrammupdate->currentIndex());
    o.DatenImportAktiv = chkDatenimport->isChecked();
    o.WiederkErfassungenAktiv = chkWiederkErfassungen->isChecked();
    o.BankensammlerDrucken = chkBankensammlerDrucken->isChecked();
    // The whole working copy is taken first, keeping anything the FTP sub-dialog changed, and then
    // the fields shown on this page are laid over it.
    o.FTPUebertragung = FTPUebertragung;
    o.FTPUebertragung.PassiveModus = chkPassiveMode->isChecked();
    // The inverse of the loading mapping: index 2 is stored as mode 3.
    o.FTPUebertragung.ProxyModus = cbProxy->currentIndex() + 1;
    o.FTPUebertragung.ProxyHost = edHost->text();
    o.FTPUebertragung.ProxyUser = edUser->text();
    o.FTPUebertragung.ProxyPasswort = edPasswort->text();
    o.FTPUebertragung.ProxyPort = edPort->value();
}

// Writes the current proxy controls into the working copy first, so the test uses what is on
// screen even before OK.
void TformOptionen::btnVerbindungTestenClick()
{
    FTPUebertragung.PassiveModus = chkPassiveMode->isChecked();
    FTPUebertragung.ProxyModus = cbProxy->currentIndex() + 1;
    FTPUebertragung.ProxyHost = edHost->text();
    FTPUebertragung.ProxyUser = edUser->text();
    FTPUebertragung.ProxyPasswort = edPasswort->text();
    FTPUebertragung.ProxyPort = edPort->value();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lvVerbindungsTestLog->clear();
    lvVerbindungsTestLog->show();

    // A small file of our own, so no installation data leaves the machine.
    const QString testDatei = storage::TempVerzeichnis(m_status.KivoVerzeichnis, QStringLiteral("KIVO-Verbindungstest.txt"));
    // mkpath creates the temp directory if it does not exist yet.
    QDir().mkpath(QFileInfo(testDatei).absolutePath());
    {
        // Opened in its own scope so the file is flushed and closed before the test reads it.
        QFile f(testDatei);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(QStringLiteral("KIVO-Online Verbindungstest %1\r\n").arg(QDateTime::currentDateTime().toString(Qt::ISODate)).toUtf8());
    }
    FtpKlient klient;
    QList<TestZeile> protokoll;
    // Runs synchronously; the callback receives the full list of lines each time and redraws it
    // from scratch, so a line changing state replaces its earlier icon.
    VerbindungTesten(klient, m_status.Endpunkte, FTPUebertragung, m_status.MNr, testDatei, protokoll,
                     [this](const QList<TestZeile>& zeilen) {
                         lvVerbindungsTestLog->clear();
                         for (const auto& z : zeilen) {
                             auto* eintrag = new QTreeWidgetItem(lvVerbindungsTestLog, {z.text});
                             switch (z.zustand) {
                             case TestZeile::Zustand::Laeuft: eintrag->setIcon(0, QIcon(QStringLiteral(":/icons/laeuft.svg"))); break;
                             case TestZeile::Zustand::Fertig: eintrag->setIcon(0, QIcon(QStringLiteral(":/icons/fertig.svg"))); break;
                             case TestZeile::Zustand::Fehler: eintrag->setIcon(0, QIcon(QStringLiteral(":/icons/fehler.svg"))); break;
                             default: break;
                             }
                         }
                         // Lets the list repaint while the test blocks the event loop; it also
                         // processes other pending events, such as clicks, during the test.
                         QApplication::processEvents();
                     });
    // The test file is deleted whether or not the test succeeded, and the wait cursor is restored
    // only afterwards.
    QFile::remove(testDatei);
    QApplication::restoreOverrideCursor();
}

} // namespace kivo
