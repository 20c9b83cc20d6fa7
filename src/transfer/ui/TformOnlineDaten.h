#pragma once
#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace kivo {
struct ProgrammStatus;
class Dialoge;

// "Onlinedaten": the file picker of the hosted installation. Fetches the
// import packages the firm left on its server, unpacks them into the
// company's import folder and lets the user choose one of its files.
class TformOnlineDaten : public QDialog {
    Q_OBJECT
public:
    TformOnlineDaten(const ProgrammStatus& status, Dialoge& dialoge, QWidget* parent = nullptr);
    // True with the chosen file's path; false with an empty name.
    bool Execute(QString& dateiname);
    // Fetch and list again ("Aktualisieren").
    void aktualisieren();

    QTreeWidget* lvDateien = nullptr;
    QPushButton* btnAktualisieren = nullptr;
    QPushButton* btnEntfernen = nullptr;
    QPushButton* btnOeffnen = nullptr;
    QPushButton* btnAbbrechen = nullptr;

private:
    void entfernen();
    void auswahlGeaendert();

    const ProgrammStatus& m_status;
    Dialoge& m_dialoge;
    bool m_okido = false;
};

} // namespace kivo
