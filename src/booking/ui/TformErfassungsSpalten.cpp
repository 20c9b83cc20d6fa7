/*
 * A dialog that shows one checkable entry per column of a tree view's model and hides or shows
 * those columns at once. The position of an entry in the list is the column index, and every
 * method relies on that. "Standard wiederherstellen" checks exactly the columns in m_standard and
 * then applies the result.
 */
#include "booking/ui/TformErfassungsSpalten.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kivo {

TformErfassungsSpalten::TformErfassungsSpalten(QTreeView* liste, const QList<int>& standard, QWidget* eltern)
    : QDialog(eltern), m_liste(liste), m_standard(standard)
{
    setWindowTitle(QStringLiteral("Spalten"));
    auto* l = new QVBoxLayout(this);
    lwSpalten = new QListWidget(this);
    // The entries are built once in the constructor, so columns added to the model later get no
    // entry.
    for (int s = 0; s < liste->model()->columnCount(); ++s) {
        auto* item = new QListWidgetItem(liste->model()->headerData(s, Qt::Horizontal).toString(), lwSpalten);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The check state starts from what the view currently hides, not from the default list.
        item->setCheckState(liste->isColumnHidden(s) ? Qt::Unchecked : Qt::Checked);
    }
    // Every check change applies to the view right away; there is no separate apply step.
    connect(lwSpalten, &QListWidget::itemChanged, this, &TformErfassungsSpalten::uebernehmen);
    l->addWidget(lwSpalten);
    auto* k = new QHBoxLayout;
    auto* standardKnopf = new QPushButton(QStringLiteral("Standard wiederherstellen"), this);
    auto* schliessen = new QPushButton(QStringLiteral("schließen"), this);
    k->addWidget(standardKnopf);
    k->addStretch();
    k->addWidget(schliessen);
    l->addLayout(k);
    connect(standardKnopf, &QPushButton::clicked, this, &TformErfassungsSpalten::standardWiederherstellen);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
    resize(300, 520);
}

void TformErfassungsSpalten::uebernehmen()
{
    for (int s = 0; s < lwSpalten->count(); ++s)
        m_liste->setColumnHidden(s, lwSpalten->item(s)->checkState() != Qt::Checked);
}

void TformErfassungsSpalten::standardWiederherstellen()
{
    // Without the blocker, each setCheckState would start a full uebernehmen pass; with it, the
    // view is updated once by the call below.
    const QSignalBlocker sperre(lwSpalten);
    for (int s = 0; s < lwSpalten->count(); ++s)
        lwSpalten->item(s)->setCheckState(m_standard.contains(s) ? Qt::Checked : Qt::Unchecked);
    uebernehmen();
}

} // namespace kivo
