#pragma once
#include "payments/OPBewegung.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kivo {

struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// One open-item movement: new, changed or shown.
class TformOP : public QDialog {
    Q_OBJECT
public:
    TformOP(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // New movement; kontoArt 1 customers, 0/2 suppliers, -1 from the account. True when written.
    bool Execute(int kontoArt, OPArt art, double skontoSatz, bool bankeinzug, Betrag betrag, const QString& rechnungsnummer, int konto);
    // Shows (nurLesen) or changes the movement id, or the first of a booking (id -1).
    bool OPBearbeiten(int id, int buchungsID, bool nurLesen);
    // Steps without the modal loop, for tests.
    bool neuVorbereiten(int kontoArt, OPArt art, double skontoSatz, bool bankeinzug, Betrag betrag, const QString& rechnungsnummer, int konto);
    bool bearbeitenVorbereiten(int id, int buchungsID, bool nurLesen);
    bool speichernClick();

    QLabel* laKonto = nullptr;
    QLabel* laKontoName = nullptr;
    QPushButton* btnKontoauswahl = nullptr;
    QComboBox* cbArt = nullptr;
    QCheckBox* chkBankeinzug = nullptr;
    QLineEdit* edBelegdatum = nullptr;
    QLineEdit* edRechnungsnummer = nullptr;
    QLineEdit* edBetrag = nullptr;
    QLineEdit* edValutaTage = nullptr;
    QLineEdit* edValutaDatum = nullptr;
    QLineEdit* edSkontoTage = nullptr;
    QLineEdit* edSkontoDatum = nullptr;
    QLineEdit* edSkontoSatz = nullptr;
    QLineEdit* edSkontoBetrag = nullptr;
    QLineEdit* edNettoTage = nullptr;
    QLineEdit* edNettoDatum = nullptr;
    QLabel* laZahlbetrag = nullptr;
    QPushButton* btnAnlegen = nullptr;
    QPushButton* btnAbbrechen = nullptr;

private:
    bool recht();
    void kontoSetzen(int konto);
    void termineNeu();
    void datumVerlassen(QLineEdit* feld);
    void skontoAusSatz();
    void satzAusSkonto();
    void zahlbetragNeu();
    tOPFormular formular() const;

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    tOPFormular m_f;
    int m_kontoArt = 0;
    bool m_rechnet = false;
};

} // namespace kivo
