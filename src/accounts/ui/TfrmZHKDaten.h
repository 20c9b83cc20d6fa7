/*
 * Declares the panel that shows the company's contact persons, branch and DATEV numbers, locked
 * for reading until EingabeErlauben(true) unlocks it for editing.
 */
#pragma once
#include <QList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// The advisory firm's contacts of the company and its branch.
class TfrmZHKDaten : public QWidget {
    Q_OBJECT
public:
    TfrmZHKDaten(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);
    void ZHKDatenEintragen();
    void EingabeErlauben(bool erlauben);
    bool acSpeichernExecute();
    // True from EingabeErlauben(true) until loading or a successful save locks the form again.
    bool imBearbeitungsmodus() const { return m_bearbeiten; }

    QComboBox* cbNiederlassung = nullptr;
    // Filled in the constructor; each index matches the tFirma member at the same index in the
    // .cpp's field table.
    QList<QLineEdit*> felder;   // adviser, extension, mail; clerk ...; payroll clerk ...
    QLineEdit* edDatevBerater = nullptr;
    QLineEdit* edDatevMandant = nullptr;
    QPushButton* btnBearbeiten = nullptr;
    QPushButton* btnSpeichern = nullptr;

signals:
    void gespeichert();

private:
    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    bool m_bearbeiten = false;
};

} // namespace kivo
