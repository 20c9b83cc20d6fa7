#pragma once
#include "common/Betrag.h"
#include "import/Lernregeln.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace kivo {
class Dialoge;
struct ProgrammStatus;
namespace storage { class TDataModule1; }

// "Lerneinträge": the rules that pre-assign statement lines, with an
// editing panel; also opened to create one rule quickly from a pool line.
class TformLernEintraege : public QDialog {
    Q_OBJECT
public:
    TformLernEintraege(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // lernID -1 without text, amount or field: manage all rules; with a rule's
    // ID: manage with it selected; -1 with a text, amount or field: create one
    // rule quickly. True when a rule was added, changed or deleted.
    bool Execute(int lernID, const QString& suchtext = QString(), int suchfeld = 0, Betrag betrag = Betrag(), const QString& steuer = QString());

    // The text-key window lives with the booking screens above this one; the
    // program hands in how a new text key is created (its name, empty when cancelled).
    static std::function<QString(QWidget* eltern)> textschluesselAnlegen;

    void neu();
    // Leaving "Konto/TS:": the proposals for text and tax key.
    void kontoTsVerlassen();
    void speichern(bool alsNeu);
    void loeschen();

    QTreeWidget* lvRegeln = nullptr;
    QComboBox* cbSuchfeld1 = nullptr;
    QLineEdit* edSuchtext1 = nullptr;
    QLabel* lbLampe1 = nullptr;
    QComboBox* cbSuchfeld2 = nullptr;
    QLineEdit* edSuchtext2 = nullptr;
    QLabel* lbLampe2 = nullptr;
    QLineEdit* edKontoTs = nullptr;
    QCheckBox* chkEigenerText = nullptr;
    QLineEdit* edText = nullptr;
    QLineEdit* edSteuer = nullptr;
    QComboBox* cbBereich = nullptr;
    QCheckBox* chkOeffentlich = nullptr;
    QPushButton* btKontoauswahl = nullptr;
    QPushButton* btTsAnlegen = nullptr;
    QToolButton* btKontoAnlegen = nullptr;
    QPushButton* btNeu = nullptr;
    QPushButton* btAnfuegen = nullptr;
    QPushButton* btAendern = nullptr;
    QPushButton* btLoeschen = nullptr;
    QPushButton* btSchliessen = nullptr;

private:
    void listeLaden(int auswahl);
    void regelZeigen(const LernEintrag& r);
    void lampenAktualisieren();
    Betrag betragAus(const QString& text) const;

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    QList<LernEintrag> m_regeln;
    bool m_schnell = false;
    bool m_geaendert = false;
};

} // namespace kivo
