#pragma once
#include "booking/ErfassungenSpeicher.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace kivo {

struct ProgrammStatus;
class Dialoge;
class TfrmErfassungsliste;
namespace storage { class TDataModule1; }

// Search over booked or deleted bookings.
class TfrmErfassungssuche : public QWidget {
    Q_OBJECT
public:
    TfrmErfassungssuche(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    void suchen();
    // The search for a receipt number from the first entry month to today.
    void belegnummerSuchen(const QString& belegnummer);

    QDateEdit* deVon = nullptr;
    QDateEdit* deBis = nullptr;
    QLineEdit* edTS = nullptr;
    QLineEdit* edBetragVon = nullptr;
    QLineEdit* edBetragBis = nullptr;
    QLineEdit* edKonto = nullptr;
    QLineEdit* edText = nullptr;
    QLineEdit* edBelegnummer = nullptr;
    QLineEdit* edRechnungsnummer = nullptr;
    QComboBox* cbTabelle = nullptr;
    QPushButton* btnSuchen = nullptr;
    QPushButton* btnDruckansicht = nullptr;
    TfrmErfassungsliste* liste = nullptr;

signals:
    void anzahlGeaendert(const QString& text);

private:
    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    QList<ErfassungsZeile> m_treffer;   // the last result, as printed
    bool m_geloeschte = false;
    Dialoge& m_dialoge;
};

} // namespace kivo
