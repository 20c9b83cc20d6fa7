#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// "Monatsabschluss": the message, the company's e-mail address to confirm
// or correct, and "Monat jetzt abschließen?" with Ja / Nein.
class TformMonatsabschlussFrage : public QDialog {
    Q_OBJECT
public:
    TformMonatsabschlussFrage(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* parent = nullptr);
    // True when the closing is confirmed; a confirmed address becomes the company's.
    bool Execute(const QString& sMeldung);

    QLabel* cxLabel2 = nullptr;
    QLineEdit* edEMail = nullptr;
    QPushButton* btnJa = nullptr;
    QPushButton* btnNein = nullptr;

private:
    void ja();

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
};

} // namespace kivo
