/*
 * Drives the backup and restore screens and the program end the way a user would, then checks the
 * files on disk, the database contents and the backup log. A backup made with a file mask must be
 * listed and then restored, undoing a booking made after it. The automatic backup at program end
 * is hooked in through AutoSicherungRegistrieren and must be unhooked afterwards, so that it does
 * not carry over into other tests.
 */
#include "app/Programmende.h"
#include "app/ui/TformHauptForm.h"
#include "backup/Datensicherung.h"
#include "backup/ui/TfrmDatenruecksicherung.h"
#include "backup/ui/TfrmDatensicherung.h"
#include "common/Datum.h"
#include "storage/DataModule.h"
#include "storage/Pfade.h"
#include "AppFixture.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTreeWidget>

using namespace kivo;

class SicherungsbildschirmeTest : public test::AppFixture {};

// A backup made on the backup screen with a mask, listed there and on the
// restore screen, restored from there: the later booking is gone.
TEST_F(SicherungsbildschirmeTest, SichernUndZurueckladen)
{
    oeffnen();
    dm->ADOConnection_LogVerbinden();
    TfrmDatensicherung sichern(status, *dm, dialoge);
    sichern.show();
    sichern.AnsichtAnpassen();
    sichern.edSpeicherort->setText(pfad(QStringLiteral("sicherungen")));
    // %MNr% becomes the company number 50240 and .dasi is appended, as the label shows.
    sichern.cbDateimaske->setEditText(QStringLiteral("Mandant_#%MNr%"));
    EXPECT_EQ(sichern.laDateiname->text(), QStringLiteral("Mandant_#50240.dasi"));
    // The mask field drops characters that are not allowed in a file name: "a/b?c" becomes "abc".
    sichern.cbDateimaske->setEditText(QStringLiteral("a/b?c"));   // not allowed in a file name
    EXPECT_EQ(sichern.cbDateimaske->currentText(), QStringLiteral("abc"));
    sichern.cbDateimaske->setEditText(QStringLiteral("Mandant_#%MNr%"));
    // The backup is written into the folder from edSpeicherort under the mask's name.
    sichern.btnSicherungErstellen->click();
    const QString datei = pfad(QStringLiteral("sicherungen/Mandant_#50240.dasi"));
    ASSERT_TRUE(QFileInfo::exists(datei)) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(sichern.cxGrid_Sicherungen->topLevelItemCount(), 1);

    // This booking comes after the backup, so a correct restore must remove it again.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, Betrag, "
                                          "Buchungsseite) VALUES (1, 1, ?, -1, 1600, 8400, 10.0, 'E')"),
                           {QDate(2026, 3, 1)});
    TfrmDatenruecksicherung zurueck(status, *dm, dialoge);
    zurueck.show();
    zurueck.AnsichtAnpassen(true);
    // Starting stays disabled until a kind of restore is chosen.
    EXPECT_FALSE(zurueck.btnRuecksicherungStarten->isEnabled());
    EXPECT_EQ(zurueck.cxGrid_Sicherungen->topLevelItemCount(), 1);
    zurueck.rbRuecksicherungBetrieb->click();
    EXPECT_TRUE(zurueck.btnRuecksicherungStarten->isEnabled());
    zurueck.edDateiname->setText(datei);
    EXPECT_TRUE(zurueck.laSicherungsGroesse->text().endsWith(QStringLiteral(" kb")));
    QSignalSpy ende(&zurueck, &TfrmDatenruecksicherung::zurueckgeladen);
    // Answers the confirmation question with Ja, so the restore goes ahead.
    dialoge.antworten({Antwort::Ja});
    zurueck.btnRuecksicherungStarten->click();
    ASSERT_EQ(ende.count(), 1) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialoge.meldungen().last().text.startsWith(QStringLiteral("Die Datenrücksicherung wurde erfolgreich durchgeführt.")));
    // Reopens the databases, because the restore has replaced their files.
    oeffnen();
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")).toInt(), 0);
}

// At program end the automatic backup of the weekday is written and listed;
// an older single-file archive of the area is saved by the quick backup and
// then removed.
TEST_F(SicherungsbildschirmeTest, SicherungBeimProgrammende)
{
    oeffnen();
    status.BenutzerName = QStringLiteral("Chefin");
    status.Optionen.AutoSicherungBeimBeenden = true;
    status.Optionen.AutoSicherungVorherNachfragen = false;
    dialoge.setzeErsatzAntwort(Antwort::Ja);
    // The registered function runs the automatic backup when the main form closes; true marks it
    // as automatic.
    AutoSicherungRegistrieren([this](ProgrammStatus& s, storage::TDataModule1& d, const QString& datei) {
        return SicherungErstellen(s, d, dialoge, datei, true, false);
    });
    const QString altesArchiv = storage::AltArchivDateiName(root(), QStringLiteral("b1"));
    // A copy of the area file stands in as the older single-file archive that the program end has
    // to deal with.
    QFile::copy(storage::BereichDateiName(root(), QStringLiteral("b1")), altesArchiv);
    {
        // Closing the form inside this scope triggers the program-end backup.
        TformHauptForm form(status, *dm, dialoge, {});
        form.FormShow();
        form.close();
    }
    AutoSicherungRegistrieren({});
    const QString ordner = storage::SicherungsVerzeichnis(root(), QStringLiteral("b1"));
    // The automatic backup is named after today's short weekday, so the expected name changes with
    // the date.
    const QString wochentag = ordner + QStringLiteral("/AutoSicherung_b1_%1.dasi").arg(WochentagKurz(QDate::currentDate()));
    EXPECT_TRUE(QFileInfo::exists(wochentag)) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(ordner + QStringLiteral("/AutoSicherung_QuickDaSi_b1.dasi")));
    EXPECT_FALSE(QFileInfo::exists(altesArchiv));
    dm->ADOConnection_LogVerbinden();
    const auto liste = SicherungsprotokollSpeicher(dm->Log()).liste(QStringLiteral("b1"));
    // The backup log of area b1 is expected to hold exactly two entries.
    EXPECT_EQ(liste.size(), 2);
}
