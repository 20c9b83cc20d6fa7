/*
 * Dialog for adding or editing a user: name, short name, password twice, status, active flag, and
 * for each company a tick and a set of rights. The working copy m_formular holds the rights per
 * company number. Whenever the selected company changes, the ticks of the rights list are written
 * back into it before the list is refilled for the new company. Saving merges the mask into a copy
 * and keeps rights only for ticked companies. Checking and writing are left to BenutzerSpeichern,
 * and any error text it returns keeps the dialog open.
 */
#include "app/ui/TformBenutzer.h"
#include "app/Rechte.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace kivo {

namespace {

// The entries of the status list, in their order.
constexpr BenutzerFormular::Status kStatusListe[] = {BenutzerFormular::Status::Admin, BenutzerFormular::Status::AdminNurLesen,
                                                     BenutzerFormular::Status::Benutzer};

// Returns the position of a status in the combo, or -1 for a status not listed there, such as the
// main user's.
int statusIndex(BenutzerFormular::Status s)
{
    for (int i = 0; i < int(std::size(kStatusListe)); ++i)
        if (kStatusListe[i] == s)
            return i;
    return -1;
}

BenutzerFormular::Status statusAusIndex(int i)
{
    // An index outside the list, such as -1 for an empty combo, falls back to a plain user.
    return i >= 0 && i < int(std::size(kStatusListe)) ? kStatusListe[i] : BenutzerFormular::Status::Benutzer;
}

} // namespace

TformBenutzer::TformBenutzer(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    auto* layout = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    edName = new QLineEdit(this);
    edKuerzel = new QLineEdit(this);
    edKuerzel->setMaxLength(10);
    edPasswort = new QLineEdit(this);
    edPasswort->setEchoMode(QLineEdit::Password);
    edPasswortWiederholung = new QLineEdit(this);
    edPasswortWiederholung->setEchoMode(QLineEdit::Password);
    cbStatus = new QComboBox(this);
    cbStatus->addItems({QStringLiteral("Admin"), QStringLiteral("Admin (nur lesen)"), QStringLiteral("Benutzer")});
    chkAktiv = new QCheckBox(QStringLiteral("Benutzer aktiv"), this);
    f->addRow(QStringLiteral("Name:"), edName);
    f->addRow(QStringLiteral("Kürzel:"), edKuerzel);
    f->addRow(QStringLiteral("Passwort:"), edPasswort);
    f->addRow(QStringLiteral("Passwort wiederholen:"), edPasswortWiederholung);
    f->addRow(QStringLiteral("Status:"), cbStatus);
    f->addRow(chkAktiv);
    layout->addLayout(f);
    auto* listen = new QHBoxLayout;
    auto* links = new QVBoxLayout;
    links->addWidget(new QLabel(QStringLiteral("Betriebe:"), this));
    lbBetriebe = new QListWidget(this);
    links->addWidget(lbBetriebe);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(new QLabel(QStringLiteral("Rechte:"), this));
    lbRechte = new QListWidget(this);
    rechts->addWidget(lbRechte);
    auto* auswahl = new QHBoxLayout;
    btnAlle = new QPushButton(QStringLiteral("alle auswählen"), this);
    btnKeine = new QPushButton(QStringLiteral("keine auswählen"), this);
    auswahl->addWidget(btnAlle);
    auswahl->addWidget(btnKeine);
    rechts->addLayout(auswahl);
    listen->addLayout(links);
    listen->addLayout(rechts);
    layout->addLayout(listen);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    knoepfe->addWidget(btnOK);
    knoepfe->addWidget(abbrechen);
    layout->addLayout(knoepfe);
    resize(620, 520);

    connect(btnOK, &QPushButton::clicked, this, &TformBenutzer::btnOKClick);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbBetriebe, &QListWidget::currentRowChanged, this, &TformBenutzer::betriebGewaehlt);
    // itemChanged fires for any change to an item, including its check state; the row is passed on
    // to betriebGeklickt.
    connect(lbBetriebe, &QListWidget::itemChanged, this, [this](QListWidgetItem* eintrag) { betriebGeklickt(lbBetriebe->row(eintrag)); });
    connect(cbStatus, &QComboBox::currentIndexChanged, this, &TformBenutzer::statusGeaendert);
    // The buttons tick or untick every right of the company shown. The change reaches the form
    // only when rechteMerken runs later.
    auto alleSetzen = [this](bool an) {
        for (int i = 0; i < lbRechte->count(); ++i)
            lbRechte->item(i)->setCheckState(an ? Qt::Checked : Qt::Unchecked);
    };
    connect(btnAlle, &QPushButton::clicked, this, [alleSetzen] { alleSetzen(true); });
    connect(btnKeine, &QPushButton::clicked, this, [alleSetzen] { alleSetzen(false); });
}

void TformBenutzer::vorbereiten(const BenutzerFormular& formular)
{
    m_formular = formular;
    // The companies and their right definitions are read fresh each time the dialog opens.
    m_betriebe = BetriebeMitRechten(m_status.KivoVerzeichnis, m_status.Bereich, m_dm.Passwort());
    edName->setText(formular.name);
    edKuerzel->setText(formular.kuerzel);
    edPasswort->clear();
    edPasswortWiederholung->clear();
    chkAktiv->setChecked(formular.aktiv);
    // Status Keiner marks the main user. Its status and active flag cannot be changed, and the
    // combo shows no entry.
    const bool hauptbenutzer = formular.status == BenutzerFormular::Status::Keiner;
    cbStatus->setCurrentIndex(hauptbenutzer ? -1 : statusIndex(formular.status));
    cbStatus->setEnabled(!hauptbenutzer);
    chkAktiv->setEnabled(!hauptbenutzer);
    // Signals are blocked so that ticking the company items does not reach betriebGeklickt and its
    // rights check.
    const QSignalBlocker sperre(lbBetriebe);
    lbBetriebe->clear();
    // This reset makes the rechteMerken inside betriebGewaehlt find no company, so the old rights
    // list is not written into the fresh form.
    m_aktuellerBetrieb = -1;
    for (const auto& b : m_betriebe) {
        auto* eintrag = new QListWidgetItem(b.mnr, lbBetriebe);
        eintrag->setFlags(eintrag->flags() | Qt::ItemIsUserCheckable);
        eintrag->setCheckState(formular.rechte.contains(b.mnr) ? Qt::Checked : Qt::Unchecked);
    }
    statusGeaendert();
    // The blocker is still active here, so selecting row 0 emits nothing and betriebGewaehlt is
    // called directly.
    if (lbBetriebe->count() > 0)
        lbBetriebe->setCurrentRow(0);
    betriebGewaehlt();
}

bool TformBenutzer::NeueBenutzer()
{
    // A read-only session may not create users.
    if (m_status.NurLesen) {
        m_dialoge.fehler(QString::fromUtf8(kKeineBerechtigung));
        return false;
    }
    setWindowTitle(QStringLiteral("Neuer Benutzer"));
    btnOK->setText(QStringLiteral("Anfügen"));
    BenutzerFormular f;
    f.status = BenutzerFormular::Status::Benutzer;
    f.aktiv = true;
    vorbereiten(f);
    m_gespeichert = false;
    exec();
    return m_gespeichert;
}

bool TformBenutzer::BenutzerBearbeiten(int id)
{
    // A non-empty text from the check is the refusal shown to the user.
    const QString fehler = BenutzerBearbeitenPruefen(m_dm.Bereich(), m_status, id);
    if (!fehler.isEmpty()) {
        m_dialoge.fehler(fehler);
        return false;
    }
    setWindowTitle(QStringLiteral("Benutzer bearbeiten"));
    btnOK->setText(QStringLiteral("OK"));
    BenutzerFormular f = BenutzerFormularLaden(m_dm.Bereich(), id);
    // The rights shown follow HatRecht with the dialog's status: an
    // administrator holds every right in every ticked company.
    if (f.status != BenutzerFormular::Status::Benutzer)
        for (const auto& b : BetriebeMitRechten(m_status.KivoVerzeichnis, m_status.Bereich, m_dm.Passwort()))
            for (const auto& r : b.rechte)
                f.rechte[b.mnr] << qMakePair(r.rid1, r.rid2);
    vorbereiten(f);
    m_gespeichert = false;
    exec();
    return m_gespeichert;
}

void TformBenutzer::statusGeaendert()
{
    // Companies and rights can be edited only for status Benutzer. For administrators and for the
    // main user, whose index is -1, they are greyed out.
    const bool benutzer = cbStatus->currentIndex() == statusIndex(BenutzerFormular::Status::Benutzer);
    for (QWidget* w : std::initializer_list<QWidget*>{lbBetriebe, lbRechte, btnAlle, btnKeine})
        w->setEnabled(benutzer);
}

void TformBenutzer::rechteMerken()
{
    // Nothing is stored while no company is shown, for example at the first selection.
    if (m_aktuellerBetrieb < 0 || m_aktuellerBetrieb >= m_betriebe.size())
        return;
    const QString& mnr = m_betriebe[m_aktuellerBetrieb].mnr;
    QList<QPair<int, int>> rechte;
    for (int i = 0; i < lbRechte->count(); ++i)
        if (lbRechte->item(i)->checkState() == Qt::Checked) {
            // Row i of lbRechte matches entry i of the company's rights, because betriebGewaehlt
            // fills them in that order.
            const auto& r = m_betriebe[m_aktuellerBetrieb].rechte[i];
            rechte << qMakePair(r.rid1, r.rid2);
        }
    // This replaces the whole list for the company, so unticked rights are dropped.
    m_formular.rechte[mnr] = rechte;
}

void TformBenutzer::betriebGewaehlt()
{
    rechteMerken();
    lbRechte->clear();
    // currentRow is -1 when the list is empty or cleared, which leaves the rights list empty.
    m_aktuellerBetrieb = lbBetriebe->currentRow();
    if (m_aktuellerBetrieb < 0)
        return;
    const auto& b = m_betriebe[m_aktuellerBetrieb];
    const auto gesetzt = m_formular.rechte.value(b.mnr);
    for (const auto& r : b.rechte) {
        auto* eintrag = new QListWidgetItem(r.bezeichnung, lbRechte);
        eintrag->setFlags(eintrag->flags() | Qt::ItemIsUserCheckable);
        eintrag->setCheckState(gesetzt.contains(qMakePair(r.rid1, r.rid2)) ? Qt::Checked : Qt::Unchecked);
    }
}

void TformBenutzer::betriebGeklickt(int zeile)
{
    if (zeile < 0 || zeile >= m_betriebe.size())
        return;
    auto* eintrag = lbBetriebe->item(zeile);
    // A status-2 user can only tick companies where it administers users itself.
    if (eintrag->checkState() == Qt::Checked && m_status.UserStatus == 2
        && !HatRecht(m_dm.Bereich(), m_betriebe[zeile].mnr, m_status.BenutzerID, m_status.UserStatus, 0, Recht::Benutzerverwaltung)) {
        // The tick is removed with signals blocked, so the change does not run this check again.
        const QSignalBlocker sperre(lbBetriebe);
        eintrag->setCheckState(Qt::Unchecked);
    }
}

BenutzerFormular TformBenutzer::formularAusMaske() const
{
    BenutzerFormular f = m_formular;
    f.name = edName->text();
    f.kuerzel = edKuerzel->text();
    f.passwort = edPasswort->text();
    f.passwortWiederholung = edPasswortWiederholung->text();
    // The main user keeps status Keiner, whatever the empty combo would give.
    if (m_formular.status != BenutzerFormular::Status::Keiner)
        f.status = statusAusIndex(cbStatus->currentIndex());
    f.aktiv = chkAktiv->isChecked();
    // Only ticked companies keep their rights.
    f.rechte.clear();
    for (int i = 0; i < lbBetriebe->count(); ++i)
        if (lbBetriebe->item(i)->checkState() == Qt::Checked)
            f.rechte[m_betriebe[i].mnr] = m_formular.rechte.value(m_betriebe[i].mnr);
    return f;
}

void TformBenutzer::btnOKClick()
{
    // The ticks of the company on screen are stored first, because they otherwise reach m_formular
    // only on a change of company.
    rechteMerken();
    BenutzerFormular f = formularAusMaske();
    const QString fehler = BenutzerSpeichern(m_dm.Bereich(), m_status, f,
                                             m_status.ProgrammVersion.section(QLatin1Char('.'), 0, 2));
    if (!fehler.isEmpty()) {
        m_dialoge.fehler(fehler);
        // Unequal passwords move the focus to the repeat field; other errors leave the focus where
        // it was.
        if (fehler == BenutzerMeldung::PasswoerterUngleich)
            edPasswortWiederholung->setFocus();
        return;
    }
    m_gespeichert = true;
    accept();
}

} // namespace kivo
