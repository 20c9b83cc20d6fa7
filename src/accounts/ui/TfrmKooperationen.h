#pragma once
#include <QWidget>

#include <functional>

class QListWidget;
class QPushButton;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// Central settlement: the regulators on the left, the suppliers each settles for on the right.
class TfrmKooperationen : public QWidget {
    Q_OBJECT
public:
    TfrmKooperationen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // Refills the regulators, keeping the selected one (or selecting waehlen).
    void KooperationenEintragen(int waehlen = 0);
    void KooperationsPartnerEintragen();

    // Picks a supplier; 0 when cancelled. Opens the account selection unless a test replaces it.
    std::function<int()> lieferantWaehlen;

    QListWidget* lstZentralregulierer = nullptr;
    QListWidget* lstPartner = nullptr;
    QPushButton* btnNeu = nullptr;
    QPushButton* btnEntfernen = nullptr;
    QPushButton* btnKontoHinzufuegen = nullptr;
    QPushButton* btnKontoEntfernen = nullptr;

private:
    int gewaehlt(QListWidget* liste) const;
    void knoepfeSetzen();
    void neu();
    void entfernen();
    void kontoHinzufuegen();
    void kontoEntfernen();

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
};

} // namespace kivo
