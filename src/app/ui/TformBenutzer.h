/*
 * Declares the Qt dialog that either creates a user (NeueBenutzer) or edits an existing one by id
 * (BenutzerBearbeiten); both report their outcome as a bool. Its widgets are public members so
 * other code can reach them directly. The dialog keeps references to the shared program status,
 * the data module and the dialog helper, and it holds a loaded BenutzerFormular and a list of
 * BetriebRechte. formularAusMaske is const and builds a BenutzerFormular from the widgets.
 */
#pragma once
#include "app/Benutzerverwaltung.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// Dialog for a new or an existing user with companies and rights.
class TformBenutzer : public QDialog {
    Q_OBJECT
public:
    TformBenutzer(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    bool NeueBenutzer();
    bool BenutzerBearbeiten(int id);

    QLineEdit* edName = nullptr;
    QLineEdit* edKuerzel = nullptr;
    QLineEdit* edPasswort = nullptr;
    QLineEdit* edPasswortWiederholung = nullptr;
    QComboBox* cbStatus = nullptr;
    QCheckBox* chkAktiv = nullptr;
    QListWidget* lbBetriebe = nullptr;
    QListWidget* lbRechte = nullptr;
    QPushButton* btnAlle = nullptr;
    QPushButton* btnKeine = nullptr;
    QPushButton* btnOK = nullptr;

    void btnOKClick();

private:
    void vorbereiten(const BenutzerFormular& formular);
    void betriebGewaehlt();
    void betriebGeklickt(int zeile);
    void rechteMerken();
    void statusGeaendert();
    BenutzerFormular formularAusMaske() const;

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    QList<BetriebRechte> m_betriebe;
    BenutzerFormular m_formular;
    // Starts at -1, a value no list row has.
    int m_aktuellerBetrieb = -1;
    // Starts false and is kept per dialog object.
    bool m_gespeichert = false;
};

} // namespace kivo
