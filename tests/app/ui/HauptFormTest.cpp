/*
 * Exercises the main window against the fixture's databases. It checks frame texts and command
 * captions, entry in the booking mask, sign-out and change of user, the help and mail fallbacks,
 * the payment and update pages, and rights checked when a command runs. Each test calls oeffnen,
 * sometimes after creating users and rights, builds TformHauptForm on the shared status, data
 * module and message recorder, and calls FormShow before inspecting widgets. trigger blocks while
 * a modal window is open, so zero-delay single shots or polling timers inspect and close such
 * windows.
 */
#include "app/ui/TformHauptForm.h"
#include "app/ui/TformAnmeldung.h"
#include "app/Optionen.h"
#include "app/Rechte.h"
#include "booking/Maskenspalten.h"
#include "booking/ui/TBuchungsZeile.h"
#include "booking/ui/TframeErfassungsmaske.h"
#include "booking/ui/TfrmErfassungen.h"
#include "booking/ui/TfrmErfassungsliste.h"
#include "payments/ui/TfrmZVAusdrucke.h"
#include "update/ui/TfrmUpdateInfo.h"
#include "payments/ui/TfrmZahlungsverkehrNeu.h"
#include "transfer/ui/TformMailOhneProgramm.h"
#include "AppFixture.h"

#include <QAction>
#include <QTreeView>
#include <QTest>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QListWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolBox>
#include <QFileInfo>
#include <QDialog>
#include <QStackedWidget>
#include <QTimer>
#include <QApplication>

using namespace kivo;

class HauptFormTest : public test::AppFixture {};

TEST_F(HauptFormTest, RahmenUndBefehle)
{
    oeffnen();
    status.BenutzerName = QStringLiteral("Chefin");
    // The title shows only the first two parts of the version, while the version label shows all
    // four.
    status.ProgrammVersion = QStringLiteral("1.2.3.4");
    TformHauptForm form(status, *dm, dialoge, {});
    // The form is never shown here, so visibility is checked with isVisibleTo(&form), which
    // ignores that the form itself is hidden.
    form.FormShow();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("zhk.KIVO-Online v. 1.2"));
    EXPECT_EQ(form.laVersion->text(), QStringLiteral("v. 1.2.3.4"));
    EXPECT_EQ(form.laApotheke->text(), QStringLiteral("50240 Bäckerei Korn"));
    EXPECT_EQ(form.laBenutzer->text(), QStringLiteral("angemeldet ist: Chefin"));
    EXPECT_EQ(form.navigation->windowTitle(), QStringLiteral("Menü [Startseite]"));
    ASSERT_EQ(form.navGruppen->count(), 6);
    EXPECT_EQ(form.navGruppen->itemText(5), QStringLiteral("Zahlungsverkehr"));
    // The Erfassen tab stays hidden until a booking area is opened, as the next test shows.
    EXPECT_FALSE(form.ribbon->isTabVisible(form.ribbonErfassen));
    EXPECT_EQ(form.ribbon->tabText(form.ribbonErfassen), QStringLiteral("Erfassen"));
    EXPECT_FALSE(form.tbAdministration->isVisibleTo(&form));

    struct Befehl { const char* name; const char16_t* text; bool sichtbar; };
    const Befehl befehle[] = {
        {"acFirmendaten", u"Firmendaten", true}, {"acBenutzer", u"Benutzer", true},
        {"acSichDatenRuecksichern", u"Daten rücksichern", true}, {"acBenutzerWechseln", u"Abmelden", true},
        {"acProgrammende", u"Programmende", true}, {"acOptionen", u"Optionen", true},
        {"acUpdateinfo", u"Programm-/Kontenupdate", true}, {"acZahlZVUebersicht", u"ZV-Übersicht", true},
    };
    for (const auto& b : befehle) {
        QAction* a = form.aktion(QString::fromLatin1(b.name));
        ASSERT_NE(a, nullptr) << b.name;
        EXPECT_EQ(a->text(), QString::fromUtf16(b.text));
        EXPECT_EQ(a->isVisible(), b.sichtbar) << b.name;
    }
    // The booking areas: only the clarification entry in a company without areas.
    ASSERT_EQ(form.lbErfassen->count(), 1);
    EXPECT_EQ(form.lbErfassen->item(0)->text(), QStringLiteral("Erfassungen klären"));
    // The collective customer account was created on the way.
    EXPECT_EQ(dm->Archiv().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Konto=69999")).toInt(), 1);
    // Called directly instead of waiting for a clock. Only the " Uhr" suffix is checked, since the
    // time varies.
    form.UhrzeitAktualisieren();
    EXPECT_TRUE(form.laUhrzeit->text().endsWith(QStringLiteral(" Uhr")));
}

TEST_F(HauptFormTest, ErfassenImHauptfenster)
{
    oeffnen();
    status.BenutzerName = QStringLiteral("Chefin");
    status.Kuerzel = QStringLiteral("CH");
    // One active cash area (BereichID 1, account 1600) comes before the clarification entry, which
    // makes two items with the area at index 0.
    dm->Daten().ausfuehren(QStringLiteral(
        "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (1, 1600, 1, 'Kasse', -1, -1)"));
    TformHauptForm form(status, *dm, dialoge, {});
    form.FormShow();
    ASSERT_EQ(form.lbErfassen->count(), 2);
    // Due open items on the payment commands: a supplier invoice due today.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO OffenePosten (BuchungsID, Konto, Rechnungsnummer, Belegdatum, RechBetrag, ZahlBetrag, "
                                          "NettoTage, ValutaTage, SkontoTage, SkontoSatz, Bankeinzug, Geloescht) VALUES (-1, 94000, 'R1', ?, 50, 0, "
                                          "0, 0, 0, 0, 0, 0)"),
                           {QDate::currentDate()});
    // Refreshes the payment captions. The supplier item dated today with zero-day terms counts as
    // due, and there is no customer item, which gives 1 and 0.
    form.acStartseiteExecute();
    EXPECT_EQ(form.aktion(QStringLiteral("acZahlLieferantenueberweisung"))->text(), QStringLiteral("Lieferantenüberweisungen (1 fällig)"));
    EXPECT_EQ(form.aktion(QStringLiteral("acZahlKundenlastschrift"))->text(), QStringLiteral("Kundenlastschriften (0 fällig)"));
    // Opening the area loads it into the embedded mask and shows the Erfassen tab, with F9 as the
    // save key.
    emit form.lbErfassen->itemClicked(form.lbErfassen->item(0));
    ASSERT_NE(form.frmErfassungen->maske->bereich(), nullptr);
    EXPECT_EQ(form.frmErfassungen->maske->bereich()->BereichID, 1);
    EXPECT_TRUE(form.ribbon->isTabVisible(form.ribbonErfassen));
    QAction* speichern = form.aktion(QStringLiteral("acErfassungSpeichern"));
    EXPECT_TRUE(speichern->isVisible());
    EXPECT_EQ(speichern->shortcut(), QKeySequence(Qt::Key_F9));

    auto* zeile = form.frmErfassungen->maske->BuchungsZeile;
    // Fills one line, with the amount written using a decimal comma. F9 pressed in the text cell
    // must save it without an error, which stores and lists exactly one row of 12.5.
    zeile->setText(Spalte::GKonto, QStringLiteral("4400"));
    zeile->setText(Spalte::Betrag, QStringLiteral("12,50"));
    zeile->setText(Spalte::Seite, QStringLiteral("E"));
    zeile->setText(Spalte::Steuer, QStringLiteral("3"));
    zeile->setText(Spalte::Text, QStringLiteral("Tageskasse"));
    QTest::keyClick(zeile->zelle(Spalte::Text), Qt::Key_F9);   // typed in the line
    EXPECT_EQ(form.frmErfassungen->maske->BuchungFehlerLabel->text(), QString());
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE Betrag=12.5")).toInt(), 1);
    EXPECT_EQ(form.frmErfassungen->liste->zeilenAnzahl(), 1);

    // A closed working month offers no entry commands and says why in the line's place.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr, ErstelltVon, Uebertragen) VALUES (?, ?, 'CH', 0)"),
                           {status.ArbeitsMonat, status.ArbeitsJahr});
    // Reopening the area after the working month is closed hides the Erfassen tab and shows the
    // lock label instead of the line.
    emit form.lbErfassen->itemClicked(form.lbErfassen->item(0));
    EXPECT_FALSE(form.ribbon->isTabVisible(form.ribbonErfassen));
    EXPECT_TRUE(form.frmErfassungen->maske->laMonatGesperrt->isVisibleTo(form.frmErfassungen->maske));
    EXPECT_TRUE(form.frmErfassungen->maske->laMonatGesperrt->text().startsWith(QStringLiteral("Der Monat ")));
    zeile->setText(Spalte::Text, QStringLiteral("im abgeschlossenen Monat"));
    // The window is shown and made active so that F9 can reach the window's shortcut. Neither that
    // nor triggering the action directly may report an error or store a row, so the count stays at
    // 1.
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_F9);   // the line is hidden: the window's key does nothing either
    speichern->trigger();
    EXPECT_TRUE(form.frmErfassungen->maske->BuchungFehlerLabel->text().isEmpty()) << form.frmErfassungen->maske->BuchungFehlerLabel->text().toStdString();
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")).toInt(), 1);

    // Taking over the options while the search is shown leaves the search in place.
    form.aktion(QStringLiteral("acAuswSuche"))->trigger();
    // The search page must differ from the booking page, or the check below could not tell staying
    // from being sent back.
    const int seite = form.seiten->currentIndex();
    ASSERT_NE(seite, int(TformHauptForm::Erfassungen));
    form.OptionenUebernehmen(true);
    EXPECT_EQ(form.seiten->currentIndex(), seite);
}

// "Abmelden" leaves the main window in place while the sign-in asks.
TEST_F(HauptFormTest, AbmeldenLaesstHauptfensterStehen)
{
    oeffnen();
    TformHauptForm form(status, *dm, dialoge, {});
    form.show();
    form.FormShow();
    bool sichtbarWaehrendAnmeldung = false;
    bool anmeldungGesehen = false;
    // Fires inside the modal loop that the sign-out trigger starts, records whether the form is
    // still visible and closes the sign-in dialog to end that loop.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            anmeldungGesehen = true;
            sichtbarWaehrendAnmeldung = form.isVisible();
            modal->close();
        }
    });
    form.findChild<QAction*>(QStringLiteral("acBenutzerWechseln"))->trigger();
    EXPECT_TRUE(anmeldungGesehen);
    EXPECT_TRUE(sichtbarWaehrendAnmeldung);
}

// "Hilfe" without a browser shows the help in a window of the program.
TEST_F(HauptFormTest, HilfeOhneBrowserImEigenenFenster)
{
    oeffnen();
    TformHauptForm form(status, *dm, dialoge, {});
    form.FormShow();
    ASSERT_TRUE(QFileInfo::exists(status.KivoVerzeichnis + QStringLiteral("hilfe/index.html")));
    // No browser here: a PATH without one keeps the desktop from opening anything.
    const int meldungen = int(dialoge.texte().size());
    // PATH is changed only around the trigger and restored right after, so later steps and tests
    // see the original value.
    const QByteArray pfad = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    form.aktion(QStringLiteral("acHilfe"))->trigger();
    qputenv("PATH", pfad);
    // The help window is found by object name as a child dialog of the form, and no message may
    // have been recorded.
    auto* fenster = form.findChild<QDialog*>(QStringLiteral("Hilfefenster"));
    ASSERT_NE(fenster, nullptr);
    EXPECT_TRUE(fenster->isVisible());
    EXPECT_EQ(int(dialoge.texte().size()), meldungen);   // no "Die Hilfe wurde nicht gefunden."
}

// A right withdrawn at another workstation while the user is signed in:
// the guarded command asks again when it runs and refuses.
TEST_F(HauptFormTest, EntzogenesRechtGiltSofort)
{
    // Ben, with status 2, gets three rights in 50240, one for each of the three guarded commands
    // checked below.
    const int ben = benutzerAnlegen(QStringLiteral("Ben"), 2);
    rechtGeben(ben, QStringLiteral("50240"), Recht::Firmendaten);
    rechtGeben(ben, QStringLiteral("50240"), Recht::Benutzerverwaltung);
    rechtGeben(ben, QStringLiteral("50240"), Recht::Ruecksichern);
    oeffnen(ben, 2);
    TformHauptForm form(status, *dm, dialoge, {});
    form.FormShow();
    for (const char* name : {"acFirmendaten", "acBenutzer", "acSichDatenRuecksichern"}) {
        QAction* a = form.aktion(QString::fromLatin1(name));
        ASSERT_TRUE(a->isEnabled()) << name;
    }
    // Deleting the rights directly in the database leaves the form's enabled state stale. Each
    // trigger must check again, record exactly one refusal and then disable the action.
    dm->Bereich().ausfuehren(QStringLiteral("DELETE FROM Benutzerrechte WHERE ID=?"), {ben});
    for (const char* name : {"acFirmendaten", "acBenutzer", "acSichDatenRuecksichern"}) {
        QAction* a = form.aktion(QString::fromLatin1(name));
        const int vorher = int(dialoge.texte().size());
        a->trigger();
        ASSERT_EQ(dialoge.texte().size(), vorher + 1) << name;
        EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Sie haben hierfür keine Berechtigung!")) << name;
        EXPECT_FALSE(a->isEnabled()) << name;
    }
}

// After "Abmelden" and a typed sign-in of another user the entry list shows
// that user's layout (the standard one), not the previous user's.
TEST_F(HauptFormTest, BenutzerwechselNimmtEigenesListenlayout)
{
    oeffnen();
    status.BenutzerName = QStringLiteral("Chefin");
    status.Kuerzel = QStringLiteral("CH");
    status.Optionen.AutoSicherungBeimBeenden = false;
    // Ben has status 0 and a password, which the timer below types to sign him in.
    benutzerAnlegen(QStringLiteral("Ben"), 0, QStringLiteral("bengeheim"));
    dm->Daten().ausfuehren(QStringLiteral(
        "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (1, 1600, 1, 'Kasse', -1, -1)"));
    TformHauptForm form(status, *dm, dialoge, {});
    form.show();
    form.FormShow();
    emit form.lbErfassen->itemClicked(form.lbErfassen->item(0));
    auto* tabelle = form.frmErfassungen->liste->tvErfassungen;
    // Hiding the tax column changes the current user's list layout. After the change of user,
    // Ben's list must show the column again.
    tabelle->setColumnHidden(TfrmErfassungsliste::Steuer, true);

    auto* timer = new QTimer(&form);
    timer->setInterval(20);
    // Polls every 20 ms until the sign-in dialog is visible, then stops itself first so it cannot
    // fire again. It selects Ben's row, types his password and presses Return.
    QObject::connect(timer, &QTimer::timeout, [timer] {
        auto* anmeldung = qobject_cast<TformAnmeldung*>(QApplication::activeModalWidget());
        if (!anmeldung || !anmeldung->isVisible())
            return;
        timer->stop();
        for (int i = 0; i < anmeldung->lbBenutzer->count(); ++i)
            if (anmeldung->lbBenutzer->item(i)->text() == QStringLiteral("Ben"))
                anmeldung->lbBenutzer->setCurrentRow(i);
        anmeldung->edPasswort->setFocus();
        QTest::keyClicks(anmeldung->edPasswort, QStringLiteral("bengeheim"));
        QTest::keyClick(anmeldung->edPasswort, Qt::Key_Return);
    });
    timer->start();
    form.findChild<QAction*>(QStringLiteral("acBenutzerWechseln"))->trigger();
    // On failure, the recorded messages are printed joined by |.
    ASSERT_EQ(status.BenutzerName, QStringLiteral("Ben")) << dialoge.texte().join(QLatin1Char('|')).toStdString();
    // The area is reopened so the list takes on the layout of the user now signed in.
    emit form.lbErfassen->itemClicked(form.lbErfassen->item(0));
    EXPECT_FALSE(form.frmErfassungen->liste->tvErfassungen->isColumnHidden(TfrmErfassungsliste::Steuer));
}

// The payment commands open the run's frame with its heading and the overview;
// the SEPA notice stands until the conversion is made.
TEST_F(HauptFormTest, ZahlungsverkehrBefehle)
{
    oeffnen();
    status.BenutzerName = QStringLiteral("Chefin");
    TformHauptForm form(status, *dm, dialoge, {});
    form.FormShow();
    // The SEPA button stays until SEPAInfo.Umgestellt is set and faelligkeitenAnzeigen has
    // refreshed the form.
    EXPECT_TRUE(form.btnSepaUmstellung->isVisibleTo(&form));
    QAction* lauf = form.aktion(QStringLiteral("acZahlKundenlastschrift"));
    ASSERT_TRUE(lauf->isEnabled());   // open-item management is on
    lauf->trigger();
    EXPECT_TRUE(form.frmZahlungsverkehr->isVisibleTo(&form));
    EXPECT_EQ(form.frmZahlungsverkehr->laUeberschrift->text(), QStringLiteral("OP-Liste (Kundenlastschriften)"));
    // Opening the overview must also hide the run frame shown before it.
    form.aktion(QStringLiteral("acZahlZVUebersicht"))->trigger();
    EXPECT_TRUE(form.frmZVAusdrucke->isVisibleTo(&form));
    EXPECT_FALSE(form.frmZahlungsverkehr->isVisibleTo(&form));
    status.Optionen.SEPAInfo.Umgestellt = true;
    form.faelligkeitenAnzeigen();
    EXPECT_FALSE(form.btnSepaUmstellung->isVisibleTo(&form));
    // F12: the version notes with the update command.
    form.aktion(QStringLiteral("acUpdateinfo"))->trigger();
    EXPECT_TRUE(form.frmUpdateInfo->isVisibleTo(&form));
    EXPECT_TRUE(form.frmUpdateInfo->btnProgrammupdate->isVisibleTo(&form));
    // Page 1 of the update notes holds the account-update list. It must have entries, with the
    // empty notice hidden.
    form.frmUpdateInfo->seiten->setCurrentIndex(1);
    // The start's account update logged the catalogue's text keys.
    EXPECT_GT(form.frmUpdateInfo->lvKontenupdate->topLevelItemCount(), 0);
    EXPECT_TRUE(form.frmUpdateInfo->laKeineElemente->isHidden());
}

// A contact mail without a mail program shows the address to copy.
TEST_F(HauptFormTest, KontaktmailOhneMailprogramm)
{
    oeffnen();
    TformHauptForm form(status, *dm, dialoge, {});
    form.FormShow();
    // The adviser address is set after FormShow, so the command must read it from status when it
    // runs.
    status.Firma.FDBeraterEMail = QStringLiteral("berater@kanzlei.de");
    QString angezeigt;
    // Fires inside the fallback window's modal loop, copies its recipient field and closes it so
    // the trigger returns.
    QTimer::singleShot(0, [&] {
        if (auto* fenster = qobject_cast<TformMailOhneProgramm*>(QApplication::activeModalWidget())) {
            angezeigt = fenster->edAn->text();
            fenster->close();
        }
    });
    const QByteArray pfad = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");   // no program here takes the link
    form.aktion(QStringLiteral("acMailBerater"))->trigger();
    qputenv("PATH", pfad);
    EXPECT_EQ(angezeigt, QStringLiteral("berater@kanzlei.de"));
}
