#pragma once
#include <QDialog>

class QLabel;
class QListWidget;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// Read-only information on a general-ledger account.
class TformSachkonto : public QDialog {
    Q_OBJECT
public:
    TformSachkonto(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);
    // Fills the dialog; false (after the message) when the account does not exist.
    bool vorbereiten(int konto);
    void Execute(int konto);

    QLabel* laKonto = nullptr;
    QLabel* laBezeichnung = nullptr;
    QLabel* laSteuer = nullptr;
    QListWidget* lbTextschluessel = nullptr;

private:
    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
};

} // namespace kivo
