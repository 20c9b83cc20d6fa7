#pragma once
#include "common/Betrag.h"
#include "import/Lernregeln.h"

#include <QDate>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace kivo {
class Dialoge;
struct ProgrammStatus;
namespace storage { class TDataModule1; }

// "Buchungsinfo" beside the import pool: the selected statement line, the
// learning entries that match it or an assignment by hand, and a new rule
// from a piece of the line's text.
class TframeBuchungsinfo : public QWidget {
    Q_OBJECT
public:
    TframeBuchungsinfo(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // The pool line (its ID; -1 empties the panel) of an area of that kind.
    void zeileZeigen(int poolID, const QDate& belegdatum, int bereichsart);
    void speichern();
    // A piece of a field's text as the condition of a new rule (field codes as the rules'); "" clears it.
    void lerneintragVorschlagen(int suchfeld, const QString& text);
    void lerneintragErstellen();

    QLineEdit* edDatum = nullptr;
    QLineEdit* edEmpfaenger = nullptr;
    QLineEdit* edKontonummer = nullptr;
    QLineEdit* edBuchungstext = nullptr;
    QLineEdit* edBetrag = nullptr;
    QPlainTextEdit* edVerwendung = nullptr;
    QRadioButton* rbLerneintraege = nullptr;
    QRadioButton* rbManuell = nullptr;
    QTreeWidget* lvLerneintraege = nullptr;
    QPushButton* btRegelBearbeiten = nullptr;
    QPushButton* btRegelLoeschen = nullptr;
    QLineEdit* edKontoTs = nullptr;
    QComboBox* cbErfassungstext = nullptr;
    QLineEdit* edSteuer = nullptr;
    QPushButton* btSpeichern = nullptr;
    QPushButton* btNeuerLerneintrag = nullptr;
    QPushButton* btZurueck = nullptr;
    QPushButton* btVor = nullptr;

signals:
    // The pool changed: reload it, with the rules applied again or not.
    void poolGeaendert(bool zuordnen);
    void vorigeZeile();
    void naechsteZeile();

private:
    void seiteSchalten();
    void texteNeu();
    void regelBearbeiten();
    void regelLoeschen();

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    int m_poolID = -1;
    LernPoolZeile m_zeile;
    QList<LernEintrag> m_treffer;
    int m_vorschlagFeld = 0;
    QString m_vorschlagText;
};

} // namespace kivo
