#pragma once
#include "payments/Sammler.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace kivo {

class Dialoge;
struct ProgrammStatus;
namespace storage { class TDataModule1; }

// Chooses the payment run whose total a bank booking books.
class TformZVVerbuchung : public QDialog {
    Q_OBJECT
public:
    TformZVVerbuchung(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // With mitBetrag only a collector of that (negated) total may be chosen.
    // True with the chosen collector's ID and total in betrag; false sets betrag to 0.
    bool Execute(bool mitBetrag, Betrag& betrag, int& sammlerID);
    // Steps without the modal loop, for tests.
    void vorbereiten(bool mitBetrag, Betrag betrag);
    bool verbuchenClick();
    void entfernenClick();
    const SammlerZeile* gewaehlt() const;

    QTreeWidget* twSammler = nullptr;
    QPushButton* btnVerbuchen = nullptr;
    QPushButton* btnEntfernen = nullptr;
    QPushButton* btnAbbrechen = nullptr;

private:
    void laden();

    const ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    QList<SammlerZeile> m_sammler;
    bool m_mitBetrag = false;
    Betrag m_betrag;
};

} // namespace kivo
