#pragma once
#include <QDialog>

class QListWidget;
class QTreeView;

namespace kivo {

// Shows and hides the columns of the booking list.
class TformErfassungsSpalten : public QDialog {
    Q_OBJECT
public:
    // liste: the list's main level; standard: the columns shown by default.
    TformErfassungsSpalten(QTreeView* liste, const QList<int>& standard, QWidget* eltern = nullptr);
    void standardWiederherstellen();

    QListWidget* lwSpalten = nullptr;

private:
    void uebernehmen();
    QTreeView* m_liste;
    QList<int> m_standard;
};

} // namespace kivo
