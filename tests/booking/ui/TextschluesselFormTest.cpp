// The text-key form and a key applied in the mask by typing its name.
#include "booking/Maskenspalten.h"
#include "booking/TextschluesselPflege.h"
#include "booking/ui/TBuchungsZeile.h"
#include "booking/ui/TformTextschluessel.h"
#include "booking/ui/TframeErfassungsmaske.h"
#include "booking/ui/TfrmAufteilungskontenAuswahl.h"
#include "BuchungsFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace kivo::test {
namespace {

using TextschluesselFormTest = BuchungsFixture;

TEST_F(TextschluesselFormTest, NeuerSchluesselFuerLieferanten)
{
    // The form is built on the fixture's status, database and dialog recorder; the dialog recorder
    // is what the read-only check at the end inspects.
    TformTextschluessel form(status, *dm, dialoge);
    // neuVorbereiten with an empty name and text and account 94000 prepares a new key: the checks
    // expect the title "Neuer Textschlüssel", an OK button labelled "Anfügen", a locked account
    // field, "public" ticked, and the text and side the form shows for that account.
    ASSERT_TRUE(form.neuVorbereiten(QString(), QString(), 94000));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Neuer Textschlüssel"));
    EXPECT_EQ(form.btnOK->text(), QStringLiteral("Anfügen"));
    EXPECT_TRUE(form.edKonto->isReadOnly());
    EXPECT_TRUE(form.chkOeffentlich->isChecked());
    EXPECT_EQ(form.edText->text(), QStringLiteral("Mühle"));
    EXPECT_EQ(form.cbSeite->currentText(), QStringLiteral("Ausgabe"));
    // A supplier's key takes the supplier's fixed key: nothing to choose.
    EXPECT_EQ(form.cbSteuer->currentText(), QStringLiteral("  nicht belegt"));

    form.edName->setText(QStringLiteral("M-1"));
    // "M-1" contains '-', one of the characters the message lists, so okClick returns false and
    // reports the refusal in laFehler instead of saving.
    EXPECT_FALSE(form.okClick());
    EXPECT_EQ(form.laFehler->text(), QStringLiteral("Folgdende Zeichen sind nicht erlaubt: + - ? *"));
    form.edName->setText(QStringLiteral("MUEHLE"));
    // The %Monat2%/%Jahr4% placeholders are stored as typed; only applying the key in the mask
    // expands them, as the next test shows with "Mühle 03/2026".
    form.edText->setText(QStringLiteral("Mühle %Monat2%/%Jahr4%"));
    // Amounts are typed with a decimal comma; "50,00" must come back from the database as
    // 50.0_eur.
    form.edBetrag->setText(QStringLiteral("50,00"));
    ASSERT_TRUE(form.okClick()) << form.laFehler->text().toStdString();
    tTextschluesselFormular f;
    // Reading the key back by name checks what okClick actually stored, not what the form shows.
    ASSERT_TRUE(TextschluesselFormularLesen(*dm, QStringLiteral("MUEHLE"), f));
    EXPECT_EQ(f.Konto, 94000);
    EXPECT_EQ(f.Betrag, 50.0_eur);
    EXPECT_EQ(SeiteAusIndex(f.seiteIndex), QStringLiteral("A"));
    EXPECT_EQ(f.steuerEintrag, QString());

    // Editing: a personal account stays locked; the name is kept.
    TformTextschluessel bearbeiten(status, *dm, dialoge);
    ASSERT_TRUE(bearbeiten.bearbeitenVorbereiten(QStringLiteral("MUEHLE"), false));
    EXPECT_EQ(bearbeiten.btnOK->text(), QStringLiteral("OK"));
    EXPECT_TRUE(bearbeiten.edKonto->isReadOnly());
    // Saving an unchanged key has to pass the same checks that refused "M-1".
    EXPECT_TRUE(bearbeiten.okClick()) << bearbeiten.laFehler->text().toStdString();
    // Read-only users neither create nor edit.
    status.NurLesen = true;
    // With NurLesen set, preparing the form fails before it opens, and the refusal is shown as a
    // message through dialoge.
    EXPECT_FALSE(bearbeiten.bearbeitenVorbereiten(QStringLiteral("MUEHLE"), false));
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Sie haben hierfür keine Berechtigung!"));
}

TEST_F(TextschluesselFormTest, SchluesselInDerMaskeAnwenden)
{
    tTextschluesselFormular f;
    f.TSName = QStringLiteral("MUEHLE");
    f.Buchungstext = QStringLiteral("Mühle %Monat2%/%Jahr4%");
    f.Konto = 94000;
    f.Betrag = 50.0_eur;
    f.seiteIndex = 2;
    f.steuerEintrag = QStringLiteral("0");
    f.steuerGewaehlt = true;
    // The key is stored directly, bypassing the form, so this test depends only on the mask; side
    // index 2 is expected to show as "A".
    TextschluesselSpeichern(*dm, status.MNr, f);

    TframeErfassungsmaske maske(status, *dm, dialoge);
    maske.show();
    QApplication::setActiveWindow(&maske);
    // Focus and key events only reach the cells once the window is active; without this wait, the
    // hasFocus checks below would fail at random.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&maske));
    tBuchungsbereich kasse;
    kasse.BereichID = 1;
    kasse.Bereichsart = 1;
    kasse.Konto = 1600;
    // Setting the cash area (account 1600) puts focus on the TS cell, as the next line asserts.
    maske.bereichSetzen(&kasse);
    QLineEdit* ts = maske.BuchungsZeile->zelle(Spalte::TS);
    ASSERT_TRUE(ts->hasFocus());
    // Typing only the lower-case start "mu" must already select MUEHLE in the key list.
    QTest::keyClicks(ts, QStringLiteral("mu"));
    ASSERT_NE(maske.TextschluesselListe->currentItem(), nullptr);
    EXPECT_EQ(maske.TextschluesselListe->currentItem()->text(0), QStringLiteral("MUEHLE"));
    // Return applies the selected key: it fills the counter-account, amount, side and expanded
    // text, and deactivates the TS and GKonto cells.
    QTest::keyClick(ts, Qt::Key_Return);
    EXPECT_TRUE(maske.BuchungFehlerLabel->text().isEmpty()) << maske.BuchungFehlerLabel->text().toStdString();
    EXPECT_EQ(ts->text(), QStringLiteral("MUEHLE"));
    EXPECT_EQ(maske.BuchungsZeile->text(Spalte::GKonto), QStringLiteral("94000"));
    EXPECT_EQ(maske.BuchungsZeile->text(Spalte::Betrag), QStringLiteral("50,00"));
    EXPECT_EQ(maske.BuchungsZeile->text(Spalte::Seite), QStringLiteral("A"));
    EXPECT_EQ(maske.BuchungsZeile->text(Spalte::Text), QStringLiteral("Mühle 03/2026"));
    EXPECT_FALSE(maske.BuchungsZeile->spalteAktiv(Spalte::TS));
    EXPECT_FALSE(maske.BuchungsZeile->spalteAktiv(Spalte::GKonto));

    // A name that no key starts with is refused.
    maske.verwerfen();
    // After the row is discarded, a name that matches the start of no key leaves an error, and
    // focus stays in TS so it can be corrected.
    QTest::keyClicks(ts, QStringLiteral("xyz"));
    QTest::keyClick(ts, Qt::Key_Return);
    EXPECT_EQ(maske.BuchungFehlerLabel->text(), QStringLiteral("Ungültiger Textschlüssel!"));
    EXPECT_TRUE(ts->hasFocus());
}

} // namespace
} // namespace kivo::test
