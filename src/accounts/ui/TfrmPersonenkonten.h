#pragma once
#include "accounts/Kontenlisten.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// The list of customers or suppliers with its search panel. TfrmKunden and
// TfrmLieferanten set which accounts it shows and how "Neu" works.
class TfrmPersonenkonten : public QWidget {
    Q_OBJECT
public:
    TfrmPersonenkonten(bool kunden, ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // Empties the search, selects the field "Bezeichnung" and loads without search.
    void zuruecksetzen();
    // Reloads with the search panel's state; konto: account to select afterwards (0 = keep).
    void aktualisieren(int konto, bool sucheAktiv);
    int gewaehltesKonto() const;
    // Edit functions (new, edit, delete) shown or hidden (the selection dialog hides them).
    void setzeBearbeitbar(bool an);

    QComboBox* cbFeld = nullptr;
    QComboBox* cbOption = nullptr;
    QLabel* laSuchbegriff = nullptr;
    QLineEdit* edWert1 = nullptr;
    QLabel* laBis = nullptr;
    QLineEdit* edWert2 = nullptr;
    QCheckBox* chkJaNein = nullptr;
    QCheckBox* chkNurVerwendete = nullptr;
    QPushButton* btnSucheStarten = nullptr;
    QPushButton* btnSucheAbbrechen = nullptr;
    QToolButton* btnSpalten = nullptr;
    QPushButton* btnNeu = nullptr;
    QPushButton* btnBearbeiten = nullptr;
    QPushButton* btnLoeschen = nullptr;
    QTableWidget* lvKonten = nullptr;

signals:
    void kontoDoppelklick(int konto);

protected:
    // Range of numbers listed (suppliers: by the kinds shown).
    virtual std::pair<int, int> bereich() const = 0;
    virtual void neu() = 0;
    virtual int bearbeitungsArt(int konto) const = 0;
    bool m_kunden;
    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;

    void bearbeiten();
    void loeschen();

private:
    void feldGewaehlt();
    void optionGewaehlt();
    KontenSuche m_letzteSuche;
    bool m_sucheAktiv = false;
    QList<PersonenkontoZeile> m_zeilen;
};

} // namespace kivo
