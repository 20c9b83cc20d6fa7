#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// The general-ledger accounts of a range, with a search term.
class TfrmSachkonten : public QWidget {
    Q_OBJECT
public:
    TfrmSachkonten(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // Loads the range (0 = all) with a search term; a range without rows keeps the list.
    void SachkontenEintragen(int bereichID, const QString& suchbegriff);
    int gewaehltesKonto() const;
    int merkKontenbereich = 0;

    QLineEdit* edSuche = nullptr;
    QTableWidget* lvSachkonten = nullptr;
    QPushButton* btnEigenschaften = nullptr;
    QLabel* laHinweis = nullptr;

signals:
    void kontoDoppelklick(int konto);
    void anzahlGeaendert(const QString& text);

private:
    void eigenschaften();
    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
};

} // namespace kivo
