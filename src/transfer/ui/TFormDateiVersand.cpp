/*
 * A dialog used in two ways: sending files by mail through Execute, and notifying the clerk after
 * a month upload through ExecuteBenachrichtigung. A QStackedWidget shows page 0 with the ZIP
 * password fields or page 1 with the subject, fixed text and extra text. Each Execute call resets
 * the widgets it uses and runs exec(). senden only validates and accepts; after exec() returns,
 * the caller's method hands the entered values to DateiVersenden or BenachrichtigungSenden, or
 * logs the cancellation.
 */
#include "transfer/ui/TFormDateiVersand.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "transfer/DateiVersand.h"
#include "transfer/MailSenden.h"
#include "transfer/MonatsdateiUebertragen.h"
#include "transfer/Versandprotokoll.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kivo {

// Builds all widgets once. The status, data module and dialogs are held by reference, so they must
// outlive the dialog across repeated Execute calls.
TFormDateiVersand::TFormDateiVersand(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, QWidget* parent)
    : QDialog(parent), m_status(status), m_dm(dm), m_dialoge(dialoge)
{
    setWindowTitle(QStringLiteral("Datei-Versand..."));
    auto* v = new QVBoxLayout(this);
    auto* kopf = new QFormLayout;
    laInfo1 = new QLabel(QStringLiteral("Zahlungsträgerdatei wird zugesendet"), this);
    v->addWidget(laInfo1);
    laPrompt2 = new QLabel(QStringLiteral("vom:"), this);
    laInfo2 = new QLabel(this);
    kopf->addRow(laPrompt2, laInfo2);
    laPrompt1 = new QLabel(this);
    v->addWidget(laPrompt1);
    edEMail = new QLineEdit(this);
    btnTestMail = new QPushButton(QStringLiteral("Testmail"), this);
    auto* adresse = new QHBoxLayout;
    adresse->addWidget(edEMail, 1);
    adresse->addWidget(btnTestMail);
    kopf->addRow(QStringLiteral("E-Mail-Adresse:"), adresse);
    v->addLayout(kopf);
    auto* hinweis = new QLabel(QStringLiteral("Achten Sie unbedingt darauf, dass die E-Mail-Adresse korrekt eingegeben ist. Im Zweifelsfall schicken Sie "
                                              "eine Testmail."), this);
    hinweis->setWordWrap(true);
    v->addWidget(hinweis);

    // Page order matters: index 0 is the protection page and index 1 the message page, and the
    // checks in senden and Execute rely on these indexes.
    cxPageControl1 = new QStackedWidget(this);
    auto* schutz = new QWidget(cxPageControl1);
    auto* s = new QFormLayout(schutz);
    chkSchuetzen = new QCheckBox(QStringLiteral("Datei schützen"), schutz);
    s->addRow(chkSchuetzen);
    edPasswort1 = new QLineEdit(schutz);
    edPasswort1->setEchoMode(QLineEdit::Password);
    edPasswort2 = new QLineEdit(schutz);
    edPasswort2->setEchoMode(QLineEdit::Password);
    auto* la1 = new QLabel(QStringLiteral("Passwort (mind. 6 Stellen):"), schutz);
    auto* la2 = new QLabel(QStringLiteral("Passwort (Wiederholung):"), schutz);
    s->addRow(la1, edPasswort1);
    s->addRow(la2, edPasswort2);
    // Grouped so schutzUmschalten and the encryption option below can enable or hide the labels
    // and fields together.
    m_passwortFelder = {la1, la2, edPasswort1, edPasswort2};
    laHinweisDateiPasswort = new QLabel(QStringLiteral("Es ist empfehlenswert die Datei mit einem Passwort zu schützen. Dadurch wird eine Passwort "
                                                       "geschützte ZIP-Datei erstellt."), schutz);
    laHinweisDateiPasswort->setWordWrap(true);
    s->addRow(laHinweisDateiPasswort);
    cxPageControl1->addWidget(schutz);

    auto* nachricht = new QWidget(cxPageControl1);
    auto* n = new QVBoxLayout(nachricht);
    laBetreff = new QLabel(nachricht);
    laBetreff->setWordWrap(true);
    n->addWidget(laBetreff);
    n->addWidget(new QLabel(QStringLiteral("fester Text:"), nachricht));
    memFesterText = new QPlainTextEdit(nachricht);
    memFesterText->setReadOnly(true);
    n->addWidget(memFesterText);
    n->addWidget(new QLabel(QStringLiteral("Zusatztext:"), nachricht));
    memZusatztext = new QPlainTextEdit(nachricht);
    n->addWidget(memZusatztext);
    cxPageControl1->addWidget(nachricht);
    v->addWidget(cxPageControl1);

    auto* unten = new QHBoxLayout;
    unten->addStretch();
    btnSenden = new QPushButton(QStringLiteral("senden"), this);
    btnSenden->setDefault(true);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    unten->addWidget(btnSenden);
    unten->addWidget(btnAbbrechen);
    v->addLayout(unten);
    connect(btnSenden, &QPushButton::clicked, this, &TFormDateiVersand::senden);
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnTestMail, &QPushButton::clicked, this, &TFormDateiVersand::testmail);
    connect(chkSchuetzen, &QCheckBox::toggled, this, &TFormDateiVersand::schutzUmschalten);

    // When every mail is encrypted by the firm, the checkbox and fields are hidden and unchecked,
    // and the hint label becomes a red notice; Execute then neither sets nor stores the checkbox.
    if (m_status.Optionen.FidurantMailVerschluesselung) {
        // The firm delivers every mail as an encrypted document already: no ZIP password here.
        chkSchuetzen->setChecked(false);
        chkSchuetzen->hide();
        for (QWidget* w : m_passwortFelder)
            w->hide();
        laHinweisDateiPasswort->setText(QStringLiteral("Alle E-Mails der Kanzlei erreichen Sie als verschlüsseltes PDF-Dokument, das sich nur mit "
                                                       "Ihrem persönlichen Passwort öffnen lässt. Fragen dazu beantwortet Ihnen Ihr "
                                                       "Sachbearbeiter in der Kanzlei."));
        laHinweisDateiPasswort->setAlignment(Qt::AlignCenter);
        laHinweisDateiPasswort->setStyleSheet(QStringLiteral("background: #c00000; color: white; padding: 8px;"));
    }
}

void TFormDateiVersand::breiteAnpassen()
{
    // Caption and address in full. Title bars mostly use a bold font and
    // keep room for the icon and the buttons.
    QFont fett = font();
    fett.setBold(true);
    const QFontMetrics fm = fontMetrics();
    // The field is at least 40 average characters wide, or wider to fit the address plus two
    // characters and 12 px; with a 7 px average and a 300 px address this gives max(280, 326) =
    // 326.
    edEMail->setMinimumWidth(qMax(fm.averageCharWidth() * 40, fm.horizontalAdvance(edEMail->text()) + 2 * fm.averageCharWidth() + 12));
    // At least 480 px wide, or the bold title's width plus 140 px, whichever is larger.
    setMinimumWidth(qMax(480, QFontMetrics(fett).horizontalAdvance(windowTitle()) + 140));
    adjustSize();
}

void TFormDateiVersand::schutzUmschalten()
{
    for (QWidget* w : m_passwortFelder)
        w->setEnabled(chkSchuetzen->isChecked());
}

void TFormDateiVersand::senden()
{
    // The trimmed address is checked here, the same form that the send paths later use.
    if (!MailAdresseGueltig(edEMail->text().trimmed())) {
        m_dialoge.fehler(QStringLiteral("Ungültige E-Mail-Adresse!"));
        edEMail->setFocus();
        return;
    }
    // Passwords are checked only when page 0 is shown and protection is on; VersandPasswortPruefen
    // returns an empty string when they are acceptable.
    if (cxPageControl1->currentIndex() == 0 && chkSchuetzen->isChecked()) {
        const QString meldung = VersandPasswortPruefen(edPasswort1->text(), edPasswort2->text());
        if (!meldung.isEmpty()) {
            m_dialoge.fehler(meldung);
            (edPasswort1->text().size() < 6 ? edPasswort1 : edPasswort2)->setFocus();
            return;
        }
    }
    // Only closes the dialog; sending happens in Execute or ExecuteBenachrichtigung after exec()
    // returns.
    accept();
}

void TFormDateiVersand::testmail()
{
    const QString adresse = edEMail->text().trimmed();
    if (!MailAdresseGueltig(adresse)) {
        m_dialoge.fehler(QStringLiteral("Ungültige E-Mail-Adresse!"));
        return;
    }
    // Nothing is sent unless the user answers Ja to the confirmation.
    if (m_dialoge.frageJaNein(QStringLiteral("Klicken Sie auf \"Ja\", um eine Testmail an \"%1\" zu senden!").arg(adresse), MeldungsArt::Bestaetigung)
        != Antwort::Ja)
        return;
    // The wait cursor stays until TestmailSenden returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TestmailSenden(m_status, m_dialoge, adresse);
    QApplication::restoreOverrideCursor();
}

bool TFormDateiVersand::Execute(const QString& titel, const QString& eMailAdresse, const QString& dateiName1, const QString& dateiName2,
                                const QString& dateiName3, const QString& versandart, bool schuetzenErlauben)
{
    // Cancel is shown again because ExecuteBenachrichtigung may have hidden it.
    btnAbbrechen->show();
    m_versandart = versandart;
    m_dateien = {dateiName1, dateiName2, dateiName3};
    // A non-empty message means a file is missing; the dialog is not shown and nothing is logged.
    const QString fehlt = FehlendeVersanddatei(m_dateien);
    if (!fehlt.isEmpty()) {
        m_dialoge.fehler(fehlt);
        return false;
    }
    memFesterText->clear();
    memZusatztext->clear();
    // The "vom" date line appears only when a first file is given.
    for (QWidget* w : {static_cast<QWidget*>(laInfo1), static_cast<QWidget*>(laPrompt2), static_cast<QWidget*>(laInfo2)})
        w->setVisible(!dateiName1.isEmpty());
    // Without schuetzenErlauben the message page is shown, so the password can never apply to the
    // order.
    cxPageControl1->setCurrentIndex(schuetzenErlauben ? 0 : 1);
    setWindowTitle(titel);
    // The date comes from the first file if it exists, else from the second. If neither exists,
    // the invalid date gives an empty label.
    const QString datumsdatei = QFileInfo::exists(dateiName1) ? dateiName1 : dateiName2;
    laInfo2->setText(QFileInfo(datumsdatei).lastModified().date().toString(QStringLiteral("dd.MM.yyyy")));
    laPrompt1->setText(versandart + QLatin1Char(':'));
    edEMail->setText(eMailAdresse);
    breiteAnpassen();
    // The default for protection comes from DTAUSVerschluesselung unless the encryption option hid
    // the checkbox.
    if (!m_status.Optionen.FidurantMailVerschluesselung)
        chkSchuetzen->setChecked(m_status.Optionen.DTAUSVerschluesselung);
    // Called directly because setChecked emits toggled only when the state actually changes.
    schutzUmschalten();
    edPasswort1->clear();
    edPasswort2->clear();
    edEMail->setFocus();
    const bool gesendet = exec() == QDialog::Accepted;
    // The checkbox state is remembered after both send and cancel, but only when protection was
    // offered.
    if (schuetzenErlauben && !m_status.Optionen.FidurantMailVerschluesselung)
        DateischutzMerken(m_status, m_dm, chkSchuetzen->isChecked());
    // Cancelling hands the kind and the files to VersandAbbrechen instead of sending.
    if (!gesendet) {
        VersandAbbrechen(m_status, m_dm, m_versandart, m_dateien);
        return false;
    }
    // The third value reads like "<versandart>: vom 01.02.2026" from the date label. Protection
    // applies only on page 0 with the box checked.
    VersandAuftrag auftrag{m_versandart, edEMail->text().trimmed(), m_versandart + QStringLiteral(": vom ") + laInfo2->text(), QString(), m_dateien,
                           cxPageControl1->currentIndex() == 0 && chkSchuetzen->isChecked(), edPasswort1->text()};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DateiVersenden(m_status, m_dm, m_dialoge, auftrag);
    QApplication::restoreOverrideCursor();
    return true;
}

bool TFormDateiVersand::ExecuteBenachrichtigung(const QString& versandart, const QString& eMailAdresse, int monat, int jahr)
{
    // Cancel is shown only when no address was passed in.
    btnAbbrechen->setVisible(eMailAdresse.isEmpty());
    m_versandart = versandart;
    // Cleared so files from a previous Execute do not linger in the member.
    m_dateien.clear();
    cxPageControl1->setCurrentIndex(1);
    memZusatztext->clear();
    laBetreff->setText(BenachrichtigungBetreff(m_status, monat, jahr));
    // The time stamped into the text is when the dialog opens, not when the mail goes out.
    memFesterText->setPlainText(BenachrichtigungFesterText(QDateTime::currentDateTime()));
    // The file date line does not apply to a notification, so it is hidden and emptied.
    for (QWidget* w : {static_cast<QWidget*>(laInfo1), static_cast<QWidget*>(laPrompt2), static_cast<QWidget*>(laInfo2)})
        w->hide();
    laInfo2->clear();
    laPrompt1->clear();
    setWindowTitle(QStringLiteral("Benachrichtigung Fidurant-Sachbearbeiter"));
    edEMail->setText(eMailAdresse);
    breiteAnpassen();
    edPasswort1->clear();
    edPasswort2->clear();
    // A cancel is logged with an empty address, which Versandprotokoll records as "Abbruch".
    if (exec() != QDialog::Accepted) {
        VersandProtokollieren(m_status, m_dm, false, versandart, QString(), false, QString());
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The subject is the label text including "Betreff: ", and the body joins the read-only fixed
    // text with the user's extra text. Success or failure is reported by BenachrichtigungSenden's
    // own dialogs.
    BenachrichtigungSenden(m_status, m_dm, m_dialoge, edEMail->text().trimmed(), laBetreff->text(),
                           BenachrichtigungText(memFesterText->toPlainText(), memZusatztext->toPlainText()));
    QApplication::restoreOverrideCursor();
    return true;
}

} // namespace kivo
