#pragma once
#include "common/Datentypen.h"
#include "import/Importlauf.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace kivo {

// "Datenimport...": choose an interface and a file, see the analysis per
// bank connection or per area and month, and import into the pool.
class TformImportAuswahl : public QDialog {
    Q_OBJECT
public:
    TformImportAuswahl(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const tBuchungsbereich& bereich, int monat,
                       int jahr, QWidget* eltern = nullptr);
    // False when the area has no interface (the message was shown).
    bool bereit() const { return m_bereit; }
    bool importiert() const { return m_importiert; }

    // A chosen file: analysed at once.
    void dateiGesetzt(const QString& pfad);
    void schnittstelleGewaehlt(int zeile);
    void bankGewaehlt(int zeile);
    void importieren();

    QListWidget* lwSchnittstellen = nullptr;
    QLineEdit* edDatei = nullptr;
    QPushButton* btDatei = nullptr;
    QLabel* lbInfo = nullptr;
    QLabel* lbBild = nullptr;
    QComboBox* cbErfassungstext = nullptr;
    QComboBox* cbBankeinzug = nullptr;
    QCheckBox* chkBelegnummer = nullptr;
    QCheckBox* chkKontosuche = nullptr;
    QCheckBox* chkKontoname = nullptr;
    QListWidget* lwBanken = nullptr;
    QCheckBox* chkMerken = nullptr;
    QTreeWidget* twWerte = nullptr;
    QLabel* lbBereiche = nullptr;
    QListWidget* lwBereiche = nullptr;
    QPushButton* btUnzugeordnet = nullptr;
    QProgressBar* pbFortschritt = nullptr;
    QPushButton* btImport = nullptr;
    QPushButton* btAbbrechen = nullptr;

    Importlauf& lauf() { return *m_lauf; }

protected:
    void done(int ergebnis) override;

private:
    void dateiDialog();
    void ergebnisZeigen(bool ok);
    void werteZeigen(int bank);
    void bildSetzen(bool fehler);
    void unzugeordneteDrucken();
    QList<StagingGruppe> gewaehlteGruppen() const;
    void importSchalten();

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    tBuchungsbereich m_bereich;
    int m_monat, m_jahr;
    std::unique_ptr<Importlauf> m_lauf;
    QString m_verzeichnis;
    bool m_bereit = false;
    bool m_importiert = false;
};

// Shows the import window for the area and month; true when something was imported.
bool DatenImportieren(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const tBuchungsbereich& bereich, int monat,
                      int jahr, QWidget* eltern);

} // namespace kivo
