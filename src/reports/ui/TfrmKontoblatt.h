#pragma once
#include <QWidget>

class QComboBox;
class QPushButton;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
class TfrmFastReportNavigator;
class Zeitraumauswahl;
namespace storage { class TDataModule1; }

// The account sheet: period, account number or text key, "Druckansicht";
// the preview takes the place of the input panel until it is closed.
class TfrmKontoblatt : public QWidget {
    Q_OBJECT
public:
    TfrmKontoblatt(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* parent = nullptr);

    // Presets the working month and fills the month and text-key lists.
    void oeffnen();
    bool druckansicht();

    QWidget* pnEingabe = nullptr;
    Zeitraumauswahl* zeitraum = nullptr;
    QComboBox* cbKontoTS = nullptr;
    QPushButton* btnKontoauswahl = nullptr;
    QPushButton* btnDruckansicht = nullptr;
    TfrmFastReportNavigator* navigator = nullptr;

private:
    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
};

} // namespace kivo
