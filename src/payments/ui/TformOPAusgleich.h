#pragma once
#include "booking/Buchung.h"

#include <QDialog>
#include <QPoint>

class QPushButton;

namespace kivo {

struct ProgrammStatus;
class Dialoge;
class TfrmOffenePosten;
namespace storage { class TDataModule1; }

// Settles open items with a cash or bank booking.
class TformOPAusgleich : public QDialog {
    Q_OBJECT
public:
    TformOPAusgleich(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // Shows the account's items against the signed amount; on "Ausgleichen"
    // the booking is rebuilt and its movements filled. False on cancel.
    bool Oeffnen(int konto, bool letztePosition, const QDate& belegdatum, Betrag betrag, tBuchung& buchung);
    // Steps without the modal loop, for tests.
    void vorbereiten(int konto, Betrag betrag);
    bool ausgleichenClick(tBuchung& buchung);
    // Asks for the invoice number of a customer's surplus; empty on cancel.
    std::function<QString(const QStringList& vorschlaege)> rechnungsnummerFragen;

    TfrmOffenePosten* frmPosten = nullptr;
    QPushButton* btnRestbetragIstSkonto = nullptr;
    QPushButton* btnSkontoeingabe = nullptr;
    QPushButton* btnTeilzahlung = nullptr;
    QPushButton* btnAusgleichen = nullptr;
    QPushButton* btnAbbrechen = nullptr;

private:
    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    int m_konto = 0;
    Betrag m_betrag;
    static QPoint s_position;
    static bool s_hatPosition;
};

} // namespace kivo
