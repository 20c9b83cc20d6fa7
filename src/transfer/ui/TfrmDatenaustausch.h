#pragma once
#include "transfer/Monatsabschluss.h"

#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QTreeWidget;
class QUrl;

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
    // The firm's booking batch of the selected month and the audit data of its fiscal year.
    bool acDatevExportExecute();
    bool acGobdExportExecute();
    // The journal chain of the selected month's fiscal year.
    void KettenstandAnzeigen();

    QAction* acMonatAbschliessen = nullptr;
    QAction* acDatenOnlineUebertragen = nullptr;
    QAction* acDatenKopieren = nullptr;
    QAction* acDatevExport = nullptr;
    QAction* acGobdExport = nullptr;
    QLabel* laUeberschrift = nullptr;
    QTreeWidget* lvAbschlussListe = nullptr;
    QLabel* laKette = nullptr;

    // The save dialog of "Daten kopieren" (tests answer it).
    std::function<QString(const QString& vorschlag)> speicherDialog;
    // The folder dialog of the exports (tests answer it); empty = cancelled.
    std::function<QString(const QString& titel)> ordnerDialog;
    // Hands a "mailto:" address to the mail program; false when none took it (tests answer it).
    std::function<bool(const QUrl& adresse)> mailProgramm;

private:
    const AbschlussEintrag* ausgewaehlt() const;
    int ausgewaehltesJahr() const;
    void benachrichtigen(const AbschlussEintrag& e);

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    AbschlussListe m_liste;
    int m_kettenjahr = 0;   // the fiscal year whose chain the label shows (0: to be computed)
};

} // namespace kivo
