/*
 * Builds and drives the program's main window: a ribbon (a tab bar over a stack of toolbar pages),
 * a left navigation dock with six groups, and a central stack of three pages: start page, entry
 * page, and a scrolling panel that shows one frame at a time. Every command is a QAction created
 * from kBefehle and fetched by name through aktion(). Ribbon buttons, navigation lists, start-page
 * buttons and F-keys all trigger these same actions. The constructor creates actions, pages and
 * widgets, then FormCreate opens the databases; FormShow applies the user's settings and rights
 * and loads the entry areas. All parts share m_status and m_dm. Leaving a page or ending the
 * program first runs offeneAenderungenFragen.
 */
#include "app/ui/TformHauptForm.h"
#include "booking/ui/TframeErfassungsmaske.h"
#include "booking/ui/TformTextschluessel.h"
#include "import/ui/TformLernEintraege.h"
#include "update/ui/TfrmUpdateInfo.h"
#include "update/Programmupdate.h"
#include "accounts/Kontenupdate.h"
#include "booking/Wiederkehrend.h"
#include "booking/ui/TfrmErfassungen.h"
#include "booking/ui/TformAufteilungskontenAuswahl.h"
#include "booking/ui/TfrmTextschluessel.h"
#include "booking/ui/TfrmErfassungssuche.h"
#include "payments/ui/TfrmOPListe.h"
#include "payments/OPAuswertung.h"
#include "booking/ui/TframeErfassungsmaske.h"
#include "accounts/Firmendaten.h"
#include "app/Benutzerverwaltung.h"
#include "app/Hinweise.h"
#include "app/Navigation.h"
#include "app/Optionen.h"
#include "app/Programmende.h"
#include "app/Rechte.h"
#include "app/Sammelkonto.h"
#include "app/Uhrzeit.h"
#include "app/ui/TformAnmeldung.h"
#include "app/ui/TformOptionen.h"
#include "app/ui/TfrmBenutzer.h"
#include "common/Kontenarten.h"
#include "accounts/ui/TformKonto.h"
#include "accounts/ui/TformGeldkonto.h"
#include "accounts/Buchungsbereiche.h"
#include "accounts/ui/TfrmFirmendaten.h"
#include "accounts/ui/TfrmKooperationen.h"
#include "accounts/ui/TfrmGeldkonten.h"
#include "accounts/ui/TfrmKunden.h"
#include "accounts/ui/TfrmLieferanten.h"
#include "accounts/ui/TfrmSachkonten.h"
#include "accounts/ui/TfrmZHKDaten.h"
#include "reports/ui/TformErfassungenExport.h"
#include "backup/Datensicherung.h"
#include "backup/ui/TformDatensicherung.h"
#include "backup/ui/TfrmDatenruecksicherung.h"
#include "backup/ui/TfrmDatensicherung.h"
#include "booking/Pruefungen.h"
#include "transfer/ui/TfrmDatenaustausch.h"
#include "transfer/ui/TformMailOhneProgramm.h"
#include "transfer/ui/TformOnlineVersandLog.h"
#include "reports/ui/TframeBereichsDruck.h"
#include "reports/ui/TfrmKontenstatistik.h"
#include "reports/ui/TfrmKontoblatt.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"
#include "storage/Pfade.h"
#include "storage/UpdateTransaktionen.h"

#include <QAction>
#include <QPointer>
#include <QApplication>
#include <QCloseEvent>
#include <functional>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QTextBrowser>
#include <QDialog>
#include <QDockWidget>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kivo {

namespace {

// Colour shared by the entry tab caption and the start page title.
constexpr const char* kMaroon = "#800000";

// The commands of the main window: name, caption, icon, navigation group
// (-1: ribbon only). Each is shown; options, the hosted mode and the user's
// status hide some, rights disable them.
struct Befehl {
    const char* name;
    const char16_t* text;
    // Base name only; neueAktion turns "stammdaten" into ":/icons/stammdaten.svg".
    const char* icon;
    // Matched against the loop index 0 to 5 in navigationAnlegen, so -1 never lands in a
    // navigation list.
    int gruppe;
};

// The values are the page indexes of navGruppen and of kGruppen, in that order. GErfassen, group
// 0, holds no commands; it lists the entry areas instead.
enum Gruppe { GErfassen = 0, GStammdaten, GAuswertungen, GDatensicherung, GMonatsabschluss, GZahlungsverkehr, GKeine = -1 };

// Table order counts. Within a group, it sets the order of the navigation list, and each list item
// stores its index among its group's actions. The name is the key every other part passes to
// aktion(). Actions in group -1 appear only where the ribbon or a button adds them.
const Befehl kBefehle[] = {
    {"acFirmendaten", u"Firmendaten", "stammdaten", GStammdaten},
    {"acFidurantdaten", u"Fidurantdaten", "stammdaten", GStammdaten},
    {"acBenutzer", u"Benutzer", "benutzer_2", GStammdaten},
    {"acErfassungsbereiche", u"Erfassungsbereiche", "stammdaten", GStammdaten},
    {"acLieferanten", u"Lieferanten", "stammdaten", GStammdaten},
    {"acLieferantenKosten", u"Lieferanten (Kosten)", "stammdaten", GStammdaten},
    {"acKunden", u"Kunden", "stammdaten", GStammdaten},
    {"acSachkonten", u"Sachkonten", "stammdaten", GStammdaten},
    {"acTextschluessel", u"Textschlüssel", "stammdaten", GStammdaten},
    {"acZentralregulierung", u"Zentralregulierung", "stammdaten", GStammdaten},
    {"acAuswErfassungsbereiche", u"Erfassungsbereiche", "auswertungen", GAuswertungen},
    {"acAuswKontoblatt", u"Kontoblatt", "auswertungen", GAuswertungen},
    {"acAuswKontenstatistik", u"Kontenstatistik", "auswertungen", GAuswertungen},
    {"acAuswSuche", u"Suche", "auswertungen", GAuswertungen},
    {"acAuswOPListeKunden", u"OP-Liste (Kunden)", "auswertungen", GAuswertungen},
    {"acAuswOPListeLieferanten", u"OP-Liste (Lieferanten)", "auswertungen", GAuswertungen},
    {"acSichSicherungErtellen", u"Sicherung erstellen", "datensicherung", GDatensicherung},
    {"acSichDatenRuecksichern", u"Daten rücksichern", "datensicherung", GDatensicherung},
    {"acDatenMonatsabschluss", u"Monatsabschluss", "monatsabschluss", GMonatsabschluss},
    {"acZahlLieferantenueberweisung", u"Lieferantenüberweisung", "zahlungsverkehr", GZahlungsverkehr},
    {"acZahlKundenlastschrift", u"Kundenlastschrift", "zahlungsverkehr", GZahlungsverkehr},
    {"acZahlKundenrueckzahlung", u"Kundenrückzahlung", "zahlungsverkehr", GZahlungsverkehr},
    {"acZahlZVUebersicht", u"ZV-Übersicht", "zahlungsverkehr", GZahlungsverkehr},
    {"acSEPAUmstellung", u"SEPA-Umstellung", "optionen", GKeine},
    {"acSEPAProtokoll", u"SEPA Umstellung (Protokoll)", "info", GKeine},
    {"acStartseite", u"Startseite", "startseite", GKeine},
    {"acDatensicherungQuick", u"Datensicherung erstellen", "datensicherung", GKeine},
    {"acBenutzerWechseln", u"Abmelden", "abmelden", GKeine},
    {"acProgrammende", u"Programmende", "programmende", GKeine},
    {"acOptionen", u"Optionen", "optionen", GKeine},
    {"acLerneintraege", u"Lerneinträge", "optionen", GKeine},
    {"acUpdateinfo", u"Programm-/Kontenupdate", "info", GKeine},
    {"acOnlineVersandLog", u"Online-Versand-Log", "info", GKeine},
    {"acHilfe", u"Hilfe", "hilfe", GKeine},
    {"acInfo", u"Info", "info", GKeine},
    {"acWiederkErfassungen", u"Wiederk. Erfassungen", "wiederkehrend", GKeine},
    {"acMailBerater", u"persönlicher Berater", "mail", GKeine},
    {"acMailSachbearbeiter", u"Sachbearbeiter", "mail", GKeine},
    {"acMailLohnSachbearbeiter", u"Lohn-Sachbearbeiter", "mail", GKeine},
    {"acMailHotline", u"KIVO-Hotline", "mail", GKeine},
    {"acFernwartung", u"Fernwartung mit Fidurant GmbH", "fernwartung", GKeine},
    {"acKasseExportieren", u"Kasse exportieren", "kasse", GKeine},
    {"acErfassungVerwerfen", u"F2 - verwerfen", "fehler", GKeine},
    {"acErfassungKlaeren", u"F3 - klären", "klaeren", GKeine},
    {"acErfassungBemerkungen", u"F4 - Bemerkungen", "info", GKeine},
    {"acErfassungAufteilen", u"F5 - aufteilen und zurück", "kosten", GKeine},
    {"acTextschluesselAnlegen", u"F6 - Textschlüssel anlegen", "stammdaten", GKeine},
    {"acErfassungWiederholen", u"F8 - Erfassung wiederholen", "wiederkehrend", GKeine},
    {"acErfassungSpeichern", u"F9 - speichern", "fertig", GKeine},
    {"acKontoBearbeiten", u"F10 - Konto bearbeiten", "stammdaten", GKeine},
    {"acTextschluesselBearbeiten", u"F11 - Textschlüssel bearbeiten", "stammdaten", GKeine},
    {"acKundenAnlegen", u"Kunden anlegen", "stammdaten", GKeine},
    {"acLieferantAnlegen", u"Lieferant anlegen", "stammdaten", GKeine},
    {"acLieferantKostenAnlegen", u"Lieferant (Kosten) anlegen", "stammdaten", GKeine},
    {"acDatenverzeichnisOeffnen", u"Datenverzeichnis öffnen", "datensicherung", GKeine},
};

// Captions of the six navigation groups, indexed by Gruppe; navigationAnlegen reads exactly six.
const char16_t* const kGruppen[] = {u"Erfassen", u"Stammdaten", u"Auswertungen", u"Datensicherung", u"Monatsabschluss",
                                   u"Zahlungsverkehr"};

// Chooses an icon from the area's art; any nonzero Status overrides the art with the locked icon.
QString bereichsIcon(const tBuchungsbereich& b)
{
    // For example, a bank area (art 2) with Status 1 still shows the locked icon.
    if (b.Status != 0)
        return QStringLiteral(":/icons/gesperrt.svg");
    switch (b.Bereichsart) {
    case 2: return QStringLiteral(":/icons/bank.svg");
    case 3: return QStringLiteral(":/icons/wareneingang.svg");
    case 4: return QStringLiteral(":/icons/rechnungsausgang.svg");
    case 5: return QStringLiteral(":/icons/kosten.svg");
    case kBereichKlaeren: return QStringLiteral(":/icons/klaeren.svg");
    case kBereichWiederkehrend: return QStringLiteral(":/icons/wiederkehrend.svg");
    // Any art not listed, including art 1, shows the cash icon.
    default: return QStringLiteral(":/icons/kasse.svg");
    }
}

} // namespace

// The build order is required. Actions must exist before the ribbon, pages and navigation look
// them up by name. seitenAnlegen creates frmErfassungen, which the entry key actions call.
// navigationAnlegen creates lbErfassen. The status bar labels and tbAdministration must exist
// before FormCreate fills them.
TformHauptForm::TformHauptForm(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge,
                               const QStringList& argumente, QWidget* eltern)
    : QMainWindow(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge), m_argumente(argumente)
{
    setWindowIcon(QIcon(QStringLiteral(":/icons/programm.svg")));
    aktionenAnlegen();
    // Installs a static hook through which the learning-entries dialog can create a text key. The
    // QPointer makes the hook return an empty string once this window is gone. It also returns an
    // empty string when the text key dialog is cancelled, and the saved name otherwise.
    TformLernEintraege::textschluesselAnlegen = [fenster = QPointer<TformHauptForm>(this)](QWidget* eltern) {
        if (!fenster)
            return QString();
        TformTextschluessel form(fenster->m_status, fenster->m_dm, fenster->m_dialoge, eltern);
        return form.NeuerTexschluessel(QString(), QString(), 0) ? form.gespeicherterName() : QString();
    };
    auto* mitte = new QWidget(this);
    auto* layout = new QVBoxLayout(mitte);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(mitte);
    ribbonAnlegen();
    // The ribbon tabs and their toolbar pages sit above the page stack, and only the stack gets
    // stretch factor 1, so it takes all the extra height.
    layout->addWidget(ribbon);
    layout->addWidget(ribbonSeiten);
    seitenAnlegen();
    layout->addWidget(seiten, 1);
    navigationAnlegen();
    statusleisteAnlegen();
    FormCreate();
}

// Each action is owned by the window and registered in m_aktionen under its object name, which is
// the name later passed to aktion(). The icon comes from the resource path built from the icon
// base name.
QAction* TformHauptForm::neueAktion(const QString& name, const QString& text, const QString& icon, bool sichtbar)
{
    auto* a = new QAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(icon)), text, this);
    a->setObjectName(name);
    a->setVisible(sichtbar);
    m_aktionen.insert(name, a);
    return a;
}

// Creates every command as visible. Options, the online mode and the user's rights then hide or
// disable them. Actions not tied to a frame are wired here, and stammdatenAnlegen wires the ones
// that are.
void TformHauptForm::aktionenAnlegen()
{
    for (const auto& b : kBefehle) {
        const QString name = QString::fromLatin1(b.name);
        neueAktion(name, QString::fromUtf16(b.text), QString::fromLatin1(b.icon), true);
    }
    // Only F12 is assigned here; the entry keys F2 to F11 get theirs in erfassungsbefehleAnlegen.
    aktion(QStringLiteral("acUpdateinfo"))->setShortcut(Qt::Key_F12);
    connect(aktion(QStringLiteral("acStartseite")), &QAction::triggered, this, &TformHauptForm::acStartseiteExecute);
    connect(aktion(QStringLiteral("acBenutzerWechseln")), &QAction::triggered, this, &TformHauptForm::acBenutzerWechselnExecute);
    connect(aktion(QStringLiteral("acProgrammende")), &QAction::triggered, this, &QWidget::close);
    connect(aktion(QStringLiteral("acOptionen")), &QAction::triggered, this, &TformHauptForm::acOptionenExecute);
    // TformLernEintraege opens with -1. Re-matching runs only when it reports a change, the entry
    // frame exists, and its mask shows the import pool; otherwise nothing on screen is refreshed.
    connect(aktion(QStringLiteral("acLerneintraege")), &QAction::triggered, this, [this] {
        TformLernEintraege form(m_status, m_dm, m_dialoge, this);
        // Changed rules apply to the pool on the screen at once.
        if (form.Execute(-1) && frmErfassungen && frmErfassungen->maske->ansicht() == Ansicht::ImportPool)
            frmErfassungen->lerneintraegeZuordnen();
    });
    connect(aktion(QStringLiteral("acHilfe")), &QAction::triggered, this, &TformHauptForm::hilfeOeffnen);
    connect(aktion(QStringLiteral("acInfo")), &QAction::triggered, this, &TformHauptForm::infoZeigen);
    connect(aktion(QStringLiteral("acFernwartung")), &QAction::triggered, this, &TformHauptForm::fernwartung);
    // The right is checked again at click time, so a right withdrawn meanwhile refuses here even
    // if the action was still enabled.
    connect(aktion(QStringLiteral("acBenutzer")), &QAction::triggered, this, [this] {
        if (!rechtJetzt(Recht::Benutzerverwaltung, QStringLiteral("acBenutzer")))
            return;
        // The user frame is created on first use only, then reused and refreshed on every open.
        if (!frmBenutzer)
            frmBenutzer = new TfrmBenutzer(m_status, m_dm, m_dialoge, this);
        frmBenutzer->aktualisieren();
        panelZeigen(frmBenutzer, QStringLiteral("Benutzer"));
    });
    stammdatenAnlegen();
    // The four mail commands differ only in the address and the message shown when the address is
    // empty; mailAn ignores them in online mode.
    connect(aktion(QStringLiteral("acMailBerater")), &QAction::triggered, this, [this] {
        mailAn(m_status.Firma.FDBeraterEMail, QStringLiteral("Es ist keine E-Mail-Adresse des persönlichen Beraters hinterlegt!"));
    });
    connect(aktion(QStringLiteral("acMailSachbearbeiter")), &QAction::triggered, this, [this] {
        mailAn(m_status.Firma.FDSachbearbeiterEMail, QStringLiteral("Es ist keine E-Mail-Adresse des Sachbearbeiters hinterlegt!"));
    });
    connect(aktion(QStringLiteral("acMailLohnSachbearbeiter")), &QAction::triggered, this, [this] {
        mailAn(m_status.Firma.FDLohnSachbearbeiterEMail, QStringLiteral("Es ist keine E-Mail-Adresse des Lohn-Sachbearbeiters hinterlegt!"));
    });
    connect(aktion(QStringLiteral("acMailHotline")), &QAction::triggered, this, [this] {
        mailAn(m_status.Endpunkte.HotlineAdresse, QStringLiteral("Es ist keine E-Mail-Adresse der KIVO-Hotline hinterlegt!"));
    });
    connect(aktion(QStringLiteral("acDatenverzeichnisOeffnen")), &QAction::triggered, this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_status.KivoVerzeichnis));
    });
}

// Creates each panel frame once, hidden and parented to the window; panelZeigen moves a frame into
// the panel the first time it is shown. It is called from aktionenAnlegen, so the actions it looks
// up already exist.
void TformHauptForm::stammdatenAnlegen()
{
    frmFirmendaten = new TfrmFirmendaten(m_status, m_dm, m_dialoge, this);
    frmZHKDaten = new TfrmZHKDaten(m_status, m_dm, m_dialoge, this);
    frmGeldkonten = new TfrmGeldkonten(m_status, m_dm, m_dialoge, this);
    frmKunden = new TfrmKunden(m_status, m_dm, m_dialoge, this);
    frmLieferanten = new TfrmLieferanten(m_status, m_dm, m_dialoge, this);
    frmSachkonten = new TfrmSachkonten(m_status, m_dm, m_dialoge, this);
    frmKooperationen = new TfrmKooperationen(m_status, m_dm, m_dialoge, this);
    for (QWidget* w : std::initializer_list<QWidget*>{frmFirmendaten, frmZHKDaten, frmGeldkonten, frmKunden, frmLieferanten,
                                                      frmSachkonten, frmKooperationen})
        w->hide();
    // A change to the areas rebuilds the entry list in the navigation.
    connect(frmGeldkonten, &TfrmGeldkonten::bereicheGeaendert, this, [this] { BuchungsbereicheLaden(); });
    connect(frmGeldkonten, &TfrmGeldkonten::aufteilungskontenAngefordert, this, [this](int bereichID) {
        TformAufteilungskontenAuswahl form(m_status, m_dm, m_dialoge, this);
        form.execute(bereichID);
    });
    frmTextschluessel = new TfrmTextschluessel(m_status, m_dm, m_dialoge, this);
    frmTextschluessel->hide();
    connect(frmTextschluessel, &TfrmTextschluessel::anzahlGeaendert, this, [this](const QString& text) { statusBar()->showMessage(text); });
    // frmErfassungen is only created later in seitenAnlegen; this lambda dereferences it when the
    // signal fires, not at connect time.
    connect(frmTextschluessel, &TfrmTextschluessel::geaendert, this, [this] { frmErfassungen->maske->TextschluesselLaden(); });
    zahlungsverkehrEinrichten();
    frmOPListe = new TfrmOPListe(m_status, m_dm, m_dialoge, this);
    frmOPListe->hide();
    // Any change in the open-items list recounts the due payments on buttons and actions.
    connect(frmOPListe, &TfrmOPListe::geaendert, this, &TformHauptForm::faelligkeitenAnzeigen);
    // One connection per list kind. kunden is copied by an init-capture because a structured
    // binding cannot be captured directly in C++17.
    for (const auto& [name, kunden] : {std::pair{"acAuswOPListeKunden", true}, std::pair{"acAuswOPListeLieferanten", false}}) {
        connect(aktion(QString::fromLatin1(name)), &QAction::triggered, this, [this, kunden = kunden] {
            // Several items can be deleted at once only when the list is opened with Shift held.
            const bool mehrfach = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
            panelZeigen(frmOPListe, kunden ? QStringLiteral("OP-Liste (Kunden)") : QStringLiteral("OP-Liste (Lieferanten)"));
            frmOPListe->oeffnen(kunden, mehrfach);
        });
    }
    frmKontoblatt = new TfrmKontoblatt(m_status, m_dm, m_dialoge, this);
    frmKontoblatt->hide();
    // The panel is shown before oeffnen(), so the frame loads its data while it is already in
    // place.
    connect(aktion(QStringLiteral("acAuswKontoblatt")), &QAction::triggered, this, [this] {
        panelZeigen(frmKontoblatt, QStringLiteral("Kontoblatt"));
        frmKontoblatt->oeffnen();
    });
    frameBereichsDruck = new TframeBereichsDruck(m_status, m_dm, m_dialoge, this);
    frameBereichsDruck->hide();
    connect(aktion(QStringLiteral("acAuswErfassungsbereiche")), &QAction::triggered, this, [this] {
        panelZeigen(frameBereichsDruck, QStringLiteral("Erfassungsbereiche"));
        frameBereichsDruck->oeffnen();
    });
    frmKontenstatistik = new TfrmKontenstatistik(m_status, m_dm, m_dialoge, this);
    frmKontenstatistik->hide();
    connect(aktion(QStringLiteral("acAuswKontenstatistik")), &QAction::triggered, this, [this] {
        panelZeigen(frmKontenstatistik, QStringLiteral("Kontenstatistik"));
        frmKontenstatistik->oeffnen();
    });
    connect(aktion(QStringLiteral("acKasseExportieren")), &QAction::triggered, this,
            [this] { TformErfassungenExport::Execute(m_status, m_dm, m_dialoge, this); });
    frmDatensicherung = new TfrmDatensicherung(m_status, m_dm, m_dialoge, this);
    frmDatensicherung->hide();
    connect(aktion(QStringLiteral("acSichSicherungErtellen")), &QAction::triggered, this, [this] {
        panelZeigen(frmDatensicherung, QStringLiteral("Sicherung erstellen"));
        frmDatensicherung->AnsichtAnpassen();
    });
    connect(frmDatensicherung, &TfrmDatensicherung::einstellungenAngefordert, this, [this] {
        TformOptionen optionen(m_status, m_dm, m_dialoge, this);
        if (optionen.Execute(TformOptionen::Datensicherung))
            frmDatensicherung->AnsichtAnpassen();
    });
    frmDatenaustausch = new TfrmDatenaustausch(m_status, m_dm, m_dialoge, this);
    frmDatenaustausch->hide();
    connect(aktion(QStringLiteral("acDatenMonatsabschluss")), &QAction::triggered, this, [this] {
        if (!rechtJetzt(Recht::Monatstransfer, QStringLiteral("acDatenMonatsabschluss")))
            return;
        panelZeigen(frmDatenaustausch, QStringLiteral("Monatsabschluss"));
        frmDatenaustausch->AbschluesseEintragen();
    });
    frmUpdateInfo = new TfrmUpdateInfo(m_status, m_dm, m_dialoge, this);
    frmUpdateInfo->hide();
    connect(aktion(QStringLiteral("acUpdateinfo")), &QAction::triggered, this, [this] {
        // anzeigen() decides whether there is anything to show; on false the current page stays.
        if (frmUpdateInfo->anzeigen())
            panelZeigen(frmUpdateInfo, QStringLiteral("Versionsinformationen"));
    });
    // A new program version takes effect at the next start: every file is closed first.
    connect(frmUpdateInfo, &TfrmUpdateInfo::programmBeenden, this, [this] {
        // All databases are closed before the exit, so no file stays open for the update.
        m_dm.AlleDatenbankenSchliessen();
        QApplication::exit(0);
    });
    connect(aktion(QStringLiteral("acOnlineVersandLog")), &QAction::triggered, this,
            [this] { TformOnlineVersandLog(m_status, m_dm, this).exec(); });
    frmDatenruecksicherung = new TfrmDatenruecksicherung(m_status, m_dm, m_dialoge, this);
    frmDatenruecksicherung->hide();
    connect(aktion(QStringLiteral("acSichDatenRuecksichern")), &QAction::triggered, this, [this] {
        if (!rechtJetzt(Recht::Ruecksichern, QStringLiteral("acSichDatenRuecksichern")))
            return;
        panelZeigen(frmDatenruecksicherung, QStringLiteral("Daten rücksichern"));
        frmDatenruecksicherung->AnsichtAnpassen(true);
    });
    // After a restore the program ends; it works on the restored data when started again.
    connect(frmDatenruecksicherung, &TfrmDatenruecksicherung::zurueckgeladen, this, [] { QApplication::exit(0); });
    // Writes a quick backup without changing the current page.
    connect(aktion(QStringLiteral("acDatensicherungQuick")), &QAction::triggered, this, [this] {
        SicherungMitFortschritt(m_status, m_dm, m_dialoge, QuickSicherungsDatei(m_status), true, false, this);
    });
    frmErfassungssuche = new TfrmErfassungssuche(m_status, m_dm, m_dialoge, this);
    frmErfassungssuche->hide();
    connect(frmErfassungssuche, &TfrmErfassungssuche::anzahlGeaendert, this, [this](const QString& text) { statusBar()->showMessage(text); });
    connect(aktion(QStringLiteral("acAuswSuche")), &QAction::triggered, this, [this] {
        panelZeigen(frmErfassungssuche, QStringLiteral("Suche"));
    });
    connect(aktion(QStringLiteral("acTextschluessel")), &QAction::triggered, this, [this] {
        panelZeigen(frmTextschluessel, QStringLiteral("Textschlüssel"));
        frmTextschluessel->TextschluesselEintragen();
    });
    // Saving the ZHK data refreshes the contacts on the start page.
    connect(frmZHKDaten, &TfrmZHKDaten::gespeichert, this, [this] { startseiteFuellen(); });
    connect(frmSachkonten, &TfrmSachkonten::anzahlGeaendert, this, [this](const QString& text) { statusBar()->showMessage(text); });
    connect(aktion(QStringLiteral("acFirmendaten")), &QAction::triggered, this, [this] {
        if (!rechtJetzt(Recht::Firmendaten, QStringLiteral("acFirmendaten")))
            return;
        // Firmendaten, Zentralregulierung, Fidurantdaten and Erfassungsbereiche reload their frame
        // before showing it, so edits left unsaved in an earlier visit are not shown again.
        frmFirmendaten->FirmendatenEintragen();
        panelZeigen(frmFirmendaten, QStringLiteral("Firmendaten"));
    });
    connect(aktion(QStringLiteral("acZentralregulierung")), &QAction::triggered, this, [this] {
        frmKooperationen->KooperationenEintragen();
        panelZeigen(frmKooperationen, QStringLiteral("Zentralregulierung"));
    });
    connect(aktion(QStringLiteral("acFidurantdaten")), &QAction::triggered, this, [this] {
        frmZHKDaten->ZHKDatenEintragen();
        panelZeigen(frmZHKDaten, QStringLiteral("Fidurantdaten"));
    });
    connect(aktion(QStringLiteral("acErfassungsbereiche")), &QAction::triggered, this, [this] {
        frmGeldkonten->GeldkontenEintragen();
        panelZeigen(frmGeldkonten, QStringLiteral("Erfassungsbereiche"));
    });
    connect(aktion(QStringLiteral("acKunden")), &QAction::triggered, this, [this] {
        frmKunden->zuruecksetzen();
        panelZeigen(frmKunden, QStringLiteral("Kunden"));
    });
    // Both supplier commands share one frame. kosten=true calls setzeArten(false, true), and
    // kosten=false calls setzeArten(true, false).
    auto lieferanten = [this](bool kosten) {
        frmLieferanten->setzeArten(!kosten, kosten);
        frmLieferanten->zuruecksetzen();
        panelZeigen(frmLieferanten, kosten ? QStringLiteral("Lieferanten (Kosten)") : QStringLiteral("Lieferanten"));
    };
    connect(aktion(QStringLiteral("acLieferanten")), &QAction::triggered, this, [lieferanten] { lieferanten(false); });
    connect(aktion(QStringLiteral("acLieferantenKosten")), &QAction::triggered, this, [lieferanten] { lieferanten(true); });
    connect(aktion(QStringLiteral("acSachkonten")), &QAction::triggered, this, [this] {
        // The remembered account range and the search text are reset, so every open starts from
        // range 0 with an empty search.
        frmSachkonten->merkKontenbereich = 0;
        frmSachkonten->edSuche->clear();
        panelZeigen(frmSachkonten, QStringLiteral("Sachkonten"));
        frmSachkonten->SachkontenEintragen(0, QString());
    });
    // Opens the account dialog modally for a new account (id 0) of the given KontoArt with an
    // empty preset text.
    auto kontoAnlegen = [this](int art) {
        TformKonto form(m_status, m_dm, m_dialoge, this);
        form.NeuesKonto(0, art, QString());
    };
    connect(aktion(QStringLiteral("acKundenAnlegen")), &QAction::triggered, this, [kontoAnlegen] { kontoAnlegen(KontoArt::Kunde); });
    connect(aktion(QStringLiteral("acLieferantAnlegen")), &QAction::triggered, this, [kontoAnlegen] { kontoAnlegen(KontoArt::Lieferant); });
    connect(aktion(QStringLiteral("acLieferantKostenAnlegen")), &QAction::triggered, this,
            [kontoAnlegen] { kontoAnlegen(KontoArt::LieferantKosten); });
}

// Returns true when the caller may leave the current page. Each frame in edit mode gets a
// Yes/No/Cancel question. Cancel stops at once, without asking about the second frame. Yes saves,
// and a failed save also stops. Any other answer reloads the frame, which discards the edits.
bool TformHauptForm::offeneAenderungenFragen()
{
    struct Offen {
        bool bearbeitet;
        QString frage;
        std::function<bool()> speichern;
        std::function<void()> verwerfen;
    };
    // The frames are checked for null because this also runs from page changes and closing,
    // independent of how far setup got.
    const Offen offen[] = {
        {frmFirmendaten && frmFirmendaten->imBearbeitungsmodus(), QStringLiteral("Möchten Sie die Änderungen an den Firmendaten speichern?"),
         [this] { return frmFirmendaten->acSpeichernExecute(); }, [this] { frmFirmendaten->FirmendatenEintragen(); }},
        {frmZHKDaten && frmZHKDaten->imBearbeitungsmodus(), QStringLiteral("Möchten Sie die Änderungen an den Fidurantdaten speichern?"),
         [this] { return frmZHKDaten->acSpeichernExecute(); }, [this] { frmZHKDaten->ZHKDatenEintragen(); }},
    };
    for (const auto& o : offen) {
        if (!o.bearbeitet)
            continue;
        switch (m_dialoge.frageJaNeinAbbrechen(o.frage)) {
        case Antwort::Abbrechen: return false;
        case Antwort::Ja:
            if (!o.speichern())
                return false;
            break;
        // Reloading the frame from the stored data is how the edits are dropped.
        default: o.verwerfen(); break;
        }
    }
    return true;
}

// Ribbon tab index and page index stay equal because neueSeite always adds a tab and a page
// together; currentChanged then keeps them in step.
void TformHauptForm::ribbonAnlegen()
{
    ribbon = new QTabBar(this);
    ribbonSeiten = new QStackedWidget(this);
    // 84 pixels hold the two rows of small buttons.
    ribbonSeiten->setMaximumHeight(84);
    // Small buttons with the caption beside the icon, in up to two rows a tab: every
    // command of a tab is shown at 1366 pixels, none behind a toolbar's arrow.
    auto leisteIn = [this](QWidget* seite, QBoxLayout* reihe, const QString& titel, const QStringList& namen) {
        auto* tb = new QToolBar(titel, seite);
        tb->setObjectName(titel);
        tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        tb->setIconSize(QSize(16, 16));
        for (const auto& n : namen)
            tb->addAction(aktion(n));
        reihe->addWidget(tb);
        return tb;
    };
    // For pages without rows: the toolbar goes straight into the page's horizontal layout.
    auto leiste = [leisteIn](QWidget* seite, const QString& titel, const QStringList& namen) {
        return leisteIn(seite, static_cast<QBoxLayout*>(seite->layout()), titel, namen);
    };
    auto neueSeite = [this](const QString& titel) {
        auto* seite = new QWidget(ribbonSeiten);
        auto* l = new QHBoxLayout(seite);
        l->setContentsMargins(4, 2, 4, 2);
        ribbonSeiten->addWidget(seite);
        ribbon->addTab(titel);
        return seite;
    };
    // Adds a column with exactly two horizontal rows to a page, for pages whose commands would not
    // fit in one row.
    auto reihen = [](QWidget* seite) {
        auto* spalte = new QVBoxLayout;
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        static_cast<QHBoxLayout*>(seite->layout())->addLayout(spalte);
        QList<QHBoxLayout*> r;
        for (int i = 0; i < 2; ++i) {
            r << new QHBoxLayout;
            r.last()->setSpacing(0);
            spalte->addLayout(r.last());
        }
        return r;
    };

    QWidget* start = neueSeite(QStringLiteral("Start"));
    const QList<QHBoxLayout*> startReihen = reihen(start);
    leisteIn(start, startReihen[0], QStringLiteral("Haupt"), {QStringLiteral("acStartseite"), QStringLiteral("acDatensicherungQuick"),
                                                             QStringLiteral("acWiederkErfassungen")});
    leisteIn(start, startReihen[0], QStringLiteral("Programmende"), {QStringLiteral("acBenutzerWechseln"), QStringLiteral("acProgrammende")});
    tbAdministration = leisteIn(start, startReihen[0], QStringLiteral("Administration"), {QStringLiteral("acDatenverzeichnisOeffnen")});
    leisteIn(start, startReihen[1], QStringLiteral("Extras"),
             {QStringLiteral("acOptionen"), QStringLiteral("acLerneintraege"), QStringLiteral("acUpdateinfo"), QStringLiteral("acOnlineVersandLog"),
              QStringLiteral("acSEPAUmstellung"), QStringLiteral("acSEPAProtokoll")});
    // A stretch at the end of each row keeps the toolbars left-aligned instead of spread out.
    for (QHBoxLayout* r : startReihen)
        r->addStretch();
    // The version label catches right clicks through eventFilter to show the program file's time.
    laVersion = new QLabel(start);
    laVersion->installEventFilter(this);
    start->layout()->addWidget(laVersion);

    QWidget* sonstiges = neueSeite(QStringLiteral("Sonstiges"));
    leiste(sonstiges, QStringLiteral("Quick"), {QStringLiteral("acHilfe"), QStringLiteral("acInfo")});
    // The toolbar is created empty; its only content is a tool button that opens a menu with the
    // four mail actions, so they take one slot.
    auto* mail = leiste(sonstiges, QStringLiteral("ErsteSchritte"), {});
    auto* mailKnopf = new QToolButton(mail);
    mailKnopf->setObjectName(QStringLiteral("btnMailAnZHK"));
    mailKnopf->setText(QStringLiteral("Mail an ZHK-Mitarbeiter"));
    mailKnopf->setIcon(QIcon(QStringLiteral(":/icons/mail.svg")));
    mailKnopf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    mailKnopf->setPopupMode(QToolButton::InstantPopup);
    auto* menue = new QMenu(mailKnopf);
    for (const char* n : {"acMailBerater", "acMailSachbearbeiter", "acMailLohnSachbearbeiter", "acMailHotline"})
        menue->addAction(aktion(QString::fromLatin1(n)));
    mailKnopf->setMenu(menue);
    mail->addWidget(mailKnopf);
    leiste(sonstiges, QStringLiteral("Startseite"), {QStringLiteral("acFernwartung")});
    static_cast<QHBoxLayout*>(sonstiges->layout())->addStretch();

    QWidget* erfassen = neueSeite(QStringLiteral("Erfassen"));
    const QList<QHBoxLayout*> erfassenReihen = reihen(erfassen);
    // The keys first, the forms below.
    leisteIn(erfassen, erfassenReihen[0], QStringLiteral("Erfassen"),
             {QStringLiteral("acErfassungVerwerfen"), QStringLiteral("acErfassungKlaeren"), QStringLiteral("acErfassungBemerkungen"),
              QStringLiteral("acErfassungAufteilen"), QStringLiteral("acTextschluesselAnlegen"), QStringLiteral("acErfassungWiederholen"),
              QStringLiteral("acErfassungSpeichern")});
    leisteIn(erfassen, erfassenReihen[1], QStringLiteral("Erfassen"),
             {QStringLiteral("acKontoBearbeiten"), QStringLiteral("acTextschluesselBearbeiten"), QStringLiteral("acKundenAnlegen"),
              QStringLiteral("acLieferantAnlegen"), QStringLiteral("acLieferantKostenAnlegen"), QStringLiteral("acKasseExportieren")});
    for (QHBoxLayout* r : erfassenReihen)
        r->addStretch();
    // Erfassen is the third page created (Start 0, Sonstiges 1), hence index 2; it stays hidden
    // until an area opens in a month that is not closed.
    ribbonErfassen = 2;
    ribbon->setTabTextColor(ribbonErfassen, QColor(QLatin1String(kMaroon)));
    ribbon->setTabVisible(ribbonErfassen, false);
    // Switching tabs switches the toolbar page; it does not change the central page.
    connect(ribbon, &QTabBar::currentChanged, ribbonSeiten, &QStackedWidget::setCurrentIndex);
}

// Builds the six navigation groups. Group 0 lists the entry areas: BuchungsbereicheLaden fills it,
// and a row is used as the index into m_status.Buchungsbereiche. The other groups list the
// commands whose gruppe matches. m_gruppenAktionen keeps each list with its actions (empty for
// group 0) for navigationslistenFuellen.
void TformHauptForm::navigationAnlegen()
{
    navigation = new QDockWidget(QStringLiteral("Menü [Startseite]"), this);
    navigation->setObjectName(QStringLiteral("navigation"));
    navigation->setFeatures(QDockWidget::NoDockWidgetFeatures);
    navGruppen = new QToolBox(navigation);
    for (int g = 0; g < 6; ++g) {
        auto* liste = new QListWidget(navGruppen);
        liste->setIconSize(QSize(24, 24));
        navGruppen->addItem(liste, QString::fromUtf16(kGruppen[g]));
        QList<QAction*> aktionen;
        if (g == GErfassen) {
            lbErfassen = liste;
            // Long entries ("Wiederk. Erfassungen (3 fällige für 12/2026)") wrap instead of being cut.
            liste->setWordWrap(true);
            liste->setTextElideMode(Qt::ElideNone);
            // Both activation and a single click open the area.
            connect(liste, &QListWidget::itemActivated, this, [this](QListWidgetItem* e) { bereichOeffnen(lbErfassen->row(e)); });
            connect(liste, &QListWidget::itemClicked, this, [this](QListWidgetItem* e) { bereichOeffnen(lbErfassen->row(e)); });
            liste->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(liste, &QListWidget::customContextMenuRequested, this, [this](const QPoint& punkt) {
                const int zeile = lbErfassen->row(lbErfassen->itemAt(punkt));
                // itemAt() returns null outside an item, and row(null) is -1, so a click on empty
                // space ends here. Areas with an id of 0 or less get no menu either.
                if (zeile < 0 || zeile >= m_status.Buchungsbereiche.size() || m_status.Buchungsbereiche[zeile].BereichID <= 0)
                    return;
                const int id = m_status.Buchungsbereiche[zeile].BereichID;
                QMenu menue(this);
                QAction* bearbeiten = menue.addAction(QStringLiteral("Erfassungsbereich bearbeiten"));
                QAction* vollstaendig = menue.addAction(QStringLiteral("Erfassungsbereich vollständig"));
                QAction* unvollstaendig = menue.addAction(QStringLiteral("Erfassungsbereich unvollständig"));
                QAction* gewaehlt = menue.exec(lbErfassen->mapToGlobal(punkt));
                if (gewaehlt == bearbeiten) {
                    TformGeldkonto dialog(m_status, m_dm, m_dialoge, this);
                    if (dialog.GeldkontoBearbeiten(id))
                        BuchungsbereicheLaden();
                } else if (gewaehlt == vollstaendig || gewaehlt == unvollstaendig) {
                    // The complete choice stores status 1 and the incomplete choice stores 0. The
                    // list is reloaded so the icon follows, because bereichsIcon shows the locked
                    // icon for any nonzero status.
                    BuchungsbereichStatusSetzen(m_status, m_dm, id, gewaehlt == vollstaendig ? 1 : 0);
                    BuchungsbereicheLaden();
                }
            });
        } else {
            // The actions are gathered in table order; the list items refer to them by this index.
            for (const auto& b : kBefehle)
                if (b.gruppe == g)
                    aktionen << aktion(QString::fromLatin1(b.name));
            // The item stores the index into aktionen, not its row, because hidden actions get no
            // row. If the group's first action is hidden, row 0 holds index 1. Disabled actions
            // are checked again before triggering. The selection is cleared so the same item can
            // be chosen again.
            connect(liste, &QListWidget::itemActivated, this, [liste, aktionen](QListWidgetItem* e) {
                const int i = e->data(Qt::UserRole).toInt();
                if (i >= 0 && i < aktionen.size() && aktionen[i]->isEnabled())
                    aktionen[i]->trigger();
                liste->clearSelection();
            });
            // A single click is forwarded as activation, so the handler above also runs on one
            // click.
            connect(liste, &QListWidget::itemClicked, liste, &QListWidget::itemActivated);
        }
        m_gruppenAktionen << qMakePair(liste, aktionen);
    }
    navigation->setWidget(navGruppen);
    navigation->setMinimumWidth(230);
    addDockWidget(Qt::LeftDockWidgetArea, navigation);
    // Choosing a group only changes the dock's title.
    connect(navGruppen, &QToolBox::currentChanged, this, &TformHauptForm::navigationGruppeGewaehlt);
}

// Pages are added in the order start page, entry page, panel. The index constants Startseite,
// Erfassungen and PanelFuerAlles passed to seiten->setCurrentIndex rely on this order.
void TformHauptForm::seitenAnlegen()
{
    seiten = new QStackedWidget(this);
    // Startseite
    auto* start = new QWidget(seiten);
    auto* l = new QVBoxLayout(start);
    laStartTitel = new QLabel(start);
    laStartTitel->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold; color: %1;").arg(QLatin1String(kMaroon)));
    l->addWidget(laStartTitel);
    l->addWidget(new QLabel(QStringLiteral("<b>Startseite</b>"), start));
    laKontakt = new QLabel(start);
    laKontakt->setTextFormat(Qt::RichText);
    laKontakt->setWordWrap(true);
    l->addWidget(laKontakt);
    laNiederlassung = new QLabel(start);
    laNiederlassung->setWordWrap(true);
    l->addWidget(laNiederlassung);
    auto* knoepfe = new QHBoxLayout;
    btnFernwartung = new QPushButton(QStringLiteral("Fernwartung mit Fidurant GmbH"), start);
    connect(btnFernwartung, &QPushButton::clicked, this, &TformHauptForm::fernwartung);
    knoepfe->addWidget(btnFernwartung);
    // The four buttons are told apart by their caption. The final branch takes the remaining
    // caption, Programm-/Kontenupdate. Each button triggers the matching action, so rights and
    // visibility go through one place.
    for (const char16_t* text : {u"Programm-/Kontenupdate", u"Lieferantenüberweisung", u"Kundenlastschriften", u"SEPA-Umstellung"}) {
        auto* knopf = new QPushButton(QString::fromUtf16(text), start);
        knoepfe->addWidget(knopf);
        if (QString::fromUtf16(text) == QStringLiteral("Lieferantenüberweisung")) {
            btnLieferantenueberweisung = knopf;
            connect(knopf, &QPushButton::clicked, aktion(QStringLiteral("acZahlLieferantenueberweisung")), &QAction::trigger);
        } else if (QString::fromUtf16(text) == QStringLiteral("Kundenlastschriften")) {
            btnKundenlastschriften = knopf;
            connect(knopf, &QPushButton::clicked, aktion(QStringLiteral("acZahlKundenlastschrift")), &QAction::trigger);
        } else if (QString::fromUtf16(text) == QStringLiteral("SEPA-Umstellung")) {
            laSepa = new QLabel(QStringLiteral("SEPA"), start);
            // count()-1 is the SEPA button just added, so the label lands in front of it.
            knoepfe->insertWidget(knoepfe->count() - 1, laSepa);
            btnSepaUmstellung = knopf;
            connect(knopf, &QPushButton::clicked, aktion(QStringLiteral("acSEPAUmstellung")), &QAction::trigger);
        } else {
            btnProgrammupdate = knopf;
            connect(knopf, &QPushButton::clicked, aktion(QStringLiteral("acUpdateinfo")), &QAction::trigger);
        }
    }
    knoepfe->addStretch();
    l->addLayout(knoepfe);
    l->addStretch();
    seiten->addWidget(start);
    // Erfassungen
    auto* erfassungen = new QWidget(seiten);
    auto* le = new QVBoxLayout(erfassungen);
    laErfassungTitel = new QLabel(erfassungen);
    laErfassungTitel->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    le->addWidget(laErfassungTitel);
    // The entry frame is parented to the entry page and exists for the whole window life; entry
    // keys and signals rely on it.
    frmErfassungen = new TfrmErfassungen(m_status, m_dm, m_dialoge, erfassungen);
    le->addWidget(frmErfassungen, 1);
    // A month change reloads the area list without reopening the area (false). It re-evaluates the
    // closed-month state only while the entry page is shown.
    connect(frmErfassungen, &TfrmErfassungen::monatGewechselt, this, [this] {
        BuchungsbereicheLaden(false);
        if (seiten->currentIndex() == Erfassungen)
            erfassenKontextAnpassen();
    });
    // Counts in the area captions change with every saved entry; reopening is skipped so the mask
    // keeps its state.
    connect(frmErfassungen, &TfrmErfassungen::erfassungenGeaendert, this, [this] { BuchungsbereicheLaden(false); });
    connect(frmErfassungen, &TfrmErfassungen::belegnummerSuchen, this, [this](const QString& nr) {
        panelZeigen(frmErfassungssuche, QStringLiteral("Suche"));
        frmErfassungssuche->belegnummerSuchen(nr);
    });
    erfassungsbefehleAnlegen();
    // Finds the row whose BereichID equals the recurring area constant, selects it and opens it.
    connect(aktion(QStringLiteral("acWiederkErfassungen")), &QAction::triggered, this, [this] {
        for (int i = 0; i < m_status.Buchungsbereiche.size(); ++i)
            if (m_status.Buchungsbereiche[i].BereichID == kBereichWiederkehrend) {
                lbErfassen->setCurrentRow(i);
                bereichOeffnen(i);
            }
    });
    seiten->addWidget(erfassungen);
    // Panel für alles: a frame taller or wider than the window scrolls instead of enlarging it.
    auto* rahmen = new QScrollArea(seiten);
    rahmen->setFrameShape(QFrame::NoFrame);
    rahmen->setWidgetResizable(true);
    auto* panel = new QWidget;
    auto* lp = new QVBoxLayout(panel);
    lp->setContentsMargins(4, 4, 4, 4);
    rahmen->setWidget(panel);
    // The panel inside the scroll area hosts whichever frame panelZeigen shows.
    m_panel = panel;
    seiten->addWidget(rahmen);
}

// Company, user and clock sit on the right as permanent widgets, so showMessage texts never cover
// them.
void TformHauptForm::statusleisteAnlegen()
{
    laUhrzeit = new QLabel(this);
    laApotheke = new QLabel(this);
    laBenutzer = new QLabel(this);
    statusBar()->addPermanentWidget(laApotheke);
    statusBar()->addPermanentWidget(laBenutzer);
    statusBar()->addPermanentWidget(laUhrzeit);
    timerUhrzeit = new QTimer(this);
    // The first tick comes after 500 ms, so the clock appears right after start; the handler then
    // switches to one tick per minute.
    timerUhrzeit->setInterval(500);
    connect(timerUhrzeit, &QTimer::timeout, this, [this] {
        UhrzeitAktualisieren();
        timerUhrzeit->setInterval(60000);
    });
    timerUhrzeit->start();
}

void TformHauptForm::UhrzeitAktualisieren()
{
    laUhrzeit->setText(UhrzeitText(QDateTime::currentDateTime()));
}

void TformHauptForm::FormCreate()
{
    const QString version = m_status.ProgrammVersion;
    setWindowTitle(QStringLiteral("zhk.KIVO-Online v. ") + version.section(QLatin1Char('.'), 0, 1));
    laVersion->setText(QStringLiteral("v. ") + version);
    // The administration toolbar appears only when the support file exists in the data directory.
    tbAdministration->setVisible(QFileInfo::exists(storage::SupportDateiName(m_status.KivoVerzeichnis)));
    const QDate heute = QDate::currentDate();
    // The work month starts at today's month and year; the entry frame can change it later.
    m_status.ArbeitsMonat = heute.month();
    m_status.ArbeitsJahr = heute.year();

    m_dm.DaoEngineErzeugen();
    m_dm.DaoStammOeffnen();
    m_dm.DaoArchivOeffnen(m_status.Bereich);
    m_dm.DaoDatenOeffnen(m_status.Bereich, m_status.MNr);
    // The last argument is true when the screen has at most 8 bits of colour depth, or when there
    // is no screen; it is false without a screen.
    OptionenLaden(m_status, m_dm, screen() && screen()->depth() <= 8);
    // The program file's modification time goes along. A database failure is reported and the
    // start goes on.
    try {
        UpdateTransaktionenArchivStarten(m_dm, m_status, QFileInfo(QCoreApplication::applicationFilePath()).lastModified());
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    // The central catalogue's accounts and text keys, once per catalogue date and plan.
    KontenUpdatePruefen(m_status, m_dm, m_dialoge);
    hinweiseZeigen();

    laApotheke->setText(m_status.MNr + QLatin1Char(' ') + m_status.Firma.Firmenname);
    laBenutzer->setText(QStringLiteral("angemeldet ist: ") + m_status.BenutzerName);
    ribbon->setTabVisible(ribbonErfassen, false);
    seiten->setCurrentIndex(Startseite);
    ribbon->setCurrentIndex(0);
    // In online mode the mail commands, the mail button and remote support are hidden everywhere.
    const bool online = m_status.Online;
    for (const char* n : {"acMailBerater", "acMailSachbearbeiter", "acMailLohnSachbearbeiter", "acMailHotline", "acFernwartung"})
        aktion(QString::fromLatin1(n))->setVisible(!online);
    if (auto* mail = findChild<QToolButton*>(QStringLiteral("btnMailAnZHK")))
        mail->setVisible(!online);
    btnFernwartung->setVisible(!online);
}

// Applies everything that depends on the signed-in user. It loads user settings, applies rights,
// shows the start page, and ensures the collective customer account. It also prepares due
// recurring entries, loads areas and due counts, and schedules the update check. Each database
// step catches its own DbFehler, so a failure in one does not skip the rest.
void TformHauptForm::FormShow()
{
    m_einstellungen = BenutzereinstellungenLaden(m_dm.Bereich(), m_status.BenutzerID, m_status.MNr);
    OptionenUebernehmen(false);
    BenutzerEinstellungenUebernehmen();
    aktion(QStringLiteral("acUpdateinfo"))->setVisible(!m_status.Online);
    btnProgrammupdate->setVisible(!m_status.Online);
    // "/runtime" on a machine with more than one screen: to the right of the primary one.
    if (!m_argumente.isEmpty() && m_argumente.first() == QStringLiteral("/runtime") && QGuiApplication::screens().size() > 1)
        move(QGuiApplication::primaryScreen()->geometry().width(), y());
    // The start page is filled before acStartseiteExecute shows it and before its due counts are
    // set.
    startseiteFuellen();
    acStartseiteExecute();
    OptionenUebernehmen(false);
    // The administrator note is shown only online and only when AdminHinweisFaellig says it is due
    // for this user.
    if (m_status.Online && AdminHinweisFaellig(m_dm.Bereich(), m_status.BenutzerID))
        m_dialoge.information(kAdminHinweis);
    try {
        SammelkontoKundenSicherstellen(m_status, m_dm);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    // Occurrences that fell due since the last start; a failure must not stop the start.
    if (m_status.Optionen.WiederkErfassungenAktiv) {
        try {
            DauerPoolAktualisieren(m_dm, QDate::currentDate(), &m_dialoge);
        } catch (const storage::DbFehler& f) {
            m_dialoge.fehler(QStringLiteral("Die fälligen wiederkehrenden Erfassungen konnten nicht bereitgestellt werden:\n") + f.meldung());
        }
    }
    // The areas are loaded after the recurring pool is updated, so the recurring caption shows the
    // fresh count.
    BuchungsbereicheLaden();
    navGruppen->setCurrentIndex(GErfassen);
    faelligkeitenAnzeigen();
    // The update check of the start, once its interval has passed; it must not stop the start.
    try {
        // singleShot(0) starts the update only once control is back in the event loop, after
        // FormShow has finished.
        if (UpdatePruefungFaellig(m_status, m_dm))
            QTimer::singleShot(0, frmUpdateInfo, &TfrmUpdateInfo::UpdateStarten);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
}

// Sets due counts and enabled state of the payment commands. vorhanden is true with open-item
// management or with any open item in either list. For example, OPOS off, 0 supplier items and 2
// customer items give true. Buttons, the payment group and three payment actions need that
// together with the right. acZahlZVUebersicht is not touched here.
void TformHauptForm::faelligkeitenAnzeigen()
{
    // The payment run itself comes later; its commands already carry the due counts.
    try {
        // Rights are read fresh from the database on every call, not from a cache.
        const bool recht = HatRecht(m_dm.Bereich(), m_status.MNr, m_status.BenutzerID, m_status.UserStatus, 0, Recht::Zahlungsverkehr);
        const struct {
            const char* aktion;
            QPushButton* knopf;
            bool lieferanten;
            const char16_t* text;
            const char16_t* knopfText;
            const char16_t* hinweis;
        } zeilen[] = {{"acZahlLieferantenueberweisung", btnLieferantenueberweisung, true, u"Lieferantenüberweisungen", u"Lieferantenüberweisung",
                       u"Startet die Lieferantenüberweisung"},
                      {"acZahlKundenlastschrift", btnKundenlastschriften, false, u"Kundenlastschriften", u"Kundenlastschriften",
                       u"Startet den Kundenbankeinzug..."}};
        bool vorhanden = m_status.Optionen.OPOS;
        for (const auto& z : zeilen) {
            // Counts open and due items, for suppliers when lieferanten is true and for customers
            // otherwise.
            const OPFaelligkeit f = FaelligeOffenePosten(m_status, m_dm, z.lieferanten);
            vorhanden = vorhanden || f.offen > 0;
            QAction* a = aktion(QString::fromLatin1(z.aktion));
            // With 3 due, the action reads "Kundenlastschriften (3 fällig)"; the action shows the
            // count even when it is 0.
            a->setText(QStringLiteral("%1 (%2 fällig)").arg(QString::fromUtf16(z.text)).arg(f.faellig));
            const QString hinweis = QStringLiteral("%1\n---------------------------\n%2 offene Rechnung(en)\n%3 davon heute fällig")
                                        .arg(QString::fromUtf16(z.hinweis)).arg(f.offen).arg(f.faellig);
            a->setToolTip(hinweis);
            // The buttons drop the count when nothing is due and turn bold only when something is.
            if (z.knopf) {
                z.knopf->setText(f.faellig > 0 ? QStringLiteral("%1 (%2 fällig)").arg(QString::fromUtf16(z.knopfText)).arg(f.faellig)
                                               : QString::fromUtf16(z.knopfText));
                QFont schrift = z.knopf->font();
                schrift.setBold(f.faellig > 0);
                z.knopf->setFont(schrift);
                z.knopf->setToolTip(hinweis);
            }
        }
        // Without open-item management the run needs at least one open item.
        for (QPushButton* k : {btnLieferantenueberweisung, btnKundenlastschriften})
            if (k)
                k->setEnabled(recht && vorhanden);
        navGruppen->setItemEnabled(GZahlungsverkehr, recht && vorhanden);
        for (const char* n : {"acZahlLieferantenueberweisung", "acZahlKundenlastschrift", "acZahlKundenrueckzahlung"})
            aktion(QString::fromLatin1(n))->setEnabled(recht && vorhanden);
        // Navigation lists copy the caption and enabled state, so they are rebuilt after both
        // changed.
        navigationslistenFuellen();
        sepaHinweisAnzeigen();
    } catch (const storage::DbFehler& f) {
        // Without the due items there is no run to start; say why on the buttons.
        for (QPushButton* k : {btnLieferantenueberweisung, btnKundenlastschriften})
            if (k) {
                k->setEnabled(false);
                k->setToolTip(f.meldung());
            }
    }
}

// Fills the title, contacts and branch address on the start page. Names and phone numbers are
// HTML-escaped before they go into the rich-text table.
void TformHauptForm::startseiteFuellen()
{
    const tFirma& f = m_status.Firma;
    laStartTitel->setText(QStringLiteral("KIVO-Online [%1]").arg(f.Firmenname));
    auto zeile = [](const QString& titel, const QString& name, const QString& telefon) {
        return QStringLiteral("<tr><td>%1</td><td><b>%2</b></td><td>Durchwahl: %3</td></tr>")
            .arg(titel, name.toHtmlEscaped(), telefon.toHtmlEscaped());
    };
    laKontakt->setText(QStringLiteral("<p>Für Fragen und Beratung stehen Ihnen zur Verfügung:</p><table cellspacing=6>")
                       + zeile(QStringLiteral("Ihr persönlicher Berater:"), f.FDBerater, f.FDBeraterTelefon)
                       + zeile(QStringLiteral("Ihr Fidurant-Sachbearbeiter:"), f.FDSachbearbeiter, f.FDSachbearbeiterTelefon)
                       + zeile(QStringLiteral("Ihr Fidurant-Lohnsachbearbeiter:"), f.FDLohnSachbearbeiter, f.FDLohnSachbearbeiterTelefon)
                       + QStringLiteral("</table>"));
    // A missing branch or a database failure leaves the address empty instead of stopping.
    QString niederlassung;
    try {
        const tNiederlassung n = NiederlassungLesen(m_dm.Stamm(), f.NiederlassungID);
        if (n.gefunden)
            niederlassung = QStringList{QStringLiteral("Fidurant GmbH"), QStringLiteral("Steuerberatungsgesellschaft"), n.Strasse,
                                        (n.PLZ + QLatin1Char(' ') + n.Ort).trimmed(), n.Telefonnummer}.join(QLatin1Char('\n'));
    } catch (const storage::DbFehler&) {
    }
    laNiederlassung->setText(niederlassung);
}

void TformHauptForm::OptionenUebernehmen(bool bereicheLaden)
{
    // Shows or hides both recurring-entry commands by the option; true reloads the areas as well.
    aktion(QStringLiteral("acWiederkErfassungen"))->setVisible(m_status.Optionen.WiederkErfassungenAktiv);
    aktion(QStringLiteral("acErfassungWiederholen"))->setVisible(m_status.Optionen.WiederkErfassungenAktiv);
    if (bereicheLaden)
        BuchungsbereicheLaden();
}

// Checks one right against the database when a command is run. On refusal the action is disabled
// and an error is shown; the navigation lists are not rebuilt here.
bool TformHauptForm::rechtJetzt(int rid1, const QString& aktionsName)
{
    // A right withdrawn at another workstation counts at once, not from the next sign-in.
    if (HatRecht(m_dm.Bereich(), m_status.MNr, m_status.BenutzerID, m_status.UserStatus, 0, rid1))
        return true;
    aktion(aktionsName)->setEnabled(false);
    m_dialoge.fehler(QString::fromUtf8(kKeineBerechtigung));
    return false;
}

// Enables commands by the current user's rights. It hides the cash export for UserStatus 2, and
// says once when the first three version parts differ from this user's last sign-in. It rebuilds
// the navigation lists last, because they copy the enabled states set here.
void TformHauptForm::BenutzerEinstellungenUebernehmen()
{
    auto recht = [this](int rid1) {
        return HatRecht(m_dm.Bereich(), m_status.MNr, m_status.BenutzerID, m_status.UserStatus, 0, rid1);
    };
    aktion(QStringLiteral("acFirmendaten"))->setEnabled(recht(Recht::Firmendaten));
    aktion(QStringLiteral("acBenutzer"))->setEnabled(recht(Recht::Benutzerverwaltung));
    aktion(QStringLiteral("acSichDatenRuecksichern"))->setEnabled(recht(Recht::Ruecksichern));
    aktion(QStringLiteral("acDatenMonatsabschluss"))->setEnabled(recht(Recht::Monatstransfer));
    navGruppen->setItemEnabled(GMonatsabschluss, recht(Recht::Monatstransfer));
    const bool zv = recht(Recht::Zahlungsverkehr);
    navGruppen->setItemEnabled(GZahlungsverkehr, zv);
    for (const char* n : {"acZahlLieferantenueberweisung", "acZahlKundenlastschrift", "acZahlKundenrueckzahlung",
                          "acZahlZVUebersicht", "acAuswOPListeKunden", "acAuswOPListeLieferanten"})
        aktion(QString::fromLatin1(n))->setEnabled(zv);
    aktion(QStringLiteral("acOptionen"))->setEnabled(recht(Recht::Optionen));
    // The cash export is for main users and administrators only.
    aktion(QStringLiteral("acKasseExportieren"))->setVisible(m_status.UserStatus != 2);
    if (LetzteVersionPruefen(m_dm.Bereich(), m_status.BenutzerID, m_status.ProgrammVersion.section(QLatin1Char('.'), 0, 2)))
        m_dialoge.meldung(MeldungsArt::Bestaetigung,
                          QStringLiteral("Seit Ihrer letzten Anmeldung ist eine neue Programmversion installiert worden!\r"
                                         "Unter dem Menüpunkt Programmupdate finden Sie alle Neuerungen."));
    navigationslistenFuellen();
}

// Rebuilds every command list from its actions. Hidden actions get no row; disabled ones get a row
// that cannot be selected.
void TformHauptForm::navigationslistenFuellen()
{
    // Navigation lists show the commands that are shown and allowed, with their current captions.
    for (const auto& gruppe : m_gruppenAktionen) {
        if (gruppe.first == lbErfassen)
            continue;
        // Group 0 is skipped above; its area rows come from BuchungsbereicheLaden.
        gruppe.first->clear();
        for (int i = 0; i < gruppe.second.size(); ++i) {
            QAction* a = gruppe.second[i];
            if (!a->isVisible())
                continue;
            auto* e = new QListWidgetItem(a->icon(), a->text(), gruppe.first);
            e->setData(Qt::UserRole, i);
            if (!a->isEnabled())
                e->setFlags(e->flags() & ~Qt::ItemIsEnabled);
        }
    }
}

// Gives the entry commands their F-keys as window shortcuts. addAction on the window makes the
// keys work wherever the focus is in the window. Each handler runs only while the entry page is
// shown and the month is not closed, and otherwise does nothing.
void TformHauptForm::erfassungsbefehleAnlegen()
{
    // The entry commands act on the mask only while the entry page is shown;
    // they belong to the window so that their keys work from every cell.
    const QList<std::tuple<const char*, Qt::Key, std::function<void()>>> befehle = {
        {"acErfassungVerwerfen", Qt::Key_F2, [this] { frmErfassungen->maske->verwerfen(); }},
        {"acErfassungKlaeren", Qt::Key_F3, [this] { frmErfassungen->maske->klaerenUmschalten(); }},
        {"acErfassungBemerkungen", Qt::Key_F4, [this] { frmErfassungen->maske->bemerkungen(); }},
        {"acErfassungAufteilen", Qt::Key_F5, [this] { frmErfassungen->maske->aufteilen(); }},
        {"acTextschluesselAnlegen", Qt::Key_F6, [this] { frmErfassungen->maske->textschluesselAnlegen(); }},
        {"acErfassungWiederholen", Qt::Key_F8, [this] { frmErfassungen->maske->wiederholungUmschalten(); }},
        {"acErfassungSpeichern", Qt::Key_F9, [this] { frmErfassungen->maske->speichern(); }},
        {"acTextschluesselBearbeiten", Qt::Key_F11, [this] { frmErfassungen->maske->textschluesselBearbeiten(); }},
        {"acKontoBearbeiten", Qt::Key_F10, [this] { frmErfassungen->maske->kontoBearbeiten(); }},
    };
    for (const auto& [name, taste, funktion] : befehle) {
        QAction* a = aktion(QString::fromLatin1(name));
        a->setShortcut(taste);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, f = funktion] {
            if (seiten->currentIndex() == Erfassungen && !m_monatGesperrt)
                f();
        });
    }
}

// Rebuilds the area list in the navigation and reselects the previous area. The selection is
// remembered by BereichID and looked up in m_status.Buchungsbereiche, whose index is used as the
// list row. With true the area is also reopened, but only while the entry page is current.
void TformHauptForm::BuchungsbereicheLaden(bool bereichNeuOeffnen)
{
    // A row of -1 gives an empty name, which no QString::number result equals, so nothing is
    // reselected.
    const int gewaehlt = lbErfassen->currentRow();
    const QString name = gewaehlt >= 0 && gewaehlt < m_status.Buchungsbereiche.size()
        ? QString::number(m_status.Buchungsbereiche[gewaehlt].BereichID) : QString();
    // The list is cleared before loading, so a database failure leaves it empty instead of stale.
    lbErfassen->clear();
    try {
        const auto bereiche = kivo::BuchungsbereicheLaden(m_status, m_dm);
        const int klaeren = AnzahlKlaerungen(m_status, m_dm);
        for (const auto& b : bereiche) {
            QString text = b.BereichID == kBereichKlaeren ? KlaerenBeschriftung(klaeren) : b.Bezeichnung;
            // The recurring area's caption carries the due count of the work month. The same text
            // goes to its ribbon action so both stay equal.
            if (b.BereichID == kBereichWiederkehrend) {
                text = WiederkehrendBeschriftung(DauerPoolAnzahl(m_dm, m_status.ArbeitsMonat, m_status.ArbeitsJahr), m_status.ArbeitsMonat,
                                                 m_status.ArbeitsJahr);
                aktion(QStringLiteral("acWiederkErfassungen"))->setText(text);
            }
            auto* eintrag = new QListWidgetItem(QIcon(bereichsIcon(b)), text, lbErfassen);
            if (b.BereichID == kBereichWiederkehrend)
                eintrag->setToolTip(QStringLiteral("Öffnet die fälligen wiederkehrenden Erfassungen"));
        }
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    for (int i = 0; i < m_status.Buchungsbereiche.size(); ++i)
        if (QString::number(m_status.Buchungsbereiche[i].BereichID) == name) {
            // Blocks list signals while the row is set, so reselecting does not count as a click
            // by the user.
            const QSignalBlocker sperre(lbErfassen);
            lbErfassen->setCurrentRow(i);
            // Reopened only while its entry page is shown: another page (the search, a list) stays.
            if (bereichNeuOeffnen && seiten->currentIndex() == Erfassungen)
                bereichOeffnen(i);
        }
}

// Checks whether the work month is closed. It stores the result in m_monatGesperrt, which the
// F-key handlers read, and shows the entry tab only for an open month. When the month is closed
// while that tab is current, it switches to tab 0.
void TformHauptForm::erfassenKontextAnpassen()
{
    // A closed month offers no entry commands: neither the ribbon context nor its keys.
    m_monatGesperrt = MonatAbgeschlossen(m_dm, m_status.ArbeitsMonat, m_status.ArbeitsJahr);
    ribbon->setTabVisible(ribbonErfassen, !m_monatGesperrt);
    if (!m_monatGesperrt)
        ribbon->setCurrentIndex(ribbonErfassen);
    else if (ribbon->currentIndex() == ribbonErfassen)
        ribbon->setCurrentIndex(0);
}

// Opens the area at a navigation row. Out-of-range rows and a cancelled question about pending
// edits leave the current page unchanged.
void TformHauptForm::bereichOeffnen(int zeile)
{
    if (zeile < 0 || zeile >= m_status.Buchungsbereiche.size())
        return;
    if (!offeneAenderungenFragen())
        return;
    const tBuchungsbereich& b = m_status.Buchungsbereiche[zeile];
    statusBar()->clearMessage();   // the page left behind named itself there
    seiten->setCurrentIndex(Erfassungen);
    // Runs after the entry page is current, so the closed-month state is evaluated for the page
    // now shown.
    erfassenKontextAnpassen();
    laErfassungTitel->setText(QStringLiteral("Belegerfassung [%1]  %2").arg(m_status.Firma.Firmenname, b.Bezeichnung));
    navigation->setWindowTitle(QStringLiteral("Menü [Erfassen]"));
    // The frame is told about the area last, after titles and context are set.
    frmErfassungen->bereichOeffnen(b);
}

void TformHauptForm::navigationGruppeGewaehlt(int gruppe)
{
    navigation->setWindowTitle(QStringLiteral("Menü [%1]").arg(navGruppen->itemText(gruppe)));
}

// Shows a frame in the shared panel. Pending edits are asked about only when another frame is in
// the panel. On first use the frame is moved into the panel; the previous frame is hidden, not
// destroyed, and keeps its state. The entry tab is hidden.
void TformHauptForm::panelZeigen(QWidget* frame, const QString& titel)
{
    // Leaving company data or contacts in edit mode asks first.
    if (m_panelInhalt && m_panelInhalt != frame && !offeneAenderungenFragen())
        return;
    QWidget* panel = m_panel;
    if (m_panelInhalt && m_panelInhalt != frame)
        m_panelInhalt->hide();
    // Reparenting happens only once per frame; later calls only show it again.
    if (frame->parentWidget() != panel) {
        frame->setParent(panel);
        panel->layout()->addWidget(frame);
    }
    frame->show();
    // Remembered so that the next switch can hide this frame and ask about its edits.
    m_panelInhalt = frame;
    seiten->setCurrentIndex(PanelFuerAlles);
    ribbon->setTabVisible(ribbonErfassen, false);
    statusBar()->showMessage(titel);
}

// Returns to the start page after asking about pending edits. It deselects the area, hides the
// entry tab, selects the area group and recounts the due payments.
void TformHauptForm::acStartseiteExecute()
{
    if (!offeneAenderungenFragen())
        return;
    // A current row of -1 also means BuchungsbereicheLaden reselects and reopens nothing.
    lbErfassen->setCurrentRow(-1);
    lbErfassen->clearSelection();
    ribbon->setTabVisible(ribbonErfassen, false);
    seiten->setCurrentIndex(Startseite);
    navGruppen->setCurrentIndex(GErfassen);
    navigation->setWindowTitle(QStringLiteral("Menü [Startseite]"));
    laStartTitel->setText(QStringLiteral("KIVO-Online [%1]").arg(m_status.Firma.Firmenname));
    faelligkeitenAnzeigen();
}

// Opens the options dialog on all pages (-1). Accepting returns to the start page; options are
// applied and the areas reloaded even after cancel.
void TformHauptForm::acOptionenExecute()
{
    TformOptionen dialog(m_status, m_dm, m_dialoge, this);
    if (dialog.Execute(-1))
        acStartseiteExecute();
    OptionenUebernehmen(true);
}

// Shows online notes one after another, each as a modal window, before the main window appears;
// notes that cannot be read are skipped silently.
void TformHauptForm::hinweiseZeigen()
{
    if (!m_status.Online)
        return;
    QList<Hinweis> hinweise;
    try {
        hinweise = HinweiseLesen(m_dm.Stamm(), QDate::currentDate());
    } catch (const storage::DbFehler&) {
        return;
    }
    for (const auto& h : hinweise) {
        QDialog fenster(this);
        fenster.setWindowTitle(h.Ueberschrift);
        fenster.resize(800, 600);
        fenster.setFont(QFont(QStringLiteral("Arial")));
        auto* l = new QVBoxLayout(&fenster);
        auto* text = new QPlainTextEdit(h.Hinweistext, &fenster);
        text->setReadOnly(true);
        text->setStyleSheet(QStringLiteral("background: red; color: white; font-weight: bold; font-size: 14pt;"));
        l->addWidget(text);
        auto* ok = new QPushButton(QStringLiteral("OK"), &fenster);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, &fenster, &QDialog::accept);
        l->addWidget(ok, 0, Qt::AlignHCenter);
        fenster.exec();
    }
}

// Opens a new mail to the address in the mail program. It does nothing in online mode and reports
// an empty address with the given text.
void TformHauptForm::mailAn(const QString& adresse, const QString& fehlerText)
{
    if (m_status.Online)
        return;
    if (adresse.trimmed().isEmpty()) {
        m_dialoge.fehler(fehlerText);
        return;
    }
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The address is the mailto path, with no subject or body.
    url.setPath(adresse.trimmed());
    // Without a mail program the address is shown to copy, not dropped without a word.
    if (!QDesktopServices::openUrl(url))
        TformMailOhneProgramm(MailEntwurf{adresse.trimmed(), QString(), QString()}, this).exec();
}

// Looks for the help first beside the program file, then in the data directory. The data directory
// path is joined without a separator, so KivoVerzeichnis must end in one. A found file opens in
// the browser or, failing that, in a window of the program.
void TformHauptForm::hilfeOeffnen()
{
    for (const QString& ort : {QCoreApplication::applicationDirPath() + QStringLiteral("/hilfe/index.html"),
                               m_status.KivoVerzeichnis + QStringLiteral("hilfe/index.html")})
        if (QFileInfo::exists(ort)) {
            if (QDesktopServices::openUrl(QUrl::fromLocalFile(ort)))
                return;
            // No browser on this machine: the help in a window of the program.
            auto* fenster = new QDialog(this);
            // The non-modal window deletes itself when closed, so each fallback call makes a new
            // one.
            fenster->setAttribute(Qt::WA_DeleteOnClose);
            fenster->setObjectName(QStringLiteral("Hilfefenster"));
            fenster->setWindowTitle(QStringLiteral("Hilfe"));
            auto* browser = new QTextBrowser(fenster);
            browser->setOpenExternalLinks(true);
            browser->setSource(QUrl::fromLocalFile(ort));
            auto* l = new QVBoxLayout(fenster);
            l->addWidget(browser);
            fenster->resize(800, 600);
            fenster->show();
            return;
        }
    m_dialoge.fehler(QStringLiteral("Die Hilfe wurde nicht gefunden."));
}

// \r separates the lines of the message.
void TformHauptForm::infoZeigen()
{
    m_dialoge.information(QStringLiteral("zhk.KIVO-Online – Belegerfassung\rVersion %1\r\rDatenverzeichnis: %2")
                              .arg(m_status.ProgrammVersion, m_status.KivoVerzeichnis));
}

// Downloads the remote support program only after a Yes. Nothing happens online, and a missing
// address is reported.
void TformHauptForm::fernwartung()
{
    if (m_status.Online)
        return;
    if (m_status.Endpunkte.FernwartungAdresse.isEmpty()) {
        m_dialoge.fehler(QStringLiteral("Es ist keine Adresse für das Fernwartungsprogramm hinterlegt!"));
        return;
    }
    if (m_dialoge.frageJaNein(QStringLiteral("Für die Fernwartung wird das Fernwartungsprogramm der Fidurant GmbH "
                                             "heruntergeladen und gestartet. Ein Mitarbeiter kann dann nach Ihrer Freigabe "
                                             "auf Ihren Bildschirm sehen.\r\rMöchten Sie das Programm jetzt herunterladen?"))
        == Antwort::Ja)
        QDesktopServices::openUrl(QUrl(m_status.Endpunkte.FernwartungAdresse));
}

// Returns false only when the user cancels, which stops closing or signing out. It returns true
// when automatic backup is off or unavailable, when the user answers No, and after a backup
// attempt, whatever its result.
bool TformHauptForm::autoSicherungAmEnde()
{
    const tOptionen& o = m_status.Optionen;
    if (!o.AutoSicherungBeimBeenden || !AutoSicherungVerfuegbar())
        return true;
    if (o.AutoSicherungVorherNachfragen) {
        const Antwort a = m_dialoge.frageJaNeinAbbrechen(
            QStringLiteral("Möchten Sie vor dem Beenden des Programms noch eine Datensicherung erstellen?"));
        if (a == Antwort::Abbrechen)
            return false;
        if (a == Antwort::Nein)
            return true;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A failed backup has said why; the program end goes on.
    AutoSicherungErstellen(m_status, m_dm, AutoSicherungsDatei(m_status, QDate::currentDate()));
    QApplication::restoreOverrideCursor();
    return true;
}

// Saves the window settings for the signed-in user; a database failure is ignored.
void TformHauptForm::einstellungenSpeichern()
{
    try {
        BenutzereinstellungenSpeichern(m_dm.Bereich(), m_status.BenutzerID, m_status.MNr, m_einstellungen);
    } catch (const storage::DbFehler&) {
        // window settings are a convenience; closing goes on
    }
}

// Order: pending edits, backup, settings of the old user, then sign-in. A cancelled sign-in sets
// m_beendenBestaetigt, so closeEvent neither asks nor saves a second time. After a new sign-in the
// archive, data, options, company data, pages, rights and areas are loaded again for that user.
void TformHauptForm::acBenutzerWechselnExecute()
{
    if (!offeneAenderungenFragen() || !autoSicherungAmEnde())
        return;
    einstellungenSpeichern();
    // The main window stays while the sign-in asks; a cancel ends the program.
    TformAnmeldung anmeldung(m_status, m_dm, m_dialoge, m_argumente.value(0));
    if (!anmeldung.Execute()) {
        m_beendenBestaetigt = true;
        close();
        return;
    }
    show();
    // The settings are reloaded first, as later steps such as BenutzerEinstellungenUebernehmen
    // apply them to the window.
    m_einstellungen = BenutzereinstellungenLaden(m_dm.Bereich(), m_status.BenutzerID, m_status.MNr);
    m_dm.DaoArchivOeffnen(m_status.Bereich);
    m_dm.DaoDatenOeffnen(m_status.Bereich, m_status.MNr);
    OptionenLaden(m_status, m_dm, screen() && screen()->depth() <= 8);
    FirmendatenLaden(m_status, m_dm);
    frmFirmendaten->FirmendatenEintragen();
    frmZHKDaten->ZHKDatenEintragen();
    laApotheke->setText(m_status.MNr + QLatin1Char(' ') + m_status.Firma.Firmenname);
    laBenutzer->setText(QStringLiteral("angemeldet ist: ") + m_status.BenutzerName);
    startseiteFuellen();
    acStartseiteExecute();
    OptionenUebernehmen(false);
    BenutzerEinstellungenUebernehmen();
    BuchungsbereicheLaden();
}

// Without an earlier confirmation, pending edits and the end-of-run backup can still cancel the
// close. Then the clock stops, the connections are cut and all databases close. Settings are saved
// only when the close was not confirmed earlier, because acBenutzerWechselnExecute saved them
// already.
void TformHauptForm::closeEvent(QCloseEvent* ereignis)
{
    if (!m_beendenBestaetigt && (!offeneAenderungenFragen() || !autoSicherungAmEnde())) {
        ereignis->ignore();
        return;
    }
    if (!m_beendenBestaetigt)
        einstellungenSpeichern();
    timerUhrzeit->stop();
    // Connections are cut before the old archive is handled, and all databases are closed after
    // the backup.
    m_dm.ADOConnection_BereichTrennen();
    m_dm.ADOConnection_StammTrennen();
    m_dm.ADOConnection_LogTrennen();
    // The older single-file archive of the area goes once a quick backup holds
    // it; when that backup fails the file stays.
    const QString altesArchiv = storage::AltArchivDateiName(m_status.KivoVerzeichnis, m_status.Bereich);
    // The removal runs only when the quick backup reports success.
    if (QFileInfo::exists(altesArchiv) && SicherungMitFortschritt(m_status, m_dm, m_dialoge, QuickSicherungsDatei(m_status), true, false, this))
        QFile::remove(altesArchiv);
    m_dm.AlleDatenbankenSchliessen();
    ereignis->accept();
}

// Handles a right click on the version label: it shows the full version plus the program file's
// time and consumes the event. Everything else goes to the base class.
bool TformHauptForm::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == laVersion && ereignis->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(ereignis)->button() == Qt::RightButton) {
        const QDateTime datum = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
        laVersion->setText(QStringLiteral("v. ") + m_status.ProgrammVersion + QLatin1Char(' ')
                           + datum.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
        return true;
    }
    return QMainWindow::eventFilter(objekt, ereignis);
}

} // namespace kivo
