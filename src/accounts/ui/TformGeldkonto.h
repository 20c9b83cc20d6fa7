/*
 * Declares the booking-area dialog. Its widget pointers are public, and the prepare steps and
 * okClick can be called without exec, so the dialog can be driven step by step.
 */
#pragma once
#include "accounts/Buchungsbereiche.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// Editor of a booking area: account, activation, receipt numbers and, for banks, the connections.
class TformGeldkonto : public QDialog {
    Q_OBJECT
public:
    TformGeldkonto(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    bool NeuesGeldkonto(int bereichsart);
    bool GeldkontoBearbeiten(int bereichID);
    // Without the modal loop, for tests.
    bool neuVorbereiten(int bereichsart);
    bool bearbeitenVorbereiten(int bereichID);
    bool okClick();
    // Id of the area held in the working form.
    int bereichID() const { return m_formular.BereichID; }

    // Created in aufbauen with the dialog as Qt parent. All are set once the constructor has
    // returned.
    QLineEdit* edKonto = nullptr;
    QLineEdit* edBezeichnung = nullptr;
    QLabel* laKontoHinweis = nullptr;
    QCheckBox* chkAktiv = nullptr;
    QComboBox* cbMonat = nullptr;
    QSpinBox* edJahr = nullptr;
    QLineEdit* edSaldo = nullptr;
    QLabel* laSaldo = nullptr;
    QComboBox* cbVergabe = nullptr;
    QComboBox* cbNeuBeginnen = nullptr;
    QComboBox* cbMaske = nullptr;
    QLabel* laBeispiel = nullptr;
    QLabel* laMaskenHinweis = nullptr;
    QCheckBox* chkMaskeAendern = nullptr;
    QCheckBox* chkBNrAlsRNr = nullptr;
    QCheckBox* chkKeinHinweis = nullptr;
    QGroupBox* gbBank = nullptr;
    QLabel* laZahlungsbank = nullptr;
    QLabel* laAlternative = nullptr;
    QLineEdit* edZVVerzeichnis = nullptr;
    QPushButton* btnOK = nullptr;

private:
    void aufbauen();
    void eintragen();
    void auslesen();
    void maskeGeaendert();
    void aktivRegel();
    void bankZeigen();
    void bankBearbeiten(bool alternative);

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    // Working copy of the area. The widgets, the bank buttons and okClick all read and write it.
    tGeldkontoFormular m_formular;
    // Set only by a successful okClick and reset by each prepare step.
    bool m_gespeichert = false;
};

} // namespace kivo
