#pragma once
#include <QDialog>

class QLabel;
class QTabWidget;

class QLineEdit;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
class TfrmKunden;
class TfrmLieferanten;
class TfrmSachkonten;
namespace storage { class TDataModule1; }

// Account selection: the account lists on tabs, one account taken over.
class TformKontoauswahl : public QDialog {
    Q_OBJECT
public:
    struct Reiter {
        bool sachkonten = false;
        bool lieferanten = false;
        bool kunden = false;
        bool kostenLieferanten = false;
        bool kostenkonten = false;
        bool bearbeiten = false;
    };

    TformKontoauswahl(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // True with the taken account; false and 0 when cancelled.
    bool KontoAuswahl(int& konto, const Reiter& reiter);
    // Tabs by the booking-area kind of the caller's column; false for other kinds.
    static bool ReiterFuerKonto(int bereichsart, Reiter& reiter);
    static bool ReiterFuerGegenkonto(int bereichsart, Reiter& reiter);

    // Steps of the dialog without its modal loop, for tests.
    void vorbereiten(const Reiter& reiter);
    bool uebernehmen();
    int gewaehltesKonto() const { return m_konto; }

    QTabWidget* tabs = nullptr;
    TfrmSachkonten* frmSachkonten = nullptr;
    TfrmLieferanten* frmLieferanten = nullptr;
    TfrmKunden* frmKunden = nullptr;
    TfrmLieferanten* frmKostenLieferanten = nullptr;
    TfrmSachkonten* frmKostenkonten = nullptr;

    // The search field of the tab shown: it gets the cursor, and Enter in it searches.
    QLineEdit* suchfeld() const;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void reiterGewaehlt(int index);
    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    int m_konto = 0;
};

} // namespace kivo
