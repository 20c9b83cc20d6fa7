/*
 * Declares the six-page options dialog. The constructor keeps references to the program status,
 * the data module and the dialog helper. Execute and vorbereiten take a page number, which is a
 * Seite value or -1. The private helpers fill the controls from the options, check them and write
 * them back. Every control is a public pointer that starts out null, and FTPUebertragung holds the
 * transfer settings while the dialog is being edited.
 */
#pragma once
#include "common/Datentypen.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// The options dialog with its six pages.
class TformOptionen : public QDialog {
    Q_OBJECT
public:
    // Page numbers run from 0 to 5 in this order, so a Seite value can be passed directly as the
    // page argument of Execute or vorbereiten.
    enum Seite { Allgemein = 0, Erfassen, Datensicherung, OffenePostenZV, Verwaltung, Onlineuebertragung };

    // The three objects are taken by reference and stored, not copied, so each of them must
    // outlive the dialog.
    TformOptionen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // Checks the user's rights, fills the controls and shows the given page
    // (-1: all pages). True when confirmed with "OK" (options saved).
    bool Execute(int seite);
    // The steps of Execute before and after the modal loop, for tests.
    bool vorbereiten(int seite);
    bool OKiDO = false;
    bool OPOSGeaendert = false;

    QTabWidget* seiten = nullptr;
    QComboBox* cbProgrammupdate = nullptr;
    QLabel* laLetzterUpdateAbruf = nullptr;
    QCheckBox* cbKontoAnzeige = nullptr;
    QCheckBox* chkWarnhinweisKassenminusbestand = nullptr;
    QCheckBox* chkDatenimport = nullptr;
    QCheckBox* chkWiederkErfassungen = nullptr;
    QComboBox* cbErstesEingabeFeld = nullptr;
    QLineEdit* edDaSiVerzeichnis = nullptr;
    QComboBox* cbDateimaske = nullptr;
    QLabel* laSicherungDateiname = nullptr;
    QGroupBox* chkboxAutoSicherung = nullptr;
    QCheckBox* cbAutoSicherungVorherNachfragen = nullptr;
    QLineEdit* edAutoSicherungVerzeichnis = nullptr;
    QCheckBox* chkOPOSAktiv = nullptr;
    QCheckBox* chkRechNrPflicht = nullptr;
    QSpinBox* edFaelligkeitstage = nullptr;
    QSpinBox* edSkontotage = nullptr;
    QComboBox* cbSEPAFormat = nullptr;
    QComboBox* cbWannSkontoZiehen = nullptr;
    QCheckBox* chkBankensammlerDrucken = nullptr;
    QLabel* laDatenGroesse = nullptr;
    QLabel* laArchivGroesse = nullptr;
    QPushButton* btnFirmenDBKomprimieren = nullptr;
    QPushButton* btnArchivDBKomprimieren = nullptr;
    QTreeWidget* lvVerbindungsTestLog = nullptr;
    QCheckBox* chkPassiveMode = nullptr;
    QComboBox* cbProxy = nullptr;
    QLineEdit* edHost = nullptr;
    QLineEdit* edUser = nullptr;
    QLineEdit* edPasswort = nullptr;
    QSpinBox* edPort = nullptr;
    QPushButton* btnVerbindungTesten = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAbbrechen = nullptr;

    void btnOKClick();
    void btnVerbindungTestenClick();

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    void OptionenEintragen();
    void OptionenUebernehmen();
    bool OptionenPruefen();
    void rechnungsnummerRegel();
    void proxyRegel();
    void dateinameAnzeigen();
    void groessenAnzeigen();
    void komprimieren(bool daten);
    void verzeichnisWaehlen(QLineEdit* feld);

    // These references point to shared program objects that the dialog does not own; its methods
    // read and change them in place.
    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    TFTPUebertragung FTPUebertragung;   // working copy
};

} // namespace kivo
