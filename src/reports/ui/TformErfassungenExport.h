#pragma once
#include <QDialog>

class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// "Kassenerfassungen exportieren": period, a folder, three files with progress.
class TformErfassungenExport : public QDialog {
    Q_OBJECT
public:
    TformErfassungenExport(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* parent = nullptr);

    // Users of status 2 get the warning and no dialog.
    static void Execute(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern);
    // Exports into the folder (the folder choice is left to "Exportieren").
    bool DatenExportieren(const QString& ziel);

    QDateEdit* dtpVon = nullptr;
    QDateEdit* dtpBis = nullptr;
    QLabel* laSchrittzaehler = nullptr;
    QProgressBar* cxProgressBar1 = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnAbbrechen = nullptr;

private:
    void exportieren();

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
};

} // namespace kivo
