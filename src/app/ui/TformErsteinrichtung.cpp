/*
 * Runs the first-run dialog that collects the first data area, company, entry start, business-year
 * start and main user. It then has ErsteinrichtungPruefen check those values, and on success has
 * ErsteinrichtungAusfuehren create them, optionally followed by sample data. daten() turns the
 * widgets into an ErsteinrichtungsDaten value. btnEinrichtenClick validates it, moves the focus to
 * the faulty field or creates the area, and sets m_eingerichtet. Execute clears that flag, shows
 * the dialog modally and returns the flag, so only a completed setup reports true.
 */
#include "app/ui/TformErsteinrichtung.h"
#include "accounts/Beispieldaten.h"
#include "common/Dialoge.h"
#include "storage/DbFehler.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

TformErsteinrichtung::TformErsteinrichtung(const QString& root, const QString& passwort, const QString& version,
                                           Dialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), m_root(root), m_passwort(passwort), m_version(version), m_dialoge(dialoge)
{
    // All widgets are parented to the dialog, so they are destroyed with it.
    setWindowTitle(QStringLiteral("Ersteinrichtung"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral(
        "Willkommen! In diesem Datenverzeichnis ist noch kein Datenbereich eingerichtet.\n"
        "Legen Sie den ersten Datenbereich mit Ihrem Betrieb und dem Hauptbenutzer an."), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* f = new QFormLayout;
    edBereich = new QLineEdit(this);
    edMNr = new QLineEdit(this);
    // Ten characters for the company number, matching the main user's short name below.
    edMNr->setMaxLength(10);
    edFirmenname = new QLineEdit(this);
    edInhaber = new QLineEdit(this);
    // Month and year as one line: Tab goes on to the next field, and a month typed
    // alone ("01") means that month of this year.
    edErfassungsBeginn = new QLineEdit(QDate::currentDate().toString(QStringLiteral("MM.yyyy")), this);
    // The validator admits month 1 to 12, optionally with a leading zero, then optionally a dot
    // and up to four digits. Partial input such as "1" or "01." is therefore accepted while
    // typing. A month of 13 or a letter can never be entered.
    edErfassungsBeginn->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(0?[1-9]|1[0-2])(\\.\\d{0,4})?")), edErfassungsBeginn));
    edErfassungsBeginn->setToolTip(QStringLiteral("Monat und Jahr (MM.JJJJ)"));
    // Fires when editing ends, for example on Tab or Enter. A text of "3" becomes "03." followed
    // by the current year, because toInt gives 3 and arg pads it to two digits with '0'. A text
    // that already holds a dot is left as typed.
    connect(edErfassungsBeginn, &QLineEdit::editingFinished, this, [this] {
        const QString text = edErfassungsBeginn->text().trimmed();
        if (!text.isEmpty() && !text.contains(QLatin1Char('.')))
            edErfassungsBeginn->setText(QStringLiteral("%1.%2").arg(text.toInt(), 2, 10, QLatin1Char('0')).arg(QDate::currentDate().year()));
    });
    // Each month is shown by its German standalone name, and its number 1 to 12 is kept as item
    // data; daten() reads that number, not the caption.
    cbWirtschaftsbeginn = new QComboBox(this);
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    for (int m = 1; m <= 12; ++m)
        cbWirtschaftsbeginn->addItem(deutsch.standaloneMonthName(m), m);
    edBenutzerName = new QLineEdit(this);
    edKuerzel = new QLineEdit(this);
    edKuerzel->setMaxLength(10);
    edPasswort = new QLineEdit(this);
    edPasswort->setEchoMode(QLineEdit::Password);
    edPasswortWiederholung = new QLineEdit(this);
    edPasswortWiederholung->setEchoMode(QLineEdit::Password);
    f->addRow(QStringLiteral("Datenbereich:"), edBereich);
    f->addRow(QStringLiteral("Mandantennummer:"), edMNr);
    f->addRow(QStringLiteral("Firmenname:"), edFirmenname);
    f->addRow(QStringLiteral("Inhaber:"), edInhaber);
    f->addRow(QStringLiteral("Erster Erfassungsmonat:"), edErfassungsBeginn);
    f->addRow(QStringLiteral("Beginn des Wirtschaftsjahres:"), cbWirtschaftsbeginn);
    f->addRow(QStringLiteral("Name des Hauptbenutzers:"), edBenutzerName);
    f->addRow(QStringLiteral("Kürzel:"), edKuerzel);
    f->addRow(QStringLiteral("Passwort:"), edPasswort);
    f->addRow(QStringLiteral("Passwort wiederholen:"), edPasswortWiederholung);
    layout->addLayout(f);
    chkBeispieldaten = new QCheckBox(QStringLiteral("Beispieldaten anlegen"), this);
    chkBeispieldaten->setToolTip(QStringLiteral("Kasse, Bank, Rechnungsbereiche sowie einige Kunden und Lieferanten mit Bankverbindung"));
    layout->addWidget(chkBeispieldaten);
    auto* knoepfe = new QDialogButtonBox(this);
    // Setup starts only through this button's own clicked slot. Accept is not wired to the button
    // box, so the dialog is never accepted before the check and the creation have succeeded.
    btnEinrichten = knoepfe->addButton(QStringLiteral("Einrichten"), QDialogButtonBox::AcceptRole);
    btnEinrichten->setDefault(true);
    knoepfe->addButton(QStringLiteral("Programmende"), QDialogButtonBox::RejectRole);
    layout->addWidget(knoepfe);
    connect(btnEinrichten, &QPushButton::clicked, this, &TformErsteinrichtung::btnEinrichtenClick);
    // Reject ends the modal loop without setting m_eingerichtet, so Execute returns false.
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Collects the widget contents; area and company number are trimmed, while names and passwords are
// taken as typed.
ErsteinrichtungsDaten TformErsteinrichtung::daten() const
{
    ErsteinrichtungsDaten d;
    d.bereich = edBereich->text().trimmed();
    d.mnr = edMNr->text().trimmed();
    d.firmenname = edFirmenname->text();
    d.inhaber = edInhaber->text();
    // A month without a four-digit year is no date; the check then names the field.
    d.erfassungsBeginn = QDate::fromString(QStringLiteral("01.") + edErfassungsBeginn->text().trimmed().rightJustified(7, QLatin1Char('0')),
                                           QStringLiteral("dd.MM.yyyy"));
    d.wirtschaftsbeginn = cbWirtschaftsbeginn->currentData().toInt();
    d.benutzerName = edBenutzerName->text();
    d.kuerzel = edKuerzel->text();
    d.passwort = edPasswort->text();
    d.passwortWiederholung = edPasswortWiederholung->text();
    return d;
}

// Validation and creation run in this order, and the dialog closes only after both succeed.
void TformErsteinrichtung::btnEinrichtenClick()
{
    const ErsteinrichtungsDaten d = daten();
    ErsteinrichtungsFeld feld = ErsteinrichtungsFeld::Keines;
    // An empty message means the data passed; otherwise feld names the widget to focus.
    const QString fehler = ErsteinrichtungPruefen(m_root, d, &feld);
    if (!fehler.isEmpty()) {
        // The message is shown before the focus moves, so the cursor lands after the user closes
        // the message.
        m_dialoge.fehler(fehler);
        // The cursor goes where the fault is; after a mismatch to the repetition.
        QWidget* ziel = nullptr;
        // Fields without a case here, for example the first password or the owner, leave ziel
        // null, so the focus stays where it was.
        switch (feld) {
        case ErsteinrichtungsFeld::Bereich: ziel = edBereich; break;
        case ErsteinrichtungsFeld::MNr: ziel = edMNr; break;
        case ErsteinrichtungsFeld::Firmenname: ziel = edFirmenname; break;
        case ErsteinrichtungsFeld::ErfassungsBeginn: ziel = edErfassungsBeginn; break;
        case ErsteinrichtungsFeld::Wirtschaftsbeginn: ziel = cbWirtschaftsbeginn; break;
        case ErsteinrichtungsFeld::BenutzerName: ziel = edBenutzerName; break;
        case ErsteinrichtungsFeld::Kuerzel: ziel = edKuerzel; break;
        case ErsteinrichtungsFeld::PasswortWiederholung: ziel = edPasswortWiederholung; break;
        case ErsteinrichtungsFeld::Keines: break;
        }
        if (ziel) {
            ziel->setFocus();
            // Only line edits get their text selected, so a retyped value replaces it; the month
            // combo box only receives the focus.
            if (auto* zeile = qobject_cast<QLineEdit*>(ziel))
                zeile->selectAll();
        }
        return;
    }
    try {
        // The wait cursor is restored on success and in the DbFehler branch, so it is never left
        // on after a database failure.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ErsteinrichtungAusfuehren(m_root, m_passwort, d, m_version);
        if (chkBeispieldaten->isChecked())
            BeispieldatenAnlegen(m_root, m_passwort, d.bereich, d.mnr);
        QApplication::restoreOverrideCursor();
    } catch (const storage::DbFehler& f) {
        QApplication::restoreOverrideCursor();
        // After a database failure the dialog stays open with all inputs kept, so the user can
        // correct them and press the button again.
        m_dialoge.fehler(QStringLiteral("Der Datenbereich konnte nicht angelegt werden: %1").arg(f.meldung()));
        return;
    }
    // The flag is set before accept(), so Execute, which returns right after exec(), sees true.
    m_eingerichtet = true;
    accept();
}

// Runs the dialog modally and reports whether a data area was created.
bool TformErsteinrichtung::Execute()
{
    // Cleared first, so a reused dialog does not report an earlier success.
    m_eingerichtet = false;
    // The focus is set before exec() so the first field is ready for input when the dialog
    // appears.
    edBereich->setFocus();
    exec();
    return m_eingerichtet;
}

} // namespace kivo
