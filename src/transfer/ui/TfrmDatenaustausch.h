#pragma once
#include "transfer/Monatsabschluss.h"

#include <QWidget>

#include <functional>

class QAction;
class QTreeWidget;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// "Monatsabschluss": the closed months, closing the next one, sending the
// selected month's file to the firm or copying it elsewhere.
class TfrmDatenaustausch : public QWidget {
    Q_OBJECT
public:
    TfrmDatenaustausch(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* parent = nullptr);

    void AbschluesseEintragen();
    void acMonatAbschliessenExecute();
    void acDatenOnlineUebertragenExecute();
    void acDatenKopierenExecute();
    bool Datenexportieren();

    QAction* acMonatAbschliessen = nullptr;
    QAction* acDatenOnlineUebertragen = nullptr;
    QAction* acDatenKopieren = nullptr;
    QTreeWidget* lvAbschlussListe = nullptr;

    // The save dialog of "Daten kopieren" (tests answer it).
    std::function<QString(const QString& vorschlag)> speicherDialog;

private:
    const AbschlussEintrag* ausgewaehlt() const;
    void benachrichtigen(const AbschlussEintrag& e);

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    AbschlussListe m_liste;
};

} // namespace kivo
