#pragma once
#include <QDialog>

class QPlainTextEdit;

namespace kivo {

// The remark of the booking in the mask.
class TformBemerkung : public QDialog {
    Q_OBJECT
public:
    explicit TformBemerkung(QWidget* eltern = nullptr);
    // Shows the remark; true with the new text on "OK".
    bool BemerkungBearbeiten(QString& bemerkung);

    QPlainTextEdit* memBemerkung = nullptr;
};

} // namespace kivo
