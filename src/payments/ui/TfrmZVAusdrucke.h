#pragma once
#include "payments/Sammler.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kivo {

struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// "ZV-Übersicht": the collectors of the payment runs and the lines of the
// selected one, with the bank collector list to preview, print or mail and,
// in the hosted installation, the payment files to send again.
class TfrmZVAusdrucke : public QWidget {
    Q_OBJECT
public:
    TfrmZVAusdrucke(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // alle: every collector, else only those waiting for their booking.
    void UeberweisungenEintragen(bool alle = true);
    int gewaehlterSammler() const;

    QTreeWidget* twSammler = nullptr;
    QTreeWidget* twZeilen = nullptr;
    QLabel* laHinweis = nullptr;
    QPushButton* btnDrucken = nullptr;
    QPushButton* btnZuschicken = nullptr;
    QPushButton* btnDateienZuschicken = nullptr;

signals:
    void bankensammlerDrucken(int sammlerID);
    void bankensammlerZuschicken(int sammlerID);
    void dateienZuschicken(const QStringList& dateien);

private:
    void zeilenZeigen();
    void dateienZuschickenClick();

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    QList<SammlerZeile> m_sammler;
};

} // namespace kivo
