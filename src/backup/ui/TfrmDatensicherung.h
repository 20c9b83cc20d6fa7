#pragma once
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// Fills a list with the recent backups of the area: file name (the path in its tooltip) and date.
void SicherungenLaden(ProgrammStatus& status, storage::TDataModule1& dm, QTreeWidget* liste);

// The backup screen: folder, file-name mask and the name it gives now, the
// recent backups, copying a backup elsewhere.
class TfrmDatensicherung : public QWidget {
    Q_OBJECT
public:
    TfrmDatensicherung(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* parent = nullptr);

    void AnsichtAnpassen();
    bool sicherungErstellen();

    QLineEdit* edSpeicherort = nullptr;
    QPushButton* btnSpeicherort = nullptr;
    QComboBox* cbDateimaske = nullptr;
    QLabel* laDateiname = nullptr;
    QTreeWidget* cxGrid_Sicherungen = nullptr;
    QPushButton* btnSicherungErstellen = nullptr;
    QPushButton* btnKopierenNach = nullptr;
    QPushButton* btnOnlineUebertragen = nullptr;
    QPushButton* btnEinstellungen = nullptr;

signals:
    // "Einstellungen bearbeiten": the options on their backup page; the screen is adapted afterwards.
    void einstellungenAngefordert();

private:
    void kopierenNach();
    void onlineUebertragen();

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
};

} // namespace kivo
