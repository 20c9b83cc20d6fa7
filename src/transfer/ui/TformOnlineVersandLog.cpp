/*
 * Read-only window showing the send log. The constructor loads the entries from VersandLogLaden
 * once and adds one row per entry, with its ID kept in UserRole data. It then sizes the columns to
 * their contents and offers only a close button. The list is not reloaded while the window is
 * open.
 */
#include "transfer/ui/TformOnlineVersandLog.h"
#include "transfer/Versandprotokoll.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

TformOnlineVersandLog::TformOnlineVersandLog(ProgrammStatus& status, storage::TDataModule1& dm, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Online-Versand-Log"));
    resize(720, 420);
    auto* v = new QVBoxLayout(this);
    cxGrid = new QTreeWidget(this);
    cxGrid->setRootIsDecorated(false);
    cxGrid->setHeaderLabels({QStringLiteral("Versandart"), QStringLiteral("Datum"), QStringLiteral("Username"), QStringLiteral("Empfänger"),
                             QStringLiteral("Status")});
    // Rows appear in the order VersandLogLaden returns them; the date uses day.month.year
    // hour:minute:second.
    for (const VersandEintrag& e : VersandLogLaden(status, dm)) {
        auto* z = new QTreeWidgetItem(cxGrid, {e.Versandart, e.Datum.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), e.Username, e.EMailAdresse,
                                               e.Status});
        z->setData(0, Qt::UserRole, e.ID);
    }
    // Done after filling, so each column fits its longest loaded value.
    cxGrid->header()->resizeSections(QHeaderView::ResizeToContents);
    v->addWidget(cxGrid);
    auto* unten = new QHBoxLayout;
    unten->addStretch();
    auto* schliessen = new QPushButton(QStringLiteral("Schließen"), this);
    schliessen->setDefault(true);
    unten->addWidget(schliessen);
    v->addLayout(unten);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace kivo
