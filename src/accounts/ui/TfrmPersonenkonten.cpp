/*
 * Shared base for the customer and supplier lists. It builds a toolbar, a search row and a table
 * whose columns come from PersonenkontenSpalten. Subclasses supply the account range, creation of
 * a new account and the edit kind. aktualisieren is the single reload path: it builds a
 * KontenSuche from the search widgets, loads the rows for the range into m_zeilen, fills the table
 * and restores the selection. m_sucheAktiv remembers whether the last reload was filtered, so
 * edits, deletes and the checkbox keep that filter.
 */
#include "accounts/ui/TfrmPersonenkonten.h"
#include "common/Kontenarten.h"
#include "reports/Listenberichte.h"
#include "reports/ui/Berichtsvorschau.h"
#include <QMenu>
#include "accounts/ui/TformKonto.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kivo {

TfrmPersonenkonten::TfrmPersonenkonten(bool kunden, ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QWidget(eltern), m_kunden(kunden), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* layout = new QVBoxLayout(this);
    auto* leiste = new QHBoxLayout;
    btnNeu = new QPushButton(QStringLiteral("Neu"), this);
    btnBearbeiten = new QPushButton(QStringLiteral("Konto bearbeiten"), this);
    btnLoeschen = new QPushButton(QStringLiteral("Konto löschen"), this);
    btnSpalten = new QToolButton(this);
    btnSpalten->setText(QStringLiteral("Spalten auswählen"));
    btnSpalten->setPopupMode(QToolButton::InstantPopup);
    chkNurVerwendete = new QCheckBox(QStringLiteral("nur verwendete anzeigen"), this);
    // The list printed with the address block, the payment block or both.
    auto* btnDrucken = new QToolButton(this);
    btnDrucken->setObjectName(QStringLiteral("btnDrucken"));
    btnDrucken->setText(QStringLiteral("Drucken"));
    btnDrucken->setPopupMode(QToolButton::InstantPopup);
    auto* druckMenue = new QMenu(btnDrucken);
    // Print kinds 1, 2 and 3 select the address block, the payment block or both. The report kind
    // follows m_kunden only, so any supplier list prints as Lieferant.
    const std::pair<const char16_t*, int> arten[] = {{u"Adressen", 1}, {u"Zahlungsdaten", 2}, {u"Adressen und Zahlungsdaten", 3}};
    for (const auto& [text, art] : arten)
        connect(druckMenue->addAction(QString::fromUtf16(text)), &QAction::triggered, this, [this, art = art] {
            BerichtsvorschauZeigen(PersonenkontenBericht(m_status, m_dm, m_kunden ? KontoArt::Kunde : KontoArt::Lieferant, art), this);
        });
    btnDrucken->setMenu(druckMenue);
    for (QWidget* w : std::initializer_list<QWidget*>{btnNeu, btnBearbeiten, btnLoeschen, btnSpalten, chkNurVerwendete, btnDrucken})
        leiste->addWidget(w);
    leiste->addStretch();
    layout->addLayout(leiste);

    auto* suche = new QHBoxLayout;
    cbFeld = new QComboBox(this);
    cbOption = new QComboBox(this);
    laSuchbegriff = new QLabel(QStringLiteral("Suchbegriff:"), this);
    edWert1 = new QLineEdit(this);
    laBis = new QLabel(QStringLiteral("bis"), this);
    edWert2 = new QLineEdit(this);
    chkJaNein = new QCheckBox(QStringLiteral("Ja/Nein"), this);
    btnSucheStarten = new QPushButton(QStringLiteral("Suche starten"), this);
    btnSucheAbbrechen = new QPushButton(QStringLiteral("Suche abbrechen"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{cbFeld, cbOption, laSuchbegriff, edWert1, laBis, edWert2, chkJaNein,
                                                     btnSucheStarten, btnSucheAbbrechen})
        suche->addWidget(w);
    suche->addStretch();
    layout->addLayout(suche);

    const auto spalten = PersonenkontenSpalten(kunden);
    lvKonten = new QTableWidget(0, int(spalten.size()), this);
    QStringList titel;
    for (const auto& s : spalten)
        titel << s.titel;
    lvKonten->setHorizontalHeaderLabels(titel);
    lvKonten->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvKonten->setSelectionMode(QAbstractItemView::SingleSelection);
    lvKonten->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvKonten->verticalHeader()->hide();
    lvKonten->horizontalHeader()->setStretchLastSection(true);
    // Columns are matched by title. All others start hidden but can be switched on through the
    // column menu.
    const QStringList sichtbar = {QStringLiteral("Konto"), QStringLiteral("Bezeichnung"), QStringLiteral("Bankeinzug"),
                                  QStringLiteral("IBAN"), QStringLiteral("BIC"), QStringLiteral("IBAN geprüft")};
    auto* menue = new QMenu(btnSpalten);
    for (int i = 0; i < spalten.size(); ++i) {
        lvKonten->setColumnHidden(i, !sichtbar.contains(spalten[i].titel));
        QAction* a = menue->addAction(spalten[i].titel);
        a->setCheckable(true);
        a->setChecked(sichtbar.contains(spalten[i].titel));
        connect(a, &QAction::toggled, this, [this, i](bool an) { lvKonten->setColumnHidden(i, !an); });
    }
    btnSpalten->setMenu(menue);
    layout->addWidget(lvKonten);

    // The field combobox lists the same titles in the same order, so its index doubles as the
    // table column index and the search column.
    cbFeld->addItems(titel);
    connect(cbFeld, &QComboBox::currentIndexChanged, this, &TfrmPersonenkonten::feldGewaehlt);
    connect(cbOption, &QComboBox::currentIndexChanged, this, &TfrmPersonenkonten::optionGewaehlt);
    // Return in either value field searches too, then selects the text so the next term replaces
    // it.
    connect(btnSucheStarten, &QPushButton::clicked, this, [this] { aktualisieren(0, true); });
    connect(edWert1, &QLineEdit::returnPressed, this, [this] {
        aktualisieren(0, true);
        edWert1->selectAll();
    });
    connect(edWert2, &QLineEdit::returnPressed, this, [this] {
        aktualisieren(0, true);
        edWert2->selectAll();
    });
    // Clears only the values; the chosen field and operator stay for the next search.
    connect(btnSucheAbbrechen, &QPushButton::clicked, this, [this] {
        edWert1->clear();
        edWert2->clear();
        aktualisieren(0, false);
    });
    connect(chkNurVerwendete, &QCheckBox::toggled, this, [this] { aktualisieren(0, m_sucheAktiv); });
    connect(btnNeu, &QPushButton::clicked, this, [this] { neu(); });
    connect(btnBearbeiten, &QPushButton::clicked, this, &TfrmPersonenkonten::bearbeiten);
    connect(btnLoeschen, &QPushButton::clicked, this, &TfrmPersonenkonten::loeschen);
    // Other receivers can use the signal as well. The local handler edits only when an account is
    // selected and the edit buttons are shown.
    connect(lvKonten, &QTableWidget::cellDoubleClicked, this, [this] { emit kontoDoppelklick(gewaehltesKonto()); });
    connect(this, &TfrmPersonenkonten::kontoDoppelklick, this, [this](int konto) {
        if (konto != 0 && btnBearbeiten->isVisible())
            bearbeiten();
    });
}

void TfrmPersonenkonten::feldGewaehlt()
{
    const auto spalten = PersonenkontenSpalten(m_kunden);
    const int i = cbFeld->currentIndex();
    if (i < 0)
        return;
    // Safe to index because the field combobox items were built from this same column list.
    const SuchArt art = spalten[i].art;
    cbOption->clear();
    cbOption->addItems(SuchOperatoren(art));
    const bool janein = art == SuchArt::JaNein;
    // Yes/no columns swap the operator box for the checkbox.
    cbOption->setVisible(!janein);
    chkJaNein->setVisible(janein);
    optionGewaehlt();
}

void TfrmPersonenkonten::optionGewaehlt()
{
    const bool janein = chkJaNein->isVisible() && !cbOption->isVisible();
    // The range operator shows the second field and narrows the first to 53 px; every other
    // operator hides it.
    const bool vonBis = cbOption->currentText() == QStringLiteral("von - bis");
    laSuchbegriff->setText(vonBis ? QStringLiteral("von") : QStringLiteral("Suchbegriff:"));
    laSuchbegriff->setVisible(!janein);
    edWert1->setVisible(!janein);
    edWert1->setFixedWidth(vonBis ? 53 : 140);
    laBis->setVisible(vonBis && !janein);
    edWert2->setVisible(vonBis && !janein);
}

void TfrmPersonenkonten::zuruecksetzen()
{
    edWert1->clear();
    edWert2->clear();
    {
        // Blocked so that toggled does not start an extra reload before the final one.
        const QSignalBlocker sperre(chkNurVerwendete);
        chkNurVerwendete->setChecked(false);
    }
    cbFeld->setCurrentIndex(1);   // "Bezeichnung"
    // Called explicitly because setCurrentIndex emits nothing when index 1 is already current.
    feldGewaehlt();
    aktualisieren(0, false);
}

void TfrmPersonenkonten::aktualisieren(int konto, bool sucheAktiv)
{
    int merkKonto = konto;
    int obersteZeile = -1;
    // With konto 0, the current selection and scroll offset are kept. With an explicit account,
    // that account is selected and scrolled to the top instead.
    if (konto == 0 && lvKonten->currentRow() >= 0) {
        merkKonto = gewaehltesKonto();
        obersteZeile = lvKonten->verticalScrollBar()->value();
    }
    m_sucheAktiv = sucheAktiv;
    KontenSuche s;
    // A column of -1 means no text filter; the nurVerwendete flag is still passed on.
    s.spalte = sucheAktiv ? cbFeld->currentIndex() : -1;
    // An empty operator box reports -1, which is clamped to 0.
    s.operatorIndex = cbOption->currentIndex() < 0 ? 0 : cbOption->currentIndex();
    s.jaNein = chkJaNein->isChecked();
    s.wert1 = edWert1->text();
    s.wert2 = edWert2->text();
    s.nurVerwendete = chkNurVerwendete->isChecked();
    m_letzteSuche = s;
    const auto grenzen = bereich();
    // An upper bound of 0 marks an empty range and skips the query.
    m_zeilen = grenzen.second == 0 ? QList<PersonenkontoZeile>()
                                   : PersonenkontenLaden(m_dm.Archiv(), m_status.MNr, m_kunden, grenzen.first, grenzen.second, s);
    const auto spalten = PersonenkontenSpalten(m_kunden);
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    lvKonten->setRowCount(int(m_zeilen.size()));
    for (int z = 0; z < m_zeilen.size(); ++z)
        for (int c = 0; c < spalten.size(); ++c) {
            const QVariant w = m_zeilen[z].wert(spalten[c].feld);
            QString text;
            switch (spalten[c].art) {
            // Yes/no values become a check mark. Decimals use German formatting, so 1234.5 becomes
            // "1.234,50". Every non-text column is right-aligned.
            case SuchArt::JaNein: text = w.toBool() ? QStringLiteral("✔") : QString(); break;
            case SuchArt::Dezimal: text = deutsch.toString(w.toDouble(), 'f', 2); break;
            default: text = w.toString(); break;
            }
            auto* eintrag = new QTableWidgetItem(text);
            if (spalten[c].art != SuchArt::Text)
                eintrag->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lvKonten->setItem(z, c, eintrag);
        }
    // Stretch is set again after resizing so the last column still fills the width.
    lvKonten->resizeColumnsToContents();
    lvKonten->horizontalHeader()->setStretchLastSection(true);
    // The searched column becomes visible and highlighted.
    for (int c = 0; c < spalten.size(); ++c)
        if (auto* kopf = lvKonten->horizontalHeaderItem(c))
            kopf->setForeground(sucheAktiv && c == s.spalte ? QBrush(QColor(0x80, 0, 0)) : QBrush());
    // The searched column is shown even if the user had hidden it.
    if (sucheAktiv && s.spalte >= 0)
        lvKonten->setColumnHidden(s.spalte, false);
    // The first row holding the remembered account is selected. If that account is no longer
    // listed, no row is selected explicitly.
    for (int z = 0; z < m_zeilen.size(); ++z)
        if (m_zeilen[z].Konto == merkKonto) {
            lvKonten->selectRow(z);
            if (obersteZeile >= 0)
                lvKonten->verticalScrollBar()->setValue(obersteZeile);
            else
                lvKonten->scrollToItem(lvKonten->item(z, 0), QAbstractItemView::PositionAtTop);
            break;
        }
}

int TfrmPersonenkonten::gewaehltesKonto() const
{
    const int z = lvKonten->currentRow();
    // Returns 0 when there is no current row or it lies outside m_zeilen.
    return z >= 0 && z < m_zeilen.size() ? m_zeilen[z].Konto : 0;
}

void TfrmPersonenkonten::setzeBearbeitbar(bool an)
{
    // Hiding Bearbeiten also disables edit on double-click, because that handler checks its
    // visibility.
    btnNeu->setVisible(an);
    btnBearbeiten->setVisible(an);
    btnLoeschen->setVisible(an);
}

void TfrmPersonenkonten::bearbeiten()
{
    const int konto = gewaehltesKonto();
    if (konto == 0)
        return;
    TformKonto form(m_status, m_dm, m_dialoge, this);
    // The subclass maps the account to its edit kind. After a save, the edited account is
    // reselected under the same search state.
    if (form.KontoBearbeiten(bearbeitungsArt(konto), konto))
        aktualisieren(konto, m_sucheAktiv);
}

void TfrmPersonenkonten::loeschen()
{
    const int z = lvKonten->currentRow();
    if (z < 0 || z >= m_zeilen.size())
        return;
    const PersonenkontoZeile zeile = m_zeilen[z];
    // Read-only users are stopped before any deletion check or confirmation.
    if (m_status.NurLesen) {
        m_dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return;
    }
    // A non-empty result means the account may not be deleted; the reason is shown instead.
    const QString fehler = KontoLoeschenPruefen(m_status, m_dm.Passwort(), zeile.Konto, zeile.Bezeichnung);
    if (!fehler.isEmpty()) {
        m_dialoge.fehler(fehler);
        return;
    }
    // The default answer is Nein, so pressing Enter does not delete.
    if (m_dialoge.frageJaNein(QStringLiteral("Möchten Sie das Konto \"%1\" wirklich löschen!").arg(zeile.Konto), MeldungsArt::Warnung,
                              Antwort::Nein)
        != Antwort::Ja)
        return;
    KontoLoeschen(m_dm, m_status, zeile.Konto);
    // The deleted account is remembered as the current one but is no longer found, so no row is
    // reselected.
    aktualisieren(0, m_sucheAktiv);
}

} // namespace kivo
