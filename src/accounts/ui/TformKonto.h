/*
 * Declares a modal dialog for editing one account. Its widgets are public pointers, so code
 * outside the class, such as tests, can fill and read them. Its data sits by value in a
 * tKontoFormular, m_formular, and the two getters read the account number and TSName straight from
 * it. NeuesKonto and KontoBearbeiten are the entry points, while neuVorbereiten or
 * bearbeitenVorbereiten followed by speichernClick run the same steps without the modal loop.
 */
#pragma once
#include "accounts/KontoFormular.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// The form for customers, suppliers and cost suppliers.
class TformKonto : public QDialog {
    Q_OBJECT
public:
    // Keeps status, dm and dialoge as references, so those three objects must outlive the dialog.
    TformKonto(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern = nullptr);

    // konto 0: the number is assigned on saving.
    bool NeuesKonto(int konto, int kontoArt, const QString& bezeichnung);
    bool KontoBearbeiten(int kontoArt, int konto);
    // Both getters read m_formular at the time of the call, so they report whatever it holds then
    // rather than a separate record of the last save.
    int gespeichertesKonto() const { return m_formular.Konto; }
    QString gespeicherterTextschluessel() const { return m_formular.TSName; }

    // The steps of the two commands without the modal loop, for tests.
    bool neuVorbereiten(int konto, int kontoArt, const QString& bezeichnung);
    bool bearbeitenVorbereiten(int kontoArt, int konto);
    // "Hinzufügen"/"OK": checks and saves; true when saved.
    bool speichernClick();
    // Adds a bank row as the bank dialog would return it.
    void bankzeileHinzufuegen(const tBankzeile& zeile);

    // Every widget pointer starts as null, so code that touches one must run only after the
    // widgets exist.
    QComboBox* cbPersonenart = nullptr;
    QLineEdit* edBezeichnung = nullptr;
    QLabel* imgNamenspruefung = nullptr;
    QLineEdit* edTitel = nullptr;
    QLineEdit* edNachname = nullptr;
    QLineEdit* edVorname = nullptr;
    QLineEdit* edBezeichnung2 = nullptr;
    QLineEdit* edBezeichnung3 = nullptr;
    QLineEdit* edStrasse = nullptr;
    QLineEdit* edPLZ = nullptr;
    QLineEdit* edOrt = nullptr;
    QLineEdit* edPostfach = nullptr;
    QLineEdit* edTelefon = nullptr;
    QLineEdit* edFax = nullptr;
    QLineEdit* edEMail = nullptr;
    QPlainTextEdit* edZusatztext = nullptr;
    QCheckBox* chkZusatztextPopup = nullptr;
    QCheckBox* chkOeffentlich = nullptr;
    QLabel* laKontonummer = nullptr;
    QPushButton* btnBezeichnungUebernehmen = nullptr;
    QPushButton* btnBezeichnungAendern = nullptr;
    QLineEdit* edKundennummer = nullptr;
    QLineEdit* edSkontoSatz = nullptr;
    QSpinBox* edSkontoTage = nullptr;
    QSpinBox* edNettoTage = nullptr;
    QCheckBox* chkMonatsende = nullptr;
    QCheckBox* chkBankeinzug = nullptr;
    QCheckBox* chkOPOS = nullptr;
    QComboBox* cbZVBank = nullptr;
    QLineEdit* edMandatsreferenz = nullptr;
    QLineEdit* edMandatsdatum = nullptr;
    QLabel* laMandatsreferenz = nullptr;
    QLabel* laMandatsdatum = nullptr;
    QTableWidget* lvBanken = nullptr;
    QLineEdit* edTSName = nullptr;
    QLabel* laTSName = nullptr;
    QListWidget* lbTextschluessel = nullptr;
    QLabel* laRot = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAbbrechen = nullptr;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void aufbauen();
    void maskeLeeren(bool nurLesen);
    void formularEintragen();
    void formularAuslesen();
    void namenspruefung();
    void personenartGeaendert();
    void bankeinzugGeaendert();
    void bankenZeigen();
    void bankBearbeiten(bool neu);
    // markieren takes fields by KontoFeld key, the same key type that m_feldWidgets maps to
    // widgets.
    void markieren(const QSet<KontoFeld>& felder);

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    // m_formular is the form's data held by value inside the dialog, and it is the source of
    // gespeichertesKonto and gespeicherterTextschluessel.
    tKontoFormular m_formular;
    QFormLayout* m_adresse = nullptr;
    QFormLayout* m_zv = nullptr;
    QHash<KontoFeld, QWidget*> m_feldWidgets;
    QString m_namensHinweis;
    bool m_gespeichert = false;
};

} // namespace kivo
