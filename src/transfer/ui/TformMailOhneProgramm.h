#pragma once
#include "transfer/MonatsdateiUebertragen.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kivo {

// When no mail program takes a "mailto:" address: says so and shows
// address, subject and text to copy into whatever the user mails with.
class TformMailOhneProgramm : public QDialog {
    Q_OBJECT
public:
    explicit TformMailOhneProgramm(const MailEntwurf& mail, QWidget* eltern = nullptr);

    QLabel* laHinweis = nullptr;
    QLineEdit* edAn = nullptr;
    QLineEdit* edBetreff = nullptr;
    QPlainTextEdit* memText = nullptr;
    QPushButton* btnKopieren = nullptr;
    QPushButton* btnSchliessen = nullptr;
};

} // namespace kivo
