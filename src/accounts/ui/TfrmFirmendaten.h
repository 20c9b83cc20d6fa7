/*
 * Declares the company master data widget. Its fields are exposed by column name in felder, and it
 * holds the program status, data module and dialog helper by reference, so those three must
 * outlive the widget.
 */
#pragma once
#include <QHash>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// The company's master data; view mode until "Bearbeiten".
class TfrmFirmendaten : public QWidget {
    Q_OBJECT
public:
    TfrmFirmendaten(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);
    void FirmendatenEintragen();
    void EingabeErlauben(bool erlauben);
    bool acSpeichernExecute();
    bool imBearbeitungsmodus() const { return m_bearbeiten; }

    // Keyed by database column name so callers can reach each line edit without a separate member
    // per field.
    QHash<QString, QLineEdit*> felder;   // by column name
    QComboBox* cbErfassungsMonat = nullptr;
    QSpinBox* edErfassungsJahr = nullptr;
    QComboBox* cbWirtschaftsbeginn = nullptr;
    QLineEdit* edKontenplan = nullptr;
    QPushButton* btnBearbeiten = nullptr;
    QPushButton* btnSpeichern = nullptr;

private:
    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    // Read back through imBearbeitungsmodus.
    bool m_bearbeiten = false;
};

} // namespace kivo
