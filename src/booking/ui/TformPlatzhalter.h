#pragma once
#include <QDialog>

class QTreeWidget;

namespace kivo {

// The placeholders a booking text may hold; the chosen one is returned.
class TformPlatzhalter : public QDialog {
    Q_OBJECT
public:
    explicit TformPlatzhalter(QWidget* eltern = nullptr);
    // The chosen placeholder, empty on cancel.
    QString auswaehlen();
    QString gewaehlt() const;

    QTreeWidget* twPlatzhalter = nullptr;
};

} // namespace kivo
