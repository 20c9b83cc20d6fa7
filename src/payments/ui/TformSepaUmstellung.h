#pragma once
#include "payments/SepaUmstellung.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace kivo {

struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// The assistant "SEPA-Umstellung": what the conversion does, the choice of
// the mandate reference, "starten"; then the protocol window.
class TformSepaUmstellung : public QDialog {
    Q_OBJECT
public:
    TformSepaUmstellung(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // The whole conversion with its protocol; true when it was made.
    bool Execute();
    // "starten" without the modal loop (tests): converts, then shows the protocol.
    bool startenClick();

    QComboBox* cbMandatsreferenz = nullptr;
    QLabel* laDatum = nullptr;
    QPushButton* btnStarten = nullptr;
    QPushButton* btnAbbrechen = nullptr;

private:
    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
};

// "SEPA-Umstellung Info" after the conversion (mitAbschluss: closing it makes
// the conversion count) or "SEPA-Umstellung (Protokoll)" later.
class TformSepaInfo : public QDialog {
    Q_OBJECT
public:
    TformSepaInfo(ProgrammStatus& status, storage::TDataModule1& dm, bool nachUmstellung, QWidget* eltern = nullptr);

    QTreeWidget* twFehlerhaft = nullptr;
    QTreeWidget* twUmgestellt = nullptr;
    QPushButton* btnDrucken = nullptr;
    QPushButton* btnSchliessen = nullptr;
};

// "SEPA Umstellung (Protokoll)" of the main menu.
void SepaProtokollZeigen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern);

} // namespace kivo
