#pragma once
#include "app/Benutzereinstellungen.h"

#include <QHash>
#include <QMainWindow>

class QAction;
class QDockWidget;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTimer;
class QToolBox;
class QToolBar;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
class TfrmBenutzer;
class TfrmErfassungen;
class TfrmTextschluessel;
class TfrmErfassungssuche;
class TfrmOPListe;
class TfrmFirmendaten;
class TfrmZHKDaten;
class TfrmKooperationen;
class TfrmGeldkonten;
class TfrmKunden;
class TfrmLieferanten;
class TfrmSachkonten;
class TfrmKontoblatt;
class TfrmDatensicherung;
class TfrmDatenaustausch;
class TfrmDatenruecksicherung;
class TframeBereichsDruck;
class TfrmKontenstatistik;
class TfrmZahlungsverkehrNeu;
class TfrmZVAusdrucke;
class TfrmUpdateInfo;
namespace storage { class TDataModule1; }

// The main window: ribbon, navigation, pages, status bar and clock.
class TformHauptForm : public QMainWindow {
    Q_OBJECT
public:
    enum Seite { Startseite = 0, Erfassungen, PanelFuerAlles };

    TformHauptForm(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const QStringList& argumente,
                   QWidget* eltern = nullptr);

    // The command of that name (acFirmendaten, acOptionen, ...), or nullptr.
    QAction* aktion(const QString& name) const { return m_aktionen.value(name); }
    QStringList aktionsNamen() const { return m_aktionen.keys(); }

    // Steps of the start that run once the window is shown.
    void FormShow();
    // Reloads the navigation's areas; the open area is opened again unless only its month changed.
    void BuchungsbereicheLaden(bool bereichNeuOeffnen = true);
    void acStartseiteExecute();
    void acBenutzerWechselnExecute();
    void acOptionenExecute();
    void BenutzerEinstellungenUebernehmen();
    void OptionenUebernehmen(bool bereicheLaden);
    void UhrzeitAktualisieren();
    // Due open items on the payment commands.
    void faelligkeitenAnzeigen();

    QTabBar* ribbon = nullptr;
    QStackedWidget* ribbonSeiten = nullptr;
    int ribbonErfassen = -1;
    QToolBar* tbAdministration = nullptr;
    QDockWidget* navigation = nullptr;
    QToolBox* navGruppen = nullptr;
    QListWidget* lbErfassen = nullptr;
    QStackedWidget* seiten = nullptr;
    QLabel* laVersion = nullptr;
    QPushButton* btnProgrammupdate = nullptr;
    QLabel* laUhrzeit = nullptr;
    QLabel* laApotheke = nullptr;
    QLabel* laBenutzer = nullptr;
    QLabel* laStartTitel = nullptr;
    QLabel* laErfassungTitel = nullptr;
    QLabel* laKontakt = nullptr;
    QLabel* laNiederlassung = nullptr;
    QPushButton* btnFernwartung = nullptr;
    QPushButton* btnLieferantenueberweisung = nullptr;
    QPushButton* btnKundenlastschriften = nullptr;
    QTimer* timerUhrzeit = nullptr;
    TfrmBenutzer* frmBenutzer = nullptr;
    TfrmErfassungen* frmErfassungen = nullptr;
    TfrmTextschluessel* frmTextschluessel = nullptr;
    TfrmErfassungssuche* frmErfassungssuche = nullptr;
    TfrmOPListe* frmOPListe = nullptr;
    TfrmFirmendaten* frmFirmendaten = nullptr;
    TfrmZHKDaten* frmZHKDaten = nullptr;
    TfrmKooperationen* frmKooperationen = nullptr;
    TfrmGeldkonten* frmGeldkonten = nullptr;
    TfrmKunden* frmKunden = nullptr;
    TfrmLieferanten* frmLieferanten = nullptr;
    TfrmSachkonten* frmSachkonten = nullptr;
    TfrmKontoblatt* frmKontoblatt = nullptr;
    TfrmDatensicherung* frmDatensicherung = nullptr;
    TfrmDatenaustausch* frmDatenaustausch = nullptr;
    bool m_monatGesperrt = false;   // the working month is closed: no entry commands
    TfrmDatenruecksicherung* frmDatenruecksicherung = nullptr;
    TframeBereichsDruck* frameBereichsDruck = nullptr;
    TfrmKontenstatistik* frmKontenstatistik = nullptr;
    TfrmZahlungsverkehrNeu* frmZahlungsverkehr = nullptr;
    TfrmZVAusdrucke* frmZVAusdrucke = nullptr;
    TfrmUpdateInfo* frmUpdateInfo = nullptr;
    QPushButton* btnSepaUmstellung = nullptr;
    QLabel* laSepa = nullptr;
    // The SEPA notice of the start page: shown while the conversion has not been made.
    void sepaHinweisAnzeigen();

protected:
    void closeEvent(QCloseEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void erfassungsbefehleAnlegen();
    QAction* neueAktion(const QString& name, const QString& text, const QString& icon = QString(), bool sichtbar = false);
    void aktionenAnlegen();
    void ribbonAnlegen();
    void navigationAnlegen();
    void seitenAnlegen();
    void statusleisteAnlegen();
    void FormCreate();
    void startseiteFuellen();
    void navigationGruppeGewaehlt(int gruppe);
    void bereichOeffnen(int zeile);
    void panelZeigen(QWidget* frame, const QString& titel);
    void navigationslistenFuellen();
    // The right asked again when a guarded command runs; refused: message, and the command is disabled.
    bool rechtJetzt(int rid1, const QString& aktionsName);
    void erfassenKontextAnpassen();
    void hinweiseZeigen();
    void mailAn(const QString& adresse, const QString& fehlerText);
    void hilfeOeffnen();
    void infoZeigen();
    void fernwartung();
    // Shutdown and change of user: backup question and backup. false = cancel.
    bool autoSicherungAmEnde();
    // Unsaved company data or contacts: ask; false when the user cancels.
    bool offeneAenderungenFragen();
    void stammdatenAnlegen();
    // The payment run, its overview and the SEPA conversion (their own source file).
    void zahlungsverkehrEinrichten();
    void zahlungsdateienVersenden(const QString& titel, const QStringList& dateien);
    void bankensammlerAusgeben(int sammlerID, bool mail);
    void einstellungenSpeichern();

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    QStringList m_argumente;
    QHash<QString, QAction*> m_aktionen;
    QList<QPair<QListWidget*, QList<QAction*>>> m_gruppenAktionen;
    QWidget* m_panelInhalt = nullptr;
    QWidget* m_panel = nullptr;   // the host of the frames on "Panel für alles"
    tBenutzerEinstellungListe m_einstellungen;
    bool m_beendenBestaetigt = false;
};

} // namespace kivo
