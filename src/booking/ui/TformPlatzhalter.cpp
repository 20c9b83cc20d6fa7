/*
 * A dialog that lists the entries of PlatzhalterListe by name and description and returns the name
 * of the one the user picks. Confirming with "Einfügen" or double-clicking an entry accepts the
 * dialog. auswaehlen returns the current item's name, or an empty string on cancel.
 */
#include "booking/ui/TformPlatzhalter.h"

#include "booking/Platzhalter.h"

#include "common/ui/Knopfleiste.h"

#include <QDialogButtonBox>

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

TformPlatzhalter::TformPlatzhalter(QWidget* eltern) : QDialog(eltern)
{
    setWindowTitle(QStringLiteral("Platzhalter"));
    auto* l = new QVBoxLayout(this);
    twPlatzhalter = new QTreeWidget(this);
    twPlatzhalter->setRootIsDecorated(false);
    twPlatzhalter->setHeaderLabels({QStringLiteral("Platzhalter"), QStringLiteral("Beschreibung")});
    for (const auto& p : PlatzhalterListe())
        new QTreeWidgetItem(twPlatzhalter, {p.name, p.beschreibung});
    // Preselecting the first entry means "Einfügen" without a click returns it; with an empty list
    // topLevelItem gives null and nothing is selected.
    twPlatzhalter->setCurrentItem(twPlatzhalter->topLevelItem(0));
    twPlatzhalter->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // A double-click also makes the clicked item current, so accepting returns that item.
    connect(twPlatzhalter, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    l->addWidget(twPlatzhalter);
    l->addWidget(OkAbbrechenKnoepfe(this, QStringLiteral("Einfügen")));
    resize(420, 460);
}

QString TformPlatzhalter::gewaehlt() const
{
    // With no current item the result is empty, the same as a cancel.
    return twPlatzhalter->currentItem() ? twPlatzhalter->currentItem()->text(0) : QString();
}

QString TformPlatzhalter::auswaehlen()
{
    // Only the first column, the name, is returned; the description is for display only.
    return exec() == QDialog::Accepted ? gewaehlt() : QString();
}

} // namespace kivo
