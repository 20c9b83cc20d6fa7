#pragma once
#include <QWidget>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// The restore screen: kind (this company or the whole area), the backup
// (from the recent list or chosen), its date and size, "Rücksicherung starten".
class TfrmDatenruecksicherung : public QWidget {
    Q_OBJECT
public:
    TfrmDatenruecksicherung(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* parent = nullptr);

    void AnsichtAnpassen(bool zuruecksetzen);
    void DateiInfoAktualisieren();
    bool starten();

    QRadioButton* rbRuecksicherungBetrieb = nullptr;
    QRadioButton* rbRuecksicherungBetriebsbereich = nullptr;
    QLabel* laLetzteSicherungen = nullptr;
    QTreeWidget* cxGrid_Sicherungen = nullptr;
    QLabel* laDateiname = nullptr;
    QLineEdit* edDateiname = nullptr;
    QPushButton* btnDateiauswahl = nullptr;
    QLabel* laDateiVom = nullptr;
    QLabel* laSicherungVom = nullptr;
    QLabel* laDateigroesse = nullptr;
    QLabel* laSicherungsGroesse = nullptr;
    QPushButton* btnRuecksicherungStarten = nullptr;

signals:
    // The data are back; the program must end.
    void zurueckgeladen();

private:
    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    QButtonGroup* m_arten = nullptr;
};

} // namespace kivo
