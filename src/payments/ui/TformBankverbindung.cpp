/*
 * Dialog for entering or editing one bank connection: IBAN, BIC, bank code, account number and,
 * optionally, a different account holder. A table of the banks in the master database offers bank
 * codes to pick. A new bank code looks up the BIC, and a changed code or account number may
 * compute the IBAN; m_intern silences these reactions while vorbereiten fills the fields. OK runs
 * uebernehmen, which validates the input and stores it in m_ergebnis. ausfuehren copies that into
 * the caller's values only after the dialog was accepted.
 */
#include "payments/ui/TformBankverbindung.h"
#include "payments/Bankdaten.h"
#include "payments/Bankverbindung.h"
#include "payments/Sepa.h"
#include "common/Texte.h"
#include "storage/Abfrage.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kivo {

TformBankverbindung::TformBankverbindung(storage::Datenbank& stamm, Dialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), m_stamm(stamm), m_dialoge(dialoge)
{
    setWindowTitle(QStringLiteral("Bankverbindung"));
    auto* layout = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    edIBAN = new QLineEdit(this);
    edIBAN->setMaxLength(42);
    edBIC = new QLineEdit(this);
    edBIC->setMaxLength(11);
    edBankleitzahl = new QLineEdit(this);
    edKontonummer = new QLineEdit(this);
    chkKontoinhaber = new QCheckBox(QStringLiteral("abweichender Kontoinhaber:"), this);
    edKontoinhaber = new QLineEdit(this);
    f->addRow(QStringLiteral("IBAN:"), edIBAN);
    laIbanHinweis = new QLabel(QStringLiteral("Bitte überprüfen Sie die Eingabe der IBAN"), this);
    laIbanHinweis->setStyleSheet(QStringLiteral("color: #800000;"));
    f->addRow(QString(), laIbanHinweis);
    f->addRow(QStringLiteral("BIC:"), edBIC);
    f->addRow(QStringLiteral("Bankleitzahl:"), edBankleitzahl);
    laBlzWarnung = new QLabel(QStringLiteral("Bankleitzahl wurde nicht gefunden!"), this);
    laBlzWarnung->setStyleSheet(QStringLiteral("color: red;"));
    f->addRow(QString(), laBlzWarnung);
    f->addRow(QStringLiteral("Kontonummer:"), edKontonummer);
    f->addRow(chkKontoinhaber, edKontoinhaber);
    layout->addLayout(f);
    lvBanken = new QTableWidget(0, 3, this);
    lvBanken->setHorizontalHeaderLabels({QStringLiteral("BIC"), QStringLiteral("Bankleitzahl"), QStringLiteral("Bankname")});
    lvBanken->horizontalHeader()->setStretchLastSection(true);
    lvBanken->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvBanken->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvBanken->verticalHeader()->hide();
    layout->addWidget(lvBanken);
    auto* knoepfe = new QDialogButtonBox(this);
    knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    layout->addWidget(knoepfe);
    resize(560, 560);

    // The dialog only closes when uebernehmen succeeds; otherwise it stays open with the focus on
    // the faulty field.
    connect(knoepfe, &QDialogButtonBox::accepted, this, [this] {
        if (uebernehmen(m_ergebnis))
            accept();
    });
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(chkKontoinhaber, &QCheckBox::toggled, edKontoinhaber, &QWidget::setEnabled);
    connect(edBankleitzahl, &QLineEdit::textChanged, this, [this] {
        kontoGeaendert();
        bankleitzahlNachschlagen();
    });
    connect(edKontonummer, &QLineEdit::textChanged, this, &TformBankverbindung::kontoGeaendert);
    // textEdited fires only for user typing, so setting the uppercased text here does not re-enter
    // the handler. The cursor is restored because setText moves it to the end.
    connect(edIBAN, &QLineEdit::textEdited, this, [this](const QString& text) {
        automatischeIBAN = false;   // typing takes over from the computed IBAN
        const int pos = edIBAN->cursorPosition();
        edIBAN->setText(GrossSchreiben(text));
        edIBAN->setCursorPosition(pos);
        edIBAN->setStyleSheet(QString());
    });
    connect(edIBAN, &QLineEdit::textChanged, this, &TformBankverbindung::ibanHinweis);
    // The bank code goes into its field, whose textChanged then looks up the BIC and may recompute
    // the IBAN.
    connect(lvBanken, &QTableWidget::cellDoubleClicked, this, [this](int zeile, int) {
        edBankleitzahl->setText(lvBanken->item(zeile, 1)->text());
    });
}

void TformBankverbindung::vorbereiten(const Werte& w, bool freiesFormat, bool inhaberZeigen)
{
    // The bank table is filled on the first call only and reused when the dialog is shown again.
    if (!m_bankenGeladen) {
        const QList<tBank> banken = BankenLesen(m_stamm);
        lvBanken->setRowCount(int(banken.size()));
        for (int i = 0; i < banken.size(); ++i) {
            lvBanken->setItem(i, 0, new QTableWidgetItem(banken[i].BIC));
            lvBanken->setItem(i, 1, new QTableWidgetItem(banken[i].Bankleitzahl));
            lvBanken->setItem(i, 2, new QTableWidgetItem(banken[i].Bankname));
        }
        m_bankenGeladen = true;
    }
    // While m_intern is set the textChanged handlers return at once, so filling in stored values
    // neither looks up a BIC nor computes an IBAN.
    m_intern = true;
    edIBAN->setText(w.IBAN);
    edBIC->setText(w.BIC);
    edBankleitzahl->setText(w.Bankleitzahl);
    edKontonummer->setText(w.Kontonummer);
    edKontoinhaber->setText(w.Kontoinhaber);
    m_intern = false;
    // Bank code at most 8, account number at most 10 digits unless free format is asked for.
    if (freiesFormat) {
        edBankleitzahl->setValidator(nullptr);
        edKontonummer->setValidator(nullptr);
        edBankleitzahl->setMaxLength(32767);
        edKontonummer->setMaxLength(32767);
    } else {
        edBankleitzahl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), edBankleitzahl));
        edKontonummer->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), edKontonummer));
        edBankleitzahl->setMaxLength(8);
        edKontonummer->setMaxLength(10);
    }
    chkKontoinhaber->setVisible(inhaberZeigen);
    edKontoinhaber->setVisible(inhaberZeigen);
    chkKontoinhaber->setChecked(!w.Kontoinhaber.isEmpty());
    edKontoinhaber->setEnabled(chkKontoinhaber->isChecked());
    laBlzWarnung->hide();
    // The explicit lookup after filling replaces the stored BIC with the one for the bank code, or
    // clears it when the code is unknown.
    if (!w.Bankleitzahl.isEmpty())
        bankleitzahlNachschlagen();
    // The loaded IBAN counts as typed, not computed, and loses any computed styling.
    automatischeIBAN = false;
    edIBAN->setStyleSheet(QString());
    ibanHinweis();
    edIBAN->setFocus();
}

void TformBankverbindung::bankleitzahlNachschlagen()
{
    if (m_intern)
        return;
    const QString blz = edBankleitzahl->text().trimmed();
    if (blz.isEmpty()) {
        laBlzWarnung->hide();
        return;
    }
    const bool gefunden = !BanknameZurBankleitzahl(m_stamm, blz).isEmpty();
    // A code counts as found when it yields a bank name. An unknown code clears the BIC and shows
    // the red warning; an empty one only hides it.
    edBIC->setText(gefunden ? BICZurBankleitzahl(m_stamm, blz) : QString());
    laBlzWarnung->setVisible(!gefunden);
}

void TformBankverbindung::kontoGeaendert()
{
    if (m_intern)
        return;
    const QString iban = IBANNachEingabe(edIBAN->text(), automatischeIBAN, edBankleitzahl->text().trimmed(), edKontonummer->text().trimmed());
    // Only when automatischeIBAN is set after the call does the result replace the field, marked
    // blue and italic. setText fires textChanged but not textEdited, so the flag stays set.
    if (automatischeIBAN) {
        edIBAN->setText(iban);
        edIBAN->setStyleSheet(QStringLiteral("color: #1565c0; font-style: italic;"));
    }
}

void TformBankverbindung::ibanHinweis()
{
    // The hint is shown whenever the field normalises to a non-empty IBAN and hidden when it
    // normalises to nothing.
    laIbanHinweis->setVisible(!IBANNormalisieren(edIBAN->text()).isEmpty());
}

bool TformBankverbindung::uebernehmen(Werte& w)
{
    // Focus moves to the field BankverbindungPruefen names, and false keeps the dialog open.
    switch (BankverbindungPruefen(m_stamm, edIBAN->text(), edKontonummer->text(), edBankleitzahl->text(), edBIC->text(), m_dialoge)) {
    case BankFeld::IBAN: edIBAN->setFocus(); return false;
    case BankFeld::BIC: edBIC->setFocus(); return false;
    case BankFeld::Kontonummer: edKontonummer->setFocus(); return false;
    case BankFeld::Bankleitzahl: edBankleitzahl->setFocus(); return false;
    case BankFeld::Keines: break;
    }
    // IBAN and BIC are stored normalised, bank code and account number as typed, and the holder
    // only while its box is ticked.
    w.IBAN = IBANNormalisieren(edIBAN->text());
    w.BIC = BICNormalisieren(edBIC->text());
    w.Bankleitzahl = edBankleitzahl->text();
    w.Kontonummer = edKontonummer->text();
    w.Kontoinhaber = chkKontoinhaber->isChecked() ? edKontoinhaber->text() : QString();
    return true;
}

bool TformBankverbindung::ausfuehren(Werte& w, bool freiesFormat, bool inhaberZeigen)
{
    vorbereiten(w, freiesFormat, inhaberZeigen);
    // On cancel w is left unchanged; on OK it receives the values uebernehmen stored.
    if (exec() != QDialog::Accepted)
        return false;
    w = m_ergebnis;
    return true;
}

bool TformBankverbindung::NeueBankverbindung(Werte& w, bool freiesFormat, bool inhaberZeigen)
{
    return ausfuehren(w, freiesFormat, inhaberZeigen);
}

bool TformBankverbindung::BankverbindungBearbeiten(Werte& w, bool freiesFormat, bool inhaberZeigen)
{
    return ausfuehren(w, freiesFormat, inhaberZeigen);
}

} // namespace kivo
