#pragma once
#include <QWidget>

class QComboBox;
class QPushButton;
class QTabWidget;
class QLabel;
class QTreeWidget;

namespace kivo {

struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// "Programm-/Kontenupdate": the change notes of each version with a filter by
// kind of change, and "Programmupdate starten".
class TfrmUpdateInfo : public QWidget {
    Q_OBJECT
public:
    TfrmUpdateInfo(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // Fills the lists; false (after the message) for read-only users.
    bool anzeigen();
    // The whole update check with its progress window; emits programmBeenden after an installation.
    void UpdateStarten();

    QComboBox* cbVersionsListe = nullptr;
    QComboBox* cbAenderungsArtenListe = nullptr;
    QPushButton* btnProgrammupdate = nullptr;
    QTreeWidget* grid = nullptr;
    QTabWidget* seiten = nullptr;
    // Page "Kontenupdate": the update log by catalogue date and kind.
    QComboBox* cbUpdateDatum = nullptr;
    QComboBox* cbKontenFilter = nullptr;
    QTreeWidget* lvKontenupdate = nullptr;
    QLabel* laKeineElemente = nullptr;
    QPushButton* btnKontenupdate = nullptr;
    void kontenupdateFuellen();

signals:
    void programmBeenden();

private:
    void gridFuellen();

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
};

} // namespace kivo
