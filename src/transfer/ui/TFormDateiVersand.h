#pragma once
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// "Datei-Versand...": mails files the user produced (hosted installation)
// to the company, optionally as password-protected ZIP files, or notifies
// the firm's clerk of an uploaded month file.
class TFormDateiVersand : public QDialog {
    Q_OBJECT
public:
    TFormDateiVersand(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* parent = nullptr);

    // Sends up to three files; true when the user pressed "senden".
    bool Execute(const QString& titel, const QString& eMailAdresse, const QString& dateiName1, const QString& dateiName2,
                 const QString& dateiName3, const QString& versandart, bool schuetzenErlauben);
    bool ExecuteBenachrichtigung(const QString& versandart, const QString& eMailAdresse, int monat, int jahr);

    QLabel* laInfo1 = nullptr;
    QLabel* laPrompt1 = nullptr;
    QLabel* laPrompt2 = nullptr;
    QLabel* laInfo2 = nullptr;
    QLineEdit* edEMail = nullptr;
    QPushButton* btnTestMail = nullptr;
    QStackedWidget* cxPageControl1 = nullptr;
    QCheckBox* chkSchuetzen = nullptr;
    QLineEdit* edPasswort1 = nullptr;
    QLineEdit* edPasswort2 = nullptr;
    QLabel* laHinweisDateiPasswort = nullptr;
    QLabel* laBetreff = nullptr;
    QPlainTextEdit* memFesterText = nullptr;
    QPlainTextEdit* memZusatztext = nullptr;
    QPushButton* btnSenden = nullptr;
    QPushButton* btnAbbrechen = nullptr;

private:
    void senden();
    void testmail();
    void schutzUmschalten();
    void breiteAnpassen();

    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    QString m_versandart;
    QStringList m_dateien;
    QList<QWidget*> m_passwortFelder;
};

} // namespace kivo
