/*
 * Builds a modal account picker with five list tabs: general-ledger accounts, suppliers,
 * customers, a second supplier list set up with setzeArten(false, true), and a second
 * general-ledger list loaded with the cost-account area. KontoAuswahl clears m_konto, lets
 * vorbereiten show and select tabs from a Reiter, then runs the modal loop. The accept button and
 * a double click both go through uebernehmen, which reads the chosen number from the current tab
 * and closes the dialog only if it is not 0.
 */
#include "accounts/ui/TformKontoauswahl.h"
#include "accounts/Kontenbereiche.h"
#include "accounts/ui/TfrmKunden.h"
#include "accounts/ui/TfrmLieferanten.h"
#include "accounts/ui/TfrmSachkonten.h"
#include "common/Dialoge.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kivo {

TformKontoauswahl::TformKontoauswahl(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    setWindowTitle(QStringLiteral("Kontoauswahl"));
    auto* l = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    frmSachkonten = new TfrmSachkonten(status, dm, dialoge, tabs);
    frmLieferanten = new TfrmLieferanten(status, dm, dialoge, tabs);
    frmKunden = new TfrmKunden(status, dm, dialoge, tabs);
    frmKostenLieferanten = new TfrmLieferanten(status, dm, dialoge, tabs);
    frmKostenLieferanten->setzeArten(false, true);
    frmKostenkonten = new TfrmSachkonten(status, dm, dialoge, tabs);
    // The addTab order fixes the indices 0 to 4 that suchfeld, reiterGewaehlt, uebernehmen and the
    // sichtbar array in vorbereiten all switch on, so reordering tabs means changing all four.
    tabs->addTab(frmSachkonten, QStringLiteral("Sachkonten"));
    tabs->addTab(frmLieferanten, QStringLiteral("Lieferanten"));
    tabs->addTab(frmKunden, QStringLiteral("Kunden"));
    tabs->addTab(frmKostenLieferanten, QStringLiteral("Lieferanten (Kosten)"));
    tabs->addTab(frmKostenkonten, QStringLiteral("Kostenkonten"));
    l->addWidget(tabs);
    auto* knoepfe = new QDialogButtonBox(this);
    knoepfe->addButton(QStringLiteral("Übernehmen"), QDialogButtonBox::AcceptRole)->setDefault(true);
    knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    l->addWidget(knoepfe);
    resize(820, 560);
    // When uebernehmen fails it has already shown an error, and the dialog stays open for another
    // choice.
    connect(knoepfe, &QDialogButtonBox::accepted, this, [this] {
        if (uebernehmen())
            accept();
    });
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(tabs, &QTabWidget::currentChanged, this, &TformKontoauswahl::reiterGewaehlt);
    // A double click takes the account over.
    auto doppel = [this](int) {
        if (uebernehmen())
            accept();
    };
    connect(frmSachkonten, &TfrmSachkonten::kontoDoppelklick, this, doppel);
    connect(frmKostenkonten, &TfrmSachkonten::kontoDoppelklick, this, doppel);
    connect(frmKunden, &TfrmPersonenkonten::kontoDoppelklick, this, doppel);
    connect(frmLieferanten, &TfrmPersonenkonten::kontoDoppelklick, this, doppel);
    connect(frmKostenLieferanten, &TfrmPersonenkonten::kontoDoppelklick, this, doppel);
    // Enter in a search field searches; it must not reach the default button "Übernehmen".
    for (QLineEdit* feld : {frmSachkonten->edSuche, frmKostenkonten->edSuche, frmLieferanten->edWert1, frmLieferanten->edWert2,
                            frmKunden->edWert1, frmKunden->edWert2, frmKostenLieferanten->edWert1, frmKostenLieferanten->edWert2})
        feld->installEventFilter(this);
}

QLineEdit* TformKontoauswahl::suchfeld() const
{
    switch (tabs->currentIndex()) {
    case 0: return frmSachkonten->edSuche;
    case 1: return frmLieferanten->edWert1;
    case 2: return frmKunden->edWert1;
    case 3: return frmKostenLieferanten->edWert1;
    case 4: return frmKostenkonten->edSuche;
    default: return nullptr;
    }
}

bool TformKontoauswahl::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        // Return and the keypad Enter key both count. The signal is emitted by hand so the field's
        // own search still runs, and returning true consumes the key so it never reaches the
        // default Übernehmen button.
        if (auto* feld = qobject_cast<QLineEdit*>(objekt); feld && (taste == Qt::Key_Return || taste == Qt::Key_Enter)) {
            emit feld->returnPressed();
            return true;
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

bool TformKontoauswahl::ReiterFuerKonto(int bereichsart, Reiter& r)
{
    // The Reiter is reset first, so flags from an earlier call never carry over. bearbeiten is
    // then always true and kostenkonten is never set here. Kinds 1 and 2 show four tabs, while 3,
    // 4 and 5 each show only suppliers, customers or general ledger. Any other kind returns false
    // with this reset Reiter.
    r = Reiter();
    r.bearbeiten = true;
    switch (bereichsart) {
    case 1:
    case 2: r.sachkonten = r.lieferanten = r.kunden = r.kostenLieferanten = true; return true;
    case 3: r.lieferanten = true; return true;
    case 4: r.kunden = true; return true;
    case 5: r.sachkonten = true; return true;
    default: return false;
    }
}

bool TformKontoauswahl::ReiterFuerGegenkonto(int bereichsart, Reiter& r)
{
    // Only kind 5 differs for the counter account: instead of the general-ledger tab it shows just
    // the second supplier list.
    if (bereichsart == 5) {
        r = Reiter();
        r.bearbeiten = true;
        r.kostenLieferanten = true;
        return true;
    }
    return ReiterFuerKonto(bereichsart, r);
}

void TformKontoauswahl::vorbereiten(const Reiter& r)
{
    // Read-only mode also ticks chkNurVerwendete in the three person lists, and switching
    // bearbeiten back on leaves that box as it was.
    for (TfrmPersonenkonten* f : std::initializer_list<TfrmPersonenkonten*>{frmKunden, frmLieferanten, frmKostenLieferanten}) {
        f->setzeBearbeitbar(r.bearbeiten);
        if (!r.bearbeiten)
            f->chkNurVerwendete->setChecked(true);
    }
    const bool sichtbar[] = {r.sachkonten, r.lieferanten, r.kunden, r.kostenLieferanten, r.kostenkonten};
    int erster = -1;
    // Finds the first visible tab. With only kunden set, tabs 0 and 1 are hidden and erster
    // becomes 2. With no flag set, every tab is hidden and the current index is left alone.
    for (int i = 0; i < 5; ++i) {
        tabs->setTabVisible(i, sichtbar[i]);
        if (sichtbar[i] && erster < 0)
            erster = i;
    }
    if (erster >= 0) {
        // Signals are blocked so that reiterGewaehlt does not run from currentChanged. It is
        // called once below instead, which also covers an unchanged index that would fire no
        // signal.
        const QSignalBlocker sperre(tabs);
        tabs->setCurrentIndex(erster);
    }
    reiterGewaehlt(tabs->currentIndex());
}

void TformKontoauswahl::reiterGewaehlt(int index)
{
    switch (index) {
    case 0:
        frmSachkonten->merkKontenbereich = 0;
        frmSachkonten->edSuche->clear();
        frmSachkonten->laHinweis->show();
        frmSachkonten->SachkontenEintragen(0, QString());
        break;
    case 1: frmLieferanten->zuruecksetzen(); break;
    case 2: frmKunden->zuruecksetzen(); break;
    case 3: frmKostenLieferanten->zuruecksetzen(); break;
    case 4:
        frmKostenkonten->merkKontenbereich = 600;
        frmKostenkonten->edSuche->clear();
        frmKostenkonten->laHinweis->show();
        frmKostenkonten->SachkontenEintragen(Bereich::Kostenkonten, QString());
        break;
    default: break;
    }
    if (QLineEdit* feld = suchfeld())
        feld->setFocus();
}

bool TformKontoauswahl::uebernehmen()
{
    // konto stays 0 for an unknown index, and 0 counts as no selection: the error is shown and
    // m_konto keeps its previous value.
    int konto = 0;
    switch (tabs->currentIndex()) {
    case 0: konto = frmSachkonten->gewaehltesKonto(); break;
    case 1: konto = frmLieferanten->gewaehltesKonto(); break;
    case 2: konto = frmKunden->gewaehltesKonto(); break;
    case 3: konto = frmKostenLieferanten->gewaehltesKonto(); break;
    case 4: konto = frmKostenkonten->gewaehltesKonto(); break;
    default: break;
    }
    if (konto == 0) {
        m_dialoge.fehler(QStringLiteral("Sie haben kein Konto ausgewählt!"));
        return false;
    }
    m_konto = konto;
    return true;
}

bool TformKontoauswahl::KontoAuswahl(int& konto, const Reiter& reiter)
{
    // m_konto is cleared first so that a choice from an earlier run cannot be returned, and on
    // cancel konto is set to 0.
    m_konto = 0;
    vorbereiten(reiter);
    const bool ok = exec() == QDialog::Accepted;
    konto = ok ? m_konto : 0;
    return ok;
}

} // namespace kivo
