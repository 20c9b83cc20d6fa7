/*
 * Drives the sign-in dialog and the first-run setup dialog through widget state and synthetic key
 * events, then checks what the fixture's status, message recorder and data end up holding. Each
 * sign-in test builds a TformAnmeldung on the fixture's status, data module and recorder, and
 * calls vorbereiten before show. It then inspects which widgets are visible, where the focus sits
 * and what the lists contain. The first-run tests fill the fields of TformErsteinrichtung and read
 * back the focus and the result that daten() parses from the typed text.
 */
#include "app/ui/TformAnmeldung.h"
#include "app/ui/TformErsteinrichtung.h"
#include "app/Rechte.h"
#include "AppFixture.h"

#include <QApplication>
#include <QTest>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace kivo;

class AnmeldungDialogTest : public test::AppFixture {
protected:
    // Delivers one key press synchronously through sendEvent, so the widget's handler has run by
    // the time taste returns. No key release follows, and the widget does not need to have focus.
    static void taste(QWidget* w, int key)
    {
        QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &druck);
    }
};

TEST_F(AnmeldungDialogTest, EinBereichEinBenutzer)
{
    TformAnmeldung dialog(status, *dm, dialoge, QString());
    // ASSERT stops the test here if preparing fails, so no widget of an unprepared dialog is
    // probed.
    ASSERT_TRUE(dialog.vorbereiten());
    dialog.show();
    // With one area the area chooser and its label stay hidden, and with a single user the focus
    // goes straight to the password.
    EXPECT_FALSE(dialog.cbBereich->isVisible());
    EXPECT_FALSE(dialog.laBereich->isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.edPasswort);
    EXPECT_EQ(dialog.laInhaber->text(), QStringLiteral("Anna Korn"));
    ASSERT_EQ(dialog.lbBenutzer->count(), 1);
    EXPECT_EQ(dialog.lbBenutzer->currentItem()->text(), QStringLiteral("Chefin"));

    dialog.edPasswort->setText(QStringLiteral("falsch"));
    dialog.btnAnmelden->click();
    // A wrong password records exactly one message and leaves the dialog undecided. The typed text
    // stays selected, so the next attempt overwrites it.
    EXPECT_EQ(dialoge.texte(), QStringList{QStringLiteral("Ungültiges Passwort!")});
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.edPasswort->selectedText(), QStringLiteral("falsch"));

    // The right password accepts the dialog and writes the chosen user and the company number into
    // the shared status.
    dialog.edPasswort->setText(QStringLiteral("geheim"));
    dialog.btnAnmelden->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(status.BenutzerName, QStringLiteral("Chefin"));
    EXPECT_EQ(status.MNr, QStringLiteral("50240"));
}

TEST_F(AnmeldungDialogTest, BlaetternMitTastenImPasswortfeld)
{
    // The combo then holds three companies, 10001 at index 0 and 90001 at index 2. Two PageDown
    // steps therefore go from the first entry to the last.
    betriebAnlegen(QStringLiteral("10001"), QStringLiteral("Erste GmbH"));
    betriebAnlegen(QStringLiteral("90001"), QStringLiteral("Dritte KG"));
    benutzerAnlegen(QStringLiteral("Admin"), 1);
    // Zoe gets a right only in 90001, so 10001 lists two users and 90001 lists three.
    const int nur = benutzerAnlegen(QStringLiteral("Zoe"), 2);
    rechtGeben(nur, QStringLiteral("90001"), Recht::Firmendaten);
    // A second data folder makes a second area, which is what shows the area chooser.
    QDir().mkpath(root() + QStringLiteral("daten/b2"));

    TformAnmeldung dialog(status, *dm, dialoge, QString());
    ASSERT_TRUE(dialog.vorbereiten());
    dialog.show();
    EXPECT_TRUE(dialog.cbBereich->isVisible());   // two areas
    EXPECT_EQ(dialog.cbBetrieb->currentText(), QStringLiteral("10001 - Erste GmbH"));
    EXPECT_EQ(dialog.lbBenutzer->count(), 2);

    // PageUp and PageDown in the password field step the company combo, and at either end they do
    // not wrap.
    taste(dialog.edPasswort, Qt::Key_PageUp);      // at the top: nothing happens
    EXPECT_EQ(dialog.cbBetrieb->currentIndex(), 0);
    taste(dialog.edPasswort, Qt::Key_PageDown);
    taste(dialog.edPasswort, Qt::Key_PageDown);
    EXPECT_EQ(dialog.cbBetrieb->currentText(), QStringLiteral("90001 - Dritte KG"));
    ASSERT_EQ(dialog.lbBenutzer->count(), 3);      // Zoe has a right there
    taste(dialog.edPasswort, Qt::Key_PageDown);    // at the end: nothing happens
    EXPECT_EQ(dialog.cbBetrieb->currentIndex(), 2);

    // Up and Down step the user list and stop at its ends. Of three Down presses from row 0 the
    // third hits the last row and stays there, and the password is left empty.
    EXPECT_EQ(dialog.lbBenutzer->currentRow(), 0);
    taste(dialog.edPasswort, Qt::Key_Up);
    EXPECT_EQ(dialog.lbBenutzer->currentRow(), 0);
    taste(dialog.edPasswort, Qt::Key_Down);
    taste(dialog.edPasswort, Qt::Key_Down);
    taste(dialog.edPasswort, Qt::Key_Down);
    EXPECT_EQ(dialog.lbBenutzer->currentItem()->text(), QStringLiteral("Zoe"));
    EXPECT_EQ(dialog.edPasswort->text(), QString());
}

// First run: after "Die Passwörter stimmen nicht überein!" the cursor is in the repetition.
TEST_F(AnmeldungDialogTest, ErsteinrichtungSetztCursorAufFehler)
{
    // Every field except the repetition is valid, so the mismatch is the only error.
    // setActiveWindow lets QApplication::focusWidget report the dialog's focus.
    TformErsteinrichtung dialog(pfad(QStringLiteral("neu")), test::kPasswort, QStringLiteral("1.0.0"), dialoge);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.edBereich->setText(QStringLiteral("b9"));
    dialog.edMNr->setText(QStringLiteral("4711"));
    dialog.edFirmenname->setText(QStringLiteral("Korn"));
    dialog.edBenutzerName->setText(QStringLiteral("Anna"));
    dialog.edKuerzel->setText(QStringLiteral("AK"));
    dialog.edPasswort->setText(QStringLiteral("eins"));
    dialog.edPasswortWiederholung->setText(QStringLiteral("zwei"));
    // The handler is called directly, not through a button. Its first message must be the
    // mismatch, and the focus must land on the repetition field.
    dialog.btnEinrichtenClick();
    EXPECT_EQ(dialoge.texte().value(0), QStringLiteral("Die Passwörter stimmen nicht überein!"));
    EXPECT_EQ(QApplication::focusWidget(), dialog.edPasswortWiederholung);
}

// First run: typing a month over the selected first recording month takes it for
// this year, and Tab goes on to the fiscal-year start.
TEST_F(AnmeldungDialogTest, ErsteinrichtungMonatTippenUndTab)
{
    TformErsteinrichtung dialog(pfad(QStringLiteral("neu")), test::kPasswort, QStringLiteral("1.0.0"), dialoge);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.edErfassungsBeginn->setFocus();
    dialog.edErfassungsBeginn->selectAll();
    // Typing over the selection leaves only the month. Tab then completes it with the current year
    // and moves on.
    QTest::keyClicks(dialog.edErfassungsBeginn, QStringLiteral("01"));
    taste(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.cbWirtschaftsbeginn);
    EXPECT_EQ(dialog.edErfassungsBeginn->text(), QStringLiteral("01.%1").arg(QDate::currentDate().year()));
    EXPECT_EQ(dialog.daten().erfassungsBeginn, QDate(QDate::currentDate().year(), 1, 1));
    // Month and year typed in full; a year of fewer than four digits is no date.
    dialog.edErfassungsBeginn->selectAll();
    QTest::keyClicks(dialog.edErfassungsBeginn, QStringLiteral("03.2025"));
    EXPECT_EQ(dialog.daten().erfassungsBeginn, QDate(2025, 3, 1));
    // setText replaces the text without typing. A two-digit year makes daten() return an invalid
    // date.
    dialog.edErfassungsBeginn->setText(QStringLiteral("03.25"));
    EXPECT_FALSE(dialog.daten().erfassungsBeginn.isValid());
}
