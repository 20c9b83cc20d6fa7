/*
 * Builds a panel listing the general-ledger accounts of one range with a search bar, and fills it
 * from the archive database on request. The constructor wires the search and cancel buttons,
 * Return and Escape in the search field, and the properties button. Search and cancel both reload
 * the range held in merkKontenbereich, so the owner sets that field before the user searches.
 * SachkontenEintragen replaces the table rows and reports the count through anzahlGeaendert.
 * gewaehltesKonto reads the number back from column 0 of the current row, and both the
 * double-click signal and the properties dialog rely on it.
 */
#include "accounts/ui/TfrmSachkonten.h"
#include "reports/Listenberichte.h"
#include "reports/ui/Berichtsvorschau.h"
#include "accounts/Kontenlisten.h"
#include "accounts/Kontenbereiche.h"
#include "accounts/ui/TformSachkonto.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kivo {

TfrmSachkonten::TfrmSachkonten(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QWidget(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* l = new QVBoxLayout(this);
    auto* leiste = new QHBoxLayout;
    edSuche = new QLineEdit(this);
    edSuche->setPlaceholderText(QStringLiteral("Suchbegriff"));
    auto* starten = new QPushButton(QStringLiteral("Suche starten"), this);
    auto* abbrechen = new QPushButton(QStringLiteral("Suche abbrechen"), this);
    btnEigenschaften = new QPushButton(QStringLiteral("Eigenschaften"), this);
    auto* drucken = new QPushButton(QStringLiteral("Drucken"), this);
    drucken->setObjectName(QStringLiteral("btnDrucken"));
    // Each click builds a fresh report from the program state and the data module, not from the
    // rows shown, so a search filter does not narrow the printout.
    connect(drucken, &QPushButton::clicked, this, [this] { BerichtsvorschauZeigen(SachkontenBericht(m_status, m_dm), this); });
    for (QWidget* w : std::initializer_list<QWidget*>{edSuche, starten, abbrechen, btnEigenschaften, drucken})
        leiste->addWidget(w);
    leiste->addStretch();
    l->addLayout(leiste);
    laHinweis = new QLabel(QStringLiteral("Stimmen Sie bitte die Kontonummer mit Ihrem zuständigen Sachbearbeiter ab!"), this);
    laHinweis->setStyleSheet(QStringLiteral("color: #800000;"));
    laHinweis->hide();
    l->addWidget(laHinweis);
    lvSachkonten = new QTableWidget(0, 4, this);
    lvSachkonten->setHorizontalHeaderLabels({QStringLiteral("Konto"), QStringLiteral("Bezeichnung"), QStringLiteral("Steuer"),
                                             QStringLiteral("Steuerbereich")});
    lvSachkonten->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvSachkonten->setSelectionMode(QAbstractItemView::SingleSelection);
    lvSachkonten->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvSachkonten->verticalHeader()->hide();
    lvSachkonten->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    l->addWidget(lvSachkonten);
    // The range comes from merkKontenbereich at the moment of the click, not from when the button
    // was wired.
    connect(starten, &QPushButton::clicked, this, [this] { SachkontenEintragen(merkKontenbereich, edSuche->text()); });
    connect(edSuche, &QLineEdit::returnPressed, starten, &QPushButton::click);
    connect(abbrechen, &QPushButton::clicked, this, [this] {
        edSuche->clear();
        SachkontenEintragen(merkKontenbereich, QString());
    });
    // Qt::WidgetShortcut makes Escape act only while the search field has focus; Escape in the
    // table leaves the search as it is.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), edSuche, nullptr, nullptr, Qt::WidgetShortcut);
    connect(escape, &QShortcut::activated, abbrechen, &QPushButton::click);
    connect(btnEigenschaften, &QPushButton::clicked, this, &TfrmSachkonten::eigenschaften);
    connect(lvSachkonten, &QTableWidget::cellDoubleClicked, this, [this] { emit kontoDoppelklick(gewaehltesKonto()); });
}

void TfrmSachkonten::SachkontenEintragen(int bereichID, const QString& suchbegriff)
{
    // A range whose bounds come back as (0, 0) is treated as empty and the call returns before
    // loading. Range 0 skips this check and loads all accounts.
    if (bereichID != 0 && KontenbereichGrenzen(m_status, bereichID) == std::make_pair(0, 0))
        return;   // a range without rows keeps the list as it is
    const auto konten = SachkontenLaden(m_dm.Archiv(), m_status, bereichID, suchbegriff);
    // setRowCount grows or shrinks the table to the new count, and the loop then sets an item in
    // every cell, replacing the previous rows.
    lvSachkonten->setRowCount(int(konten.size()));
    for (int i = 0; i < konten.size(); ++i) {
        // gewaehltesKonto parses this text back with toInt, so column 0 must hold only the plain
        // number.
        auto* nummer = new QTableWidgetItem(QString::number(konten[i].Konto));
        nummer->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lvSachkonten->setItem(i, 0, nummer);
        lvSachkonten->setItem(i, 1, new QTableWidgetItem(konten[i].Bezeichnung));
        lvSachkonten->setItem(i, 2, new QTableWidgetItem(konten[i].Steuer));
        lvSachkonten->setItem(i, 3, new QTableWidgetItem(konten[i].Steuerbereich));
    }
    emit anzahlGeaendert(QStringLiteral("%1 Sachkonten").arg(konten.size()));
}

int TfrmSachkonten::gewaehltesKonto() const
{
    const int z = lvSachkonten->currentRow();
    // Returns 0 when no row is current or the cell has no item; toInt also gives 0 for text that
    // is not a number. eigenschaften treats 0 as "nothing selected".
    return z >= 0 && lvSachkonten->item(z, 0) ? lvSachkonten->item(z, 0)->text().toInt() : 0;
}

void TfrmSachkonten::eigenschaften()
{
    const int konto = gewaehltesKonto();
    if (konto == 0)
        return;
    // The dialog lives on the stack and runs modally through Execute, so this method returns only
    // after it is closed.
    TformSachkonto dialog(m_status, m_dm, m_dialoge, this);
    dialog.Execute(konto);
}

} // namespace kivo
