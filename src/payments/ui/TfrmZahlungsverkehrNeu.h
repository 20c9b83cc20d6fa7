#pragma once
#include "payments/ZahllaufAusfuehren.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kivo {

struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// The payment run: bank list with balances, the dates of the proposal, the
// items to check with editable discount and payment amounts, the movements
// of the selected item, the totals and "Zahlung starten".
class TfrmZahlungsverkehrNeu : public QWidget {
    Q_OBJECT
public:
    enum Spalte { Konto, Bezeichnung, RgNr, Belegnr, BelDatum, Faelligkeit, RgBetrag, SkontoBis, SkontoProzent, Skonto, Offen, Summe, Anzahl };

    TfrmZahlungsverkehrNeu(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // Fills the frame for a run: banks, dates from the options, evaluation and proposal.
    void OffenePostenEintragen(ZVLaufArt art);
    // The bank list again (after a bank's connection was edited), the list as it is.
    void bankenNeuLaden();
    // Evaluates again, keeping what the user edited.
    void auswerten();
    // "markieren": the proposal again over the unedited items.
    void ZahlungenVorschlagen();
    // "Zahlung starten"; true when a run was recorded.
    bool ZahlungStarten();
    void DruckansichtZeigen();

    const QList<ZVEintrag>& eintraege() const { return m_liste; }
    // Sets a cell as the user would type it (tests and keyboard entry); false after the message.
    bool zelleSetzen(int zeile, int spalte, const QString& text);
    void markieren(int zeile, bool an);

    QLabel* laUeberschrift = nullptr;
    QTreeWidget* twBanken = nullptr;
    QDateEdit* deFaelligBis = nullptr;
    QDateEdit* deSkontoBis = nullptr;
    QDateEdit* deAusfuehren = nullptr;
    QCheckBox* chkNurBank = nullptr;
    QComboBox* cbSortierung = nullptr;
    QCheckBox* chkSammelbuchung = nullptr;
    QPushButton* btnMarkieren = nullptr;
    QPushButton* btnZahlungStarten = nullptr;
    QPushButton* btnDruckansicht = nullptr;
    QTreeWidget* twPosten = nullptr;
    QTreeWidget* twBewegungen = nullptr;
    QLabel* laMarkiert = nullptr;
    QLabel* laGesamt = nullptr;
    QLabel* laBetrag = nullptr;

    // What the main window opens for the check and the run.
    ZVAblauf ablauf;

signals:
    void kontoBearbeiten(int kontoArt, int konto);
    void zahlbankBearbeiten(int bereichID);
    void sepaUmstellungStarten();
    void geaendert();
    void statusText(const QString& text);

private:
    void bankenEintragen();
    const ZVBank* gewaehlteBank() const;
    void listeZeigen();
    void summenZeigen();
    void bewegungenZeigen();
    void zeileGeaendert(QTreeWidgetItem* item, int spalte);
    void zeileFuellen(QTreeWidgetItem* item, const ZVEintrag& e);

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    ZVLaufArt m_art = ZVLaufArt::Lieferanten;
    QList<ZVBank> m_banken;
    QList<ZVEintrag> m_liste;
    int m_sortierung = 1;
    bool m_fuellen = false;
};

} // namespace kivo
