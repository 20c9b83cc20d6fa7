/*
 * Login dialog that leads the user from data area to company to user list. It reloads each lower
 * level whenever a higher one changes, then hands the final choice and the password to Anmeldung.
 * Execute begins the login session, fills the lists and shows the dialog. Unless a login succeeds,
 * the session is cancelled. The lists and password are cleared after every close. Page and arrow
 * keys in the password field move through companies and users, so the keyboard never has to leave
 * that field.
 */
#include "app/ui/TformAnmeldung.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

TformAnmeldung::TformAnmeldung(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge,
                               const QString& ersterParameter, QWidget* eltern)
    : QDialog(eltern), m_status(status), m_dm(dm), m_dialoge(dialoge), m_anmeldung(status, dm, dialoge),
      m_ersterParameter(ersterParameter)
{
    setWindowTitle(QStringLiteral("Anmeldung"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/programm.svg")));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbBereich = new QComboBox(this);
    laBereich = new QLabel(QStringLiteral("Bereich:"), this);
    form->addRow(laBereich, cbBereich);
    cbBetrieb = new QComboBox(this);
    form->addRow(QStringLiteral("Betrieb:"), cbBetrieb);
    laInhaber = new QLabel(this);
    form->addRow(QStringLiteral("Inhaber:"), laInhaber);
    lbBenutzer = new QListWidget(this);
    lbBenutzer->setMinimumHeight(120);
    form->addRow(QStringLiteral("Benutzer:"), lbBenutzer);
    edPasswort = new QLineEdit(this);
    edPasswort->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Passwort:"), edPasswort);
    layout->addLayout(form);
    auto* knoepfe = new QDialogButtonBox(this);
    btnAnmelden = knoepfe->addButton(QStringLiteral("Anmelden"), QDialogButtonBox::AcceptRole);
    btnProgrammende = knoepfe->addButton(QStringLiteral("Programmende"), QDialogButtonBox::RejectRole);
    btnAnmelden->setDefault(true);
    layout->addWidget(knoepfe);
    resize(420, 360);

    edPasswort->installEventFilter(this);
    // activated fires only on a user's choice, so setting the index in code does not reload the
    // companies by itself.
    connect(cbBereich, &QComboBox::activated, this, &TformAnmeldung::bereichGewaehlt);
    connect(cbBetrieb, &QComboBox::currentIndexChanged, this, &TformAnmeldung::betriebGewaehlt);
    connect(btnAnmelden, &QPushButton::clicked, this, &TformAnmeldung::anmeldenClick);
    connect(btnProgrammende, &QPushButton::clicked, this, &QDialog::reject);
}

bool TformAnmeldung::vorbereiten()
{
    m_anmeldung.beginnen();
    const QStringList bereiche = m_anmeldung.bereiche(m_ersterParameter);
    cbBereich->clear();
    cbBereich->addItems(bereiche);
    const bool mehrere = bereiche.size() > 1;
    cbBereich->setVisible(mehrere);
    laBereich->setVisible(mehrere);
    if (bereiche.isEmpty())
        return false;
    cbBereich->setCurrentIndex(0);
    // Called directly because setCurrentIndex does not emit activated; this loads companies and
    // users for the first area before the dialog shows.
    bereichGewaehlt();
    edPasswort->setFocus();
    return true;
}

bool TformAnmeldung::Execute()
{
    m_angemeldet = false;
    if (!vorbereiten()) {
        m_dialoge.fehler(QStringLiteral("Geben Sie einen gültigen Bereich ein!"));
        m_anmeldung.abbrechen();
        return false;
    }
    edPasswort->setFocus();
    exec();
    // Any close other than a successful login cancels the session, whether by Programmende, Escape
    // or the window's close button.
    if (!m_angemeldet)
        m_anmeldung.abbrechen();
    // Clearing cbBetrieb emits currentIndexChanged, so betriebGewaehlt runs once more and clears
    // the owner label.
    cbBetrieb->clear();
    lbBenutzer->clear();
    edPasswort->clear();
    return m_angemeldet;
}

void TformAnmeldung::bereichGewaehlt()
{
    lbBenutzer->clear();
    m_benutzer.clear();
    const QString bereich = cbBereich->currentText();
    // An empty area text returns early and leaves the company combo as it was.
    if (bereich.isEmpty())
        return;
    // A database fault is shown and leaves the area with no companies, so the user list ends up
    // empty too.
    try {
        m_betriebe = m_anmeldung.betriebeLaden(bereich);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
        m_betriebe.clear();
    }
    // Signals are blocked while refilling, so betriebGewaehlt runs exactly once, by the explicit
    // call below, and not for each intermediate index.
    const QSignalBlocker sperre(cbBetrieb);
    cbBetrieb->clear();
    for (const auto& b : m_betriebe)
        cbBetrieb->addItem(b.anzeige());
    cbBetrieb->setCurrentIndex(m_betriebe.isEmpty() ? -1 : 0);
    betriebGewaehlt();
}

void TformAnmeldung::betriebGewaehlt()
{
    lbBenutzer->clear();
    m_benutzer.clear();
    const int i = cbBetrieb->currentIndex();
    // Index -1 means no company: the owner label is cleared and the user list stays empty.
    if (i < 0 || i >= m_betriebe.size()) {
        laInhaber->clear();
        return;
    }
    laInhaber->setText(m_betriebe[i].inhaber);
    try {
        // On a fault m_benutzer stays empty, as cleared above, so no user is listed.
        m_benutzer = m_anmeldung.benutzerLaden(m_betriebe[i].mnr);
    } catch (const storage::DbFehler& f) {
        m_dialoge.fehler(f.meldung());
    }
    static const char* const bilder[] = {":/icons/anmeldung_nurlesen.svg", ":/icons/anmeldung_haupt.svg",
                                         ":/icons/anmeldung_andere.svg"};
    // The user whose id matches the status's BenutzerID is preselected; otherwise the first row
    // is.
    int auswahl = 0;
    for (int n = 0; n < m_benutzer.size(); ++n) {
        const auto& b = m_benutzer[n];
        // bild() indexes the three-entry table bilder, so it must return 0, 1 or 2.
        lbBenutzer->addItem(new QListWidgetItem(QIcon(QString::fromLatin1(bilder[b.bild()])), b.name));
        if (b.id == m_status.BenutzerID)
            auswahl = n;
    }
    if (!m_benutzer.isEmpty())
        lbBenutzer->setCurrentRow(auswahl);
}

bool TformAnmeldung::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Only key presses in the password field are handled. Each of the four keys is consumed even
    // at the ends of the lists, so the field never handles it as well.
    if (objekt == edPasswort && ereignis->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(ereignis);
        switch (taste->key()) {
        case Qt::Key_PageUp:
            if (cbBetrieb->currentIndex() > 0)
                cbBetrieb->setCurrentIndex(cbBetrieb->currentIndex() - 1);
            return true;
        case Qt::Key_PageDown:
            if (cbBetrieb->currentIndex() + 1 < cbBetrieb->count())
                cbBetrieb->setCurrentIndex(cbBetrieb->currentIndex() + 1);
            return true;
        case Qt::Key_Up:
            if (lbBenutzer->currentRow() > 0)
                lbBenutzer->setCurrentRow(lbBenutzer->currentRow() - 1);
            return true;
        case Qt::Key_Down:
            if (lbBenutzer->currentRow() + 1 < lbBenutzer->count())
                lbBenutzer->setCurrentRow(lbBenutzer->currentRow() + 1);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

void TformAnmeldung::anmeldenClick()
{
    const int b = cbBetrieb->currentIndex();
    const int u = lbBenutzer->currentRow();
    // An out-of-range index passes a null company or user to anmelden, which decides the outcome.
    const BetriebEintrag* betrieb = (b >= 0 && b < m_betriebe.size()) ? &m_betriebe[b] : nullptr;
    const BenutzerEintrag* benutzer = (u >= 0 && u < m_benutzer.size()) ? &m_benutzer[u] : nullptr;
    const auto ergebnis = m_anmeldung.anmelden(cbBereich->currentText(), betrieb, benutzer, edPasswort->text());
    switch (ergebnis) {
    case Anmeldung::Ergebnis::Angemeldet:
        m_angemeldet = true;
        accept();
        break;
    case Anmeldung::Ergebnis::KeinBereich:
        m_dialoge.fehler(Anmeldung::meldung(ergebnis));
        break;
    // A wrong password keeps the dialog open and selects the password for retyping.
    case Anmeldung::Ergebnis::UngueltigesPasswort:
        m_dialoge.fehler(Anmeldung::meldung(ergebnis));
        edPasswort->setFocus();
        edPasswort->selectAll();
        break;
    default:
        break;   // no user chosen: nothing happens; errors were shown already
    }
}

} // namespace kivo
