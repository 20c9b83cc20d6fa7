#pragma once
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTreeWidget;

namespace kivo {

struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// An ordered choice of split accounts, for a text key or a booking area.
class TfrmAufteilungskontenAuswahl : public QWidget {
    Q_OBJECT
public:
    TfrmAufteilungskontenAuswahl(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, bool mitSchaltern,
                                 QWidget* eltern = nullptr);

    void kontenSetzen(const QList<int>& konten);
    QList<int> konten() const;
    // Adds an account at the end; refused with a message when listed already.
    bool hinzufuegen(int konto);
    void auswahlHinzufuegen();   // through the account selection
    void entfernen();
    void verschieben(int richtung);
    // The key's main account decides the box "first account as main account".
    void hauptkontoRegel(int konto);

    QTreeWidget* twKonten = nullptr;
    QCheckBox* chkArchivAnzeigen = nullptr;
    QCheckBox* chkErstesHauptkonto = nullptr;
    QPushButton* btnHinzufuegen = nullptr;
    QPushButton* btnEntfernen = nullptr;
    QPushButton* btnHoch = nullptr;
    QPushButton* btnRunter = nullptr;

private:
    void hervorheben();

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
};

} // namespace kivo
