#pragma once
#include "booking/TextschluesselPflege.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kivo {

struct ProgrammStatus;
class Dialoge;
class TfrmAufteilungskontenAuswahl;
namespace storage { class TDataModule1; }

// Creates or edits a text key.
class TformTextschluessel : public QDialog {
    Q_OBJECT
public:
    TformTextschluessel(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // A new key, preset with what is given (empty or 0: nothing); true when created.
    bool NeuerTexschluessel(const QString& name, const QString& text, int konto);
    // Edits (or only shows) the key of that name; true when saved.
    bool TexschluesselBearbeiten(const QString& name, bool nurAnsehen);
    // Steps without the modal loop, for tests.
    bool neuVorbereiten(const QString& name, const QString& text, int konto);
    bool bearbeitenVorbereiten(const QString& name, bool nurAnsehen);
    bool okClick();
    QString gespeicherterName() const { return m_f.TSName; }

    QLineEdit* edName = nullptr;
    QCheckBox* chkOeffentlich = nullptr;
    QLineEdit* edKonto = nullptr;
    QPushButton* btnKonto = nullptr;
    QLabel* laKontoName = nullptr;
    QRadioButton* rbStammtext = nullptr;
    QRadioButton* rbIndivText = nullptr;
    QLineEdit* edText = nullptr;
    QPushButton* btnPlatzhalter = nullptr;
    QComboBox* cbSeite = nullptr;
    QComboBox* cbSteuer = nullptr;
    QLineEdit* edBetrag = nullptr;
    TfrmAufteilungskontenAuswahl* frmAufteilung = nullptr;
    QLabel* laFehler = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAbbrechen = nullptr;

private:
    void kontoGeaendert();
    void steuerFuellen(const QString& steuer);
    void platzhalterEinfuegen();
    void markieren(TSFeld feld);
    tTextschluesselFormular formular() const;

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    tTextschluesselFormular m_f;
};

} // namespace kivo
