/*
 * Drives the options dialog against a fixture database: each test loads the stored options into
 * the shared status, builds the dialog, prepares it for all pages or one page with vorbereiten,
 * and then reads or changes its controls. Confirming with OK writes the options to the database
 * and, when OPOS changed, adds an entry to the change log. The tests then reload the options with
 * OptionenLaden to check what was really stored. Execute refuses before showing anything when the
 * status is read-only or the user lacks the right, and reports this through the scripted dialogs.
 */
#include "app/Benutzerverwaltung.h"
#include "app/ui/TformOptionen.h"
#include <QTabBar>
#include <QTabWidget>
#include "app/Optionen.h"
#include "app/Rechte.h"
#include "booking/Aenderungsprotokoll.h"
#include "AppFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace kivo;

class OptionenDialogTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The data must be open before OptionenLaden, which reads through dm; the user name set
        // here is the one the change log records later.
        oeffnen();
        status.BenutzerName = QStringLiteral("Chefin");
        OptionenLaden(status, *dm);
    }
};

TEST_F(OptionenDialogTest, RechteWerdenGeprueft)
{
    // Read-only is refused first, then a user created with status 2; the two messages expected at
    // the end come in this order.
    status.NurLesen = true;
    {
        TformOptionen dialog(status, *dm, dialoge);
        EXPECT_FALSE(dialog.Execute(-1));
    }
    status.NurLesen = false;
    status.BenutzerID = benutzerAnlegen(QStringLiteral("Ohne"), 2);
    status.UserStatus = 2;
    {
        // Each dialog lives in its own scope, so the second case starts from a fresh dialog.
        TformOptionen dialog(status, *dm, dialoge);
        EXPECT_FALSE(dialog.Execute(-1));
    }
    EXPECT_EQ(dialoge.texte(), (QStringList{QStringLiteral("Sie haben hierfür keine Berechtigung!"),
                                            QStringLiteral("Sie sind nicht berechtigt die Optionen zu ändern!")}));
}

TEST_F(OptionenDialogTest, RegelnDerSteuerelemente)
{
    // With OPOS on, the invoice-number box must show checked and disabled even though the stored
    // value is false.
    status.Optionen.OPOS = true;
    status.Optionen.RechNrPflicht = false;
    // An interval of 14 and proxy mode 3 are expected to show as no update check and no proxy.
    status.Optionen.UpdateCheckIntervall = 14;
    status.Optionen.FTPUebertragung.ProxyModus = 3;
    TformOptionen dialog(status, *dm, dialoge);
    ASSERT_TRUE(dialog.vorbereiten(-1));
    EXPECT_TRUE(dialog.chkRechNrPflicht->isChecked());
    EXPECT_FALSE(dialog.chkRechNrPflicht->isEnabled());
    EXPECT_EQ(dialog.chkOPOSAktiv->text(), QStringLiteral("Anlage offener Posten aktivieren (OPOS)"));
    EXPECT_TRUE(kAdminHinweis.contains(QStringLiteral("ein Administrator-Passwort")));
    // click() both toggles OPOS and sets OPOSGeaendert, which decides whether a change-log entry
    // is written on OK.
    dialog.chkOPOSAktiv->click();   // off: the invoice-number box is free again
    EXPECT_TRUE(dialog.chkRechNrPflicht->isEnabled());
    EXPECT_TRUE(dialog.OPOSGeaendert);
    EXPECT_EQ(dialog.cbProgrammupdate->currentText(), QStringLiteral("keine Updateprüfung"));
    EXPECT_EQ(dialog.cbProxy->currentText(), QStringLiteral("Kein Proxy"));
    EXPECT_FALSE(dialog.edHost->isEnabled());
    // Index 1 selects a proxy, which enables the host field; with no proxy it stays disabled.
    dialog.cbProxy->setCurrentIndex(1);
    EXPECT_TRUE(dialog.edHost->isEnabled());
    // Page -1 shows every tab; a single page number hides the others, as the next test shows.
    for (int i = 0; i < dialog.seiten->count(); ++i)
        EXPECT_TRUE(dialog.seiten->isTabVisible(i));
    // The preview label fills the company number into the mask and appends ".dasi", following each
    // change of the mask text.
    dialog.cbDateimaske->setCurrentText(QStringLiteral("Mandant_#%MNr%"));
    EXPECT_EQ(dialog.laSicherungDateiname->text(), QStringLiteral("Mandant_#50240.dasi"));
}

TEST_F(OptionenDialogTest, PruefungNullBis255)
{
    TformOptionen dialog(status, *dm, dialoge);
    // Prepared for the general page only, the other pages' tabs are hidden.
    ASSERT_TRUE(dialog.vorbereiten(TformOptionen::Allgemein));
    EXPECT_FALSE(dialog.seiten->isTabVisible(TformOptionen::Erfassen));
    // 256 is one past the range; 255 still passes, as the save test shows with the discount days.
    dialog.edFaelligkeitstage->setValue(256);
    dialog.btnOK->click();
    // The failed check keeps the dialog open: OKiDO stays false, focus returns to the offending
    // field and no options row reaches the database.
    EXPECT_FALSE(dialog.OKiDO);
    EXPECT_EQ(dialoge.texte(), QStringList{QStringLiteral("Es sind nur Zahlen zwischen 0 und 255 erlaubt!")});
    EXPECT_EQ(dialog.focusWidget(), dialog.edFaelligkeitstage);
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Optionen")).toInt(), 0);
}

TEST_F(OptionenDialogTest, BestaetigenSpeichertAllesUndLaedtEsWieder)
{
    status.Optionen.UpdateCheckIntervall = 14;
    status.Optionen.AufteilungInBuchungsListeAnzeigen = true;
    TformOptionen dialog(status, *dm, dialoge);
    ASSERT_TRUE(dialog.vorbereiten(-1));
    // All pages' tabs are in sight.
    dialog.show();
    // Measured after show(), so the tab bar has its real geometry; the last tab ending within the
    // bar's width means no tab is cut off.
    const QTabBar* reiter = dialog.seiten->tabBar();
    EXPECT_LE(reiter->tabRect(reiter->count() - 1).right(), reiter->width());
    dialog.cbKontoAnzeige->setChecked(false);
    // This box is a warning and is stored inverted: unchecking it sets
    // KassenminusbestandIgnorieren, as checked below.
    dialog.chkWarnhinweisKassenminusbestand->setChecked(false);
    dialog.chkDatenimport->setChecked(true);
    dialog.chkWiederkErfassungen->setChecked(true);
    dialog.cbErstesEingabeFeld->setCurrentIndex(3);
    dialog.edDaSiVerzeichnis->setText(QStringLiteral("/srv/sicherung"));
    dialog.cbDateimaske->setCurrentText(QStringLiteral("Wochentag_%WT%"));
    dialog.chkboxAutoSicherung->setChecked(false);
    dialog.cbAutoSicherungVorherNachfragen->setChecked(true);
    dialog.edAutoSicherungVerzeichnis->setText(QStringLiteral("/srv/auto"));
    // Clicking turns OPOS off and marks it as changed, which yields the change-log line checked at
    // the end.
    dialog.chkOPOSAktiv->click();
    dialog.chkRechNrPflicht->setChecked(false);
    dialog.edFaelligkeitstage->setValue(5);
    dialog.edSkontotage->setValue(255);
    dialog.cbWannSkontoZiehen->setCurrentIndex(2);
    EXPECT_EQ(dialog.cbSEPAFormat->currentIndex(), 0);   // the current versions by default
    dialog.cbSEPAFormat->setCurrentIndex(1);
    dialog.chkBankensammlerDrucken->setChecked(true);
    dialog.chkPassiveMode->setChecked(false);
    // Combo index 1 is stored as proxy mode 2, so the index is not the stored mode.
    dialog.cbProxy->setCurrentIndex(1);
    dialog.edHost->setText(QStringLiteral("proxy.example"));
    dialog.edUser->setText(QStringLiteral("p"));
    dialog.edPasswort->setText(QStringLiteral("pw"));
    dialog.edPort->setValue(8080);
    dialog.btnOK->click();
    ASSERT_TRUE(dialog.OKiDO);

    // Reloading from the database makes the checks below see what OK stored rather than the
    // dialog's values.
    OptionenLaden(status, *dm);
    const tOptionen& o = status.Optionen;
    EXPECT_FALSE(o.KontoAnzeige);
    EXPECT_TRUE(o.KassenminusbestandIgnorieren);
    EXPECT_TRUE(o.AufteilungInBuchungsListeAnzeigen);   // no control for it: confirming keeps it
    EXPECT_TRUE(o.DatenImportAktiv);
    EXPECT_TRUE(o.WiederkErfassungenAktiv);
    EXPECT_EQ(o.ErstesEingabeFeld, 3);
    EXPECT_EQ(o.DaSiVerzeichnis, QStringLiteral("/srv/sicherung"));
    EXPECT_EQ(o.DaSiMaske, QStringLiteral("Wochentag_%WT%"));
    EXPECT_FALSE(o.AutoSicherungBeimBeenden);
    EXPECT_TRUE(o.AutoSicherungVorherNachfragen);
    EXPECT_EQ(o.DaSiVerzeichnisAuto, QStringLiteral("/srv/auto"));
    EXPECT_FALSE(o.OPOS);
    EXPECT_FALSE(o.RechNrPflicht);
    EXPECT_EQ(o.ZVFaelligkeitstage, 5);
    EXPECT_EQ(o.ZVSkontoTage, 255);
    EXPECT_EQ(o.WannSkontoZiehen, 2);
    EXPECT_EQ(o.SEPAFormat, 1);
    EXPECT_EQ(o.UpdateCheckIntervall, 0);   // 14 was shown as "keine Updateprüfung"
    EXPECT_TRUE(o.BankensammlerDrucken);
    EXPECT_FALSE(o.FTPUebertragung.PassiveModus);
    EXPECT_EQ(o.FTPUebertragung.ProxyModus, 2);
    EXPECT_EQ(o.FTPUebertragung.ProxyHost, QStringLiteral("proxy.example"));
    EXPECT_EQ(o.FTPUebertragung.ProxyUser, QStringLiteral("p"));
    EXPECT_EQ(o.FTPUebertragung.ProxyPasswort, QStringLiteral("pw"));
    EXPECT_EQ(o.FTPUebertragung.ProxyPort, 8080);

    // The switched-off open-item management is in the change log.
    QFile log(AenderungsprotokollDatei(status));
    // The log is read as Latin-1 and matched only up to the first umlaut, so these checks do not
    // depend on its text encoding; "Chefin" is the user from SetUp.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString inhalt = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(inhalt.startsWith(QStringLiteral("Datum;OPOS-Aktiv;User;gel")));
    EXPECT_TRUE(inhalt.contains(QStringLiteral(";nein;Chefin;0;OPOS-Einstellung wurde auf nein ge")));
}

TEST_F(OptionenDialogTest, OnlineVersteckt)
{
    // Online status hides the backup and transfer pages and disables the update choice.
    status.Online = true;
    TformOptionen dialog(status, *dm, dialoge);
    ASSERT_TRUE(dialog.vorbereiten(-1));
    EXPECT_FALSE(dialog.seiten->isTabVisible(TformOptionen::Datensicherung));
    EXPECT_FALSE(dialog.seiten->isTabVisible(TformOptionen::Onlineuebertragung));
    EXPECT_FALSE(dialog.cbProgrammupdate->isEnabled());
}

// A new installation has no update check yet: the last check counts from today.
TEST_F(OptionenDialogTest, LetzterAbrufOhneGespeichertePruefung)
{
    TformOptionen dialog(status, *dm, dialoge);
    ASSERT_TRUE(dialog.vorbereiten(-1));
    EXPECT_EQ(dialog.laLetzterUpdateAbruf->text(),
              QStringLiteral("letzter Abruf: ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}
