#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;

namespace kivo {

// Small password prompt: caption and label from the caller.
class TformPasswort : public QDialog {
    Q_OBJECT
public:
    explicit TformPasswort(QWidget* eltern = nullptr);
    // OK flag; the text is emptied on "Abbrechen".
    bool Execute(const QString& titel, const QString& text, QString& passwort);

    QLabel* laText = nullptr;
    QLineEdit* edPasswort = nullptr;
};

} // namespace kivo
