#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace kivo {
class Dialoge;
namespace storage { class Datenbank; }

// One bank connection: IBAN, BIC, bank code, account number and a different holder.
class TformBankverbindung : public QDialog {
    Q_OBJECT
public:
    TformBankverbindung(storage::Datenbank& stamm, Dialoge& dialoge, QWidget* eltern = nullptr);

    struct Werte {
        QString IBAN;
        QString BIC;
        QString Kontonummer;
        QString Bankleitzahl;
        QString Kontoinhaber;
    };
    // True when confirmed; then the values are set (IBAN without blanks, capitals).
    bool NeueBankverbindung(Werte& werte, bool freiesFormat, bool inhaberZeigen);
    bool BankverbindungBearbeiten(Werte& werte, bool freiesFormat, bool inhaberZeigen);

    // The steps of the window without its modal loop, for tests.
    void vorbereiten(const Werte& werte, bool freiesFormat, bool inhaberZeigen);
    bool uebernehmen(Werte& werte);

    QLineEdit* edIBAN = nullptr;
    QLineEdit* edBIC = nullptr;
    QLineEdit* edBankleitzahl = nullptr;
    QLineEdit* edKontonummer = nullptr;
    QCheckBox* chkKontoinhaber = nullptr;
    QLineEdit* edKontoinhaber = nullptr;
    QLabel* laBlzWarnung = nullptr;
    QLabel* laIbanHinweis = nullptr;
    QTableWidget* lvBanken = nullptr;
    bool automatischeIBAN = false;

private:
    void bankleitzahlNachschlagen();
    void kontoGeaendert();
    void ibanHinweis();
    bool ausfuehren(Werte& werte, bool freiesFormat, bool inhaberZeigen);

    storage::Datenbank& m_stamm;
    Dialoge& m_dialoge;
    Werte m_ergebnis;
    bool m_bankenGeladen = false;
    bool m_intern = false;
};

} // namespace kivo
