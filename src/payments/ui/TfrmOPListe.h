#pragma once
#include <QWidget>

class QPushButton;

namespace kivo {

struct ProgrammStatus;
class Dialoge;
class TfrmOffenePosten;
namespace storage { class TDataModule1; }

// "OP-Liste (Kunden)" / "OP-Liste (Lieferanten)": the open items of all
// customers or suppliers with the commands on movements.
class TfrmOPListe : public QWidget {
    Q_OBJECT
public:
    TfrmOPListe(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // mehrfach: opened with Shift, several items may be deleted at once.
    void oeffnen(bool kunden, bool mehrfach);
    void neuerPosten(bool zumKonto, bool zurRechnung);
    void bearbeiten();
    void ausgleichen();
    void loeschen();
    void mehrfachLoeschen();
    // The access code for deleting several items; empty on cancel.
    std::function<QString()> codeAbfragen;

    TfrmOffenePosten* frmPosten = nullptr;
    QPushButton* btnNeu = nullptr;
    QPushButton* btnZumKonto = nullptr;
    QPushButton* btnZurRechnung = nullptr;
    QPushButton* btnBearbeiten = nullptr;
    QPushButton* btnAusgleichen = nullptr;
    QPushButton* btnLoeschen = nullptr;
    QPushButton* btnMehrfachLoeschen = nullptr;

signals:
    // Items changed: the due counts of the main window follow.
    void geaendert();

private:
    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    bool m_kunden = false;
    bool m_codeGeprueft = false;
};

} // namespace kivo
