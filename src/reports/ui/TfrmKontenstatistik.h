#pragma once
#include "reports/Auswertungen.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
class TfrmFastReportNavigator;
class Statistikdiagramm;
namespace storage { class TDataModule1; }

// Account statistics: the bookings of a group of account ranges (or of one
// account) in a period with count, sums, a chart of the months and a print.
class TfrmKontenstatistik : public QWidget {
    Q_OBJECT
public:
    TfrmKontenstatistik(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* parent = nullptr);

    void oeffnen();
    bool anzeigen();
    bool druckansicht();
    // The statistics of one account as a modal window, preset to the period (from the entry list).
    static void KontenstatistikFenster(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, int konto, const QDate& von,
                                       const QDate& bis, QWidget* eltern);

    QWidget* pnEingabe = nullptr;
    QDateEdit* edVon = nullptr;
    QDateEdit* edBis = nullptr;
    QComboBox* cbKontenbereiche = nullptr;
    QComboBox* cbSortierung = nullptr;
    QPushButton* btnAnzeigen = nullptr;
    QPushButton* btnDruckansicht = nullptr;
    QTreeWidget* tvListe = nullptr;
    QLabel* laAnzahl = nullptr;
    QLabel* laEinnahmen = nullptr;
    QLabel* laAusgaben = nullptr;
    Statistikdiagramm* diagramm = nullptr;
    TfrmFastReportNavigator* navigator = nullptr;

private:
    QList<QPair<int, int>> gewaehlteBereiche(QString& titel);

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    int m_einzelkonto = 0;     // the account of the entry: the last group entry
    bool m_gelistet = false;
    QList<QPair<int, int>> m_bereiche;
};

} // namespace kivo
