/*
 * Lets the user pick an import file after fetching new data from the server. Execute refreshes the
 * list, shows the dialog and returns the chosen row's path, which each row keeps in its UserRole
 * data rather than in its displayed name. m_okido records whether Öffnen closed the dialog,
 * because exec's return value is not checked. Öffnen and Entfernen are enabled only while a row is
 * current.
 */
#include "transfer/ui/TformOnlineDaten.h"
#include "common/Dialoge.h"
#include "transfer/OnlineDaten.h"
#include "common/ui/Fortschrittsfenster.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

TformOnlineDaten::TformOnlineDaten(const ProgrammStatus& status, Dialoge& dialoge, QWidget* parent)
    : QDialog(parent), m_status(status), m_dialoge(dialoge)
{
    setWindowTitle(QStringLiteral("Onlinedaten"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Importdateien:"), this));
    lvDateien = new QTreeWidget(this);
    lvDateien->setRootIsDecorated(false);
    lvDateien->setHeaderLabels({QStringLiteral("Dateiname"), QStringLiteral("Dateidatum"), QStringLiteral("Größe")});
    lvDateien->setColumnWidth(0, 280);
    lvDateien->setColumnWidth(1, 120);
    lvDateien->setColumnWidth(2, 100);
    v->addWidget(lvDateien, 1);
    auto* unten = new QHBoxLayout;
    btnAktualisieren = new QPushButton(QStringLiteral("Aktualisieren"), this);
    btnEntfernen = new QPushButton(QStringLiteral("Entfernen"), this);
    btnOeffnen = new QPushButton(QStringLiteral("Öffnen"), this);
    btnOeffnen->setDefault(true);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    unten->addWidget(btnAktualisieren);
    unten->addWidget(btnEntfernen);
    unten->addStretch();
    unten->addWidget(btnOeffnen);
    unten->addWidget(btnAbbrechen);
    v->addLayout(unten);
    connect(btnAktualisieren, &QPushButton::clicked, this, &TformOnlineDaten::aktualisieren);
    connect(btnEntfernen, &QPushButton::clicked, this, &TformOnlineDaten::entfernen);
    // Öffnen and Abbrechen set m_okido before closing; Esc or the window's close button call
    // reject directly and leave the false that Execute set.
    connect(btnOeffnen, &QPushButton::clicked, this, [this] {
        m_okido = true;
        accept();
    });
    connect(btnAbbrechen, &QPushButton::clicked, this, [this] {
        m_okido = false;
        reject();
    });
    connect(lvDateien, &QTreeWidget::currentItemChanged, this, &TformOnlineDaten::auswahlGeaendert);
    // A double-click acts like pressing Öffnen.
    connect(lvDateien, &QTreeWidget::itemDoubleClicked, btnOeffnen, &QPushButton::click);
}

void TformOnlineDaten::aktualisieren()
{
    // The list is cleared first and then refilled from the import folder even if the fetch brought
    // nothing new.
    lvDateien->clear();
    {
        // The inner block ends the progress window before the list is filled.
        Fortschrittsfenster fenster(this, QStringLiteral("Importdateien werden abgeholt"), 1);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The callback sets the range again on each report, so the total may change during the
        // fetch; for example, stand 3 with gesamt 10 shows step 3 of 0..10.
        OnlineDatenHolen(m_status, m_dialoge, [&](int stand, int gesamt) {
            fenster.setzeBereich(0, gesamt);
            fenster.schritt(QString(), QString(), stand);
        });
        QApplication::restoreOverrideCursor();
    }
    for (const ImportDateiEintrag& e : ImportVerzeichnisLaden(m_status)) {
        // The full path goes into UserRole data so that Execute and entfernen can work on it; date
        // and size are right-aligned.
        auto* z = new QTreeWidgetItem(lvDateien, {e.name, e.datum.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), GroesseInKB(e.groesse)});
        z->setData(0, Qt::UserRole, e.pfad);
        z->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        z->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Updates the buttons for whichever row is current after refilling.
    auswahlGeaendert();
}

void TformOnlineDaten::auswahlGeaendert()
{
    const bool gewaehlt = lvDateien->currentItem() != nullptr;
    btnOeffnen->setEnabled(gewaehlt);
    btnEntfernen->setEnabled(gewaehlt);
}

// Counts as successful only when the file no longer exists, not on remove's return value. Only
// then is the item deleted, which also takes it out of the tree.
void TformOnlineDaten::entfernen()
{
    QTreeWidgetItem* z = lvDateien->currentItem();
    if (!z)
        return;
    const QString pfad = z->data(0, Qt::UserRole).toString();
    QFile::remove(pfad);
    if (QFile::exists(pfad)) {
        m_dialoge.fehler(QStringLiteral("Fehler beim Löschen der Datei!"));
        return;
    }
    delete z;
    auswahlGeaendert();
}

bool TformOnlineDaten::Execute(QString& dateiname)
{
    aktualisieren();
    btnAbbrechen->setFocus();
    m_okido = false;
    exec();
    // Any close other than Öffnen gives false and an empty name.
    if (!m_okido) {
        dateiname.clear();
        return false;
    }
    // If no row is current, an error is shown, dateiname stays as passed in, and true is still
    // returned.
    if (QTreeWidgetItem* z = lvDateien->currentItem())
        dateiname = z->data(0, Qt::UserRole).toString();
    else
        m_dialoge.fehler(QStringLiteral("Sie haben keine Datei ausgewählt!"));
    return true;
}

} // namespace kivo
