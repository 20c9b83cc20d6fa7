#pragma once
#include <QMainWindow>

class QLabel;

namespace kivo {

struct ProgrammStatus;

// Main window of the program.
class TformHauptForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TformHauptForm(ProgrammStatus& status, QWidget* eltern = nullptr);

private:
    ProgrammStatus& m_status;
    QLabel* laVersion = nullptr;
};

} // namespace kivo
