/*
 * Drives the account dialogs through their widgets, with the fixture's dialoge object recording
 * messages and questions and supplying queued answers. It covers a bank form that computes the
 * IBAN and BIC, a customer form that refuses to save until the name is confirmed and a mandate is
 * entered, and the customer list that finds the saved account. It also covers the cash account
 * form's mask rules and the account picker's tabs and keyboard focus. SetUp sets a user name and
 * loads account ranges into status before any form is built.
 */
#include "common/Kontenarten.h"
#include "accounts/Kontenbereiche.h"
#include "accounts/ui/TformGeldkonto.h"
#include "accounts/ui/TformKonto.h"
#include "accounts/ui/TformKontoauswahl.h"
#include "accounts/ui/TfrmSachkonten.h"
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include "accounts/ui/TfrmKunden.h"
#include "payments/ui/TformBankverbindung.h"
#include "AppFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace kivo;

class KontenDialogTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        oeffnen();
        status.BenutzerName = QStringLiteral("Chefin");
        KontenbereicheLaden(status, dm->Stamm());
    }
};

TEST_F(KontenDialogTest, KundeMitBankverbindungAnlegenUndFinden)
{
    // Typing a bank code and an account number fills the IBAN and the BIC and sets
    // automatischeIBAN.
    TformBankverbindung bank(dm->Stamm(), dialoge);
    bank.vorbereiten({}, false, true);
    bank.edBankleitzahl->setText(QStringLiteral("37040044"));
    bank.edKontonummer->setText(QStringLiteral("532013000"));
    EXPECT_EQ(bank.edIBAN->text(), QStringLiteral("DE89370400440532013000"));   // computed
    EXPECT_EQ(bank.edBIC->text(), QStringLiteral("COBADEFFXXX"));
    EXPECT_TRUE(bank.automatischeIBAN);
    TformBankverbindung::Werte werte;
    ASSERT_TRUE(bank.uebernehmen(werte));

    TformKonto form(status, *dm, dialoge);
    ASSERT_TRUE(form.neuVorbereiten(0, KontoArt::Kunde, QString()));
    // A new customer with number 0 hides the account number label.
    EXPECT_FALSE(form.laKontonummer->isVisible());
    form.edBezeichnung->setText(QStringLiteral("Konditorei Süß"));
    form.edTSName->setText(QStringLiteral("SUESS"));
    form.chkBankeinzug->setChecked(true);
    form.edKundennummer->setText(QStringLiteral("K-17"));
    // The row's fields are taken from the bank form's values in order: IBAN, BIC, bank code and
    // account number, then an empty text and two false flags.
    form.bankzeileHinzufuegen({werte.IBAN, werte.BIC, werte.Bankleitzahl, werte.Kontonummer, QString(), false, false});
    // Without confirming the name and without a mandate the form refuses and marks.
    EXPECT_FALSE(form.speichernClick());
    EXPECT_TRUE(form.laRot->isVisibleTo(&form));
    EXPECT_TRUE(dialoge.texte().first().startsWith(QStringLiteral("Bitte bestätigen Sie die Kontenbezeichnung")));
    // Confirming the name and giving a mandate reference and date is what lets the second save
    // succeed. The saved customer gets number 21100.
    form.btnBezeichnungUebernehmen->click();
    form.edMandatsreferenz->setText(QStringLiteral("SUESS-1"));
    form.edMandatsdatum->setText(QStringLiteral("01.03.2026"));
    ASSERT_TRUE(form.speichernClick()) << dialoge.texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form.gespeichertesKonto(), 21100);

    TfrmKunden liste(status, *dm, dialoge);
    liste.zuruecksetzen();
    // The search "süß" finds "Konditorei Süß" as one row, but nothing counts as chosen until a row
    // is selected.
    liste.edWert1->setText(QStringLiteral("süß"));
    liste.btnSucheStarten->click();
    ASSERT_EQ(liste.lvKonten->rowCount(), 1);
    EXPECT_EQ(liste.gewaehltesKonto(), 0);
    liste.lvKonten->selectRow(0);
    EXPECT_EQ(liste.gewaehltesKonto(), 21100);
    // Column 18 shows the IBAN from the saved bank row.
    EXPECT_EQ(liste.lvKonten->item(0, 18)->text(), QStringLiteral("DE89370400440532013000"));
    liste.btnSucheAbbrechen->click();
    EXPECT_EQ(liste.lvKonten->rowCount(), 1);   // only this company's customers and the shared ones
}

TEST_F(KontenDialogTest, BankverbindungPrueftEingaben)
{
    TformBankverbindung bank(dm->Stamm(), dialoge);
    bank.vorbereiten({}, false, false);
    EXPECT_FALSE(bank.chkKontoinhaber->isVisibleTo(&bank));
    TformBankverbindung::Werte w;
    EXPECT_FALSE(bank.uebernehmen(w));
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Geben Sie bitte eine IBAN ein!"));
    // A typed IBAN is kept even after a bank code is entered. The unknown code 99999999 shows the
    // warning label.
    bank.edIBAN->setText(QStringLiteral("DE12 3456"));
    bank.edBankleitzahl->setText(QStringLiteral("99999999"));
    EXPECT_TRUE(bank.laBlzWarnung->isVisibleTo(&bank));
    EXPECT_EQ(bank.edIBAN->text(), QStringLiteral("DE12 3456"));   // typed IBANs stay
    // Answering No to the question about the unknown bank code makes uebernehmen refuse.
    dialoge.antworten({Antwort::Nein});
    EXPECT_FALSE(bank.uebernehmen(w));
    EXPECT_TRUE(dialoge.fragen().last().startsWith(QStringLiteral("Die von Ihnen eingegebene Bankleitzahl ist nicht im Stamm")));
}

TEST_F(KontenDialogTest, GeldkontoMaskenregeln)
{
    TformGeldkonto form(status, *dm, dialoge);
    ASSERT_TRUE(form.neuVorbereiten(1));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Neue Kasse"));
    EXPECT_EQ(form.btnOK->text(), QStringLiteral("Anfügen"));
    // A date mask disables restarting and hides the hint. "RE-" enables both, and the example
    // shows the first number appended.
    form.cbMaske->setCurrentText(QStringLiteral("WW_MM_"));
    EXPECT_FALSE(form.laMaskenHinweis->isVisibleTo(&form));
    EXPECT_FALSE(form.cbNeuBeginnen->isEnabled());
    form.cbMaske->setCurrentText(QStringLiteral("RE-"));
    EXPECT_TRUE(form.laMaskenHinweis->isVisibleTo(&form));
    EXPECT_TRUE(form.cbNeuBeginnen->isEnabled());
    EXPECT_TRUE(form.laBeispiel->text().startsWith(QStringLiteral("Beispiel: RE-1")));
    form.cbMaske->setCurrentText(QStringLiteral("RE1"));
    form.edKonto->setText(QStringLiteral("1600"));
    form.edBezeichnung->setText(QStringLiteral("Kasse"));
    EXPECT_FALSE(form.okClick());
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Am Ende der Belegnummernmaske darf keine Zahl stehen!"));
    form.cbMaske->setCurrentText(QStringLiteral("ww_mm_"));
    // Index 1 ticks and locks chkKeinHinweis.
    form.cbVergabe->setCurrentIndex(1);   // "schleppend" ticks and locks the duplicate switch
    EXPECT_TRUE(form.chkKeinHinweis->isChecked());
    EXPECT_FALSE(form.chkKeinHinweis->isEnabled());
    ASSERT_TRUE(form.okClick());
    EXPECT_EQ(form.bereichID(), 1);
}

TEST_F(KontenDialogTest, KontoauswahlReiter)
{
    TformKontoauswahl auswahl(status, *dm, dialoge);
    TformKontoauswahl::Reiter r;
    // For kind 1, four tabs are visible, and kind 7 has no tab.
    ASSERT_TRUE(TformKontoauswahl::ReiterFuerKonto(1, r));
    auswahl.vorbereiten(r);
    int sichtbar = 0;
    for (int i = 0; i < auswahl.tabs->count(); ++i)
        sichtbar += auswahl.tabs->isTabVisible(i) ? 1 : 0;
    EXPECT_EQ(sichtbar, 4);
    EXPECT_FALSE(TformKontoauswahl::ReiterFuerKonto(7, r));
    ASSERT_TRUE(TformKontoauswahl::ReiterFuerGegenkonto(5, r));
    auswahl.vorbereiten(r);
    // For counter account kind 5, the fourth tab is preselected.
    EXPECT_EQ(auswahl.tabs->currentIndex(), 3);
    // "Übernehmen" on an empty list keeps the dialog open with the message.
    EXPECT_FALSE(auswahl.uebernehmen());
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Sie haben kein Konto ausgewählt!"));

    // The cursor starts in the search field; Enter there searches and does not take an account over.
    ASSERT_TRUE(TformKontoauswahl::ReiterFuerKonto(5, r));
    auswahl.show();
    QApplication::setActiveWindow(&auswahl);
    auswahl.vorbereiten(r);
    // After show and activation, vorbereiten puts the focus in the search field.
    EXPECT_EQ(QApplication::focusWidget(), auswahl.frmSachkonten->edSuche);
    bool uebernommen = false;
    QObject::connect(&auswahl, &QDialog::accepted, [&] { uebernommen = true; });
    const int meldungen = int(dialoge.texte().size());
    auswahl.frmSachkonten->edSuche->setText(QStringLiteral("Porto"));
    // Return in the search field runs the search: the dialog is not accepted and no new message is
    // recorded.
    QTest::keyClick(auswahl.frmSachkonten->edSuche, Qt::Key_Return);
    EXPECT_FALSE(uebernommen);
    EXPECT_EQ(int(dialoge.texte().size()), meldungen);   // no "kein Konto ausgewählt"
    EXPECT_TRUE(auswahl.isVisible());
}
