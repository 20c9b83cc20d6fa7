#pragma once
#include <QDialog>

namespace kivo {

struct ProgrammStatus;
class Dialoge;
class TfrmAufteilungskontenAuswahl;
namespace storage { class TDataModule1; }

// The split accounts a booking area offers.
class TformAufteilungskontenAuswahl : public QDialog {
    Q_OBJECT
public:
    TformAufteilungskontenAuswahl(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // Shows the area's accounts; true when "OK" stored them.
    bool execute(int bereichID);
    bool vorbereiten(int bereichID);
    bool okClick();

    TfrmAufteilungskontenAuswahl* frmAuswahl = nullptr;

private:
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    ProgrammStatus& m_status;
    int m_bereichID = 0;
};

} // namespace kivo
