#pragma once
#include <QDialog>

class QTreeWidget;

namespace kivo {
struct ProgrammStatus;
namespace storage { class TDataModule1; }

// "Online-Versand-Log": the company's dispatches of the last 365 days.
class TformOnlineVersandLog : public QDialog {
    Q_OBJECT
public:
    TformOnlineVersandLog(ProgrammStatus& status, storage::TDataModule1& dm, QWidget* parent = nullptr);
    QTreeWidget* cxGrid = nullptr;
};

} // namespace kivo
