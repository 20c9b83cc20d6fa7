#pragma once
#include "common/Datentypen.h"

#include <QDate>
#include <QWidget>

class QComboBox;
class QListWidget;
class QPushButton;
class QTabBar;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
class TfrmFastReportNavigator;
class Zeitraumauswahl;
namespace storage { class TDataModule1; }

// Area printouts: the ticked areas of a period, one tab each; selecting a
// tab prints that area into the preview.
class TframeBereichsDruck : public QWidget {
    Q_OBJECT
public:
    TframeBereichsDruck(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* parent = nullptr);

    void oeffnen();
    bool druckansicht();

    QWidget* pnEingabe = nullptr;
    Zeitraumauswahl* zeitraum = nullptr;
    QListWidget* lvBereichsDrucke = nullptr;
    QComboBox* cbSortierung = nullptr;
    QPushButton* btnDruckansicht = nullptr;
    QTabBar* tabs = nullptr;
    TfrmFastReportNavigator* navigator = nullptr;

private:
    void bereichDrucken(int tab);

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    QList<tBuchungsbereich> m_bereiche;      // as listed
    QList<tBuchungsbereich> m_gedruckt;      // one per tab
    QDate m_von, m_bis;
};

} // namespace kivo
