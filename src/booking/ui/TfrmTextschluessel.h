#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kivo {

struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// The text keys of the company with filter and search.
class TfrmTextschluessel : public QWidget {
    Q_OBJECT
public:
    TfrmTextschluessel(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    void TextschluesselEintragen();
    void neu();
    void bearbeiten();
    void loeschen();
    QString gewaehlterName() const;

    QComboBox* cbFilter = nullptr;
    QCheckBox* chkNurVerwendete = nullptr;
    QLineEdit* edSuche = nullptr;
    QTreeWidget* twTextschluessel = nullptr;
    QPushButton* btnNeu = nullptr;
    QPushButton* btnBearbeiten = nullptr;
    QPushButton* btnLoeschen = nullptr;

signals:
    void anzahlGeaendert(const QString& text);
    // A key was created, changed or deleted: the mask's list follows.
    void geaendert();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
};

} // namespace kivo
