#pragma once
#include "accounts/Buchungsbereiche.h"

#include <QWidget>

class QPushButton;
class QTableWidget;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// The booking areas of the master data: new cash book or bank, edit, delete, standard paying bank.
class TfrmGeldkonten : public QWidget {
    Q_OBJECT
public:
    TfrmGeldkonten(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);
    void GeldkontenEintragen();

    QTableWidget* lvBereiche = nullptr;
    QPushButton* btnNeueKasse = nullptr;
    QPushButton* btnNeueBank = nullptr;
    QPushButton* btnBearbeiten = nullptr;
    QPushButton* btnLoeschen = nullptr;
    QPushButton* btnStandardzahlbank = nullptr;
    QPushButton* btnAufteilungskonten = nullptr;

signals:
    // Areas changed: the navigation reloads.
    void bereicheGeaendert();
    // The split accounts of the selected area are to be chosen.
    void aufteilungskontenAngefordert(int bereichID);

private:
    const GeldkontoZeile* gewaehlt() const;
    void auswahlGeaendert();
    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    QList<GeldkontoZeile> m_zeilen;
};

} // namespace kivo
