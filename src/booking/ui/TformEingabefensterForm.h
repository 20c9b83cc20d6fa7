#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;

namespace kivo {

// Asks for the text of a manual placeholder "%%".
class TformEingabefensterForm : public QDialog {
    Q_OBJECT
public:
    explicit TformEingabefensterForm(QWidget* eltern = nullptr);
    // The typed text; empty on cancel.
    QString eingabe(const QString& bisherigerText);

    QLabel* laText = nullptr;
    QLineEdit* edEingabe = nullptr;
};

} // namespace kivo
