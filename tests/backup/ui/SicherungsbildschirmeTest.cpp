#include "backup/ui/TfrmDatenruecksicherung.h"
#include "backup/ui/TfrmDatensicherung.h"
#include "storage/DataModule.h"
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
    sichern.cbDateimaske->setEditText(QStringLiteral("Mandant_#%MNr%"));
    EXPECT_EQ(sichern.laDateiname->text(), QStringLiteral("Mandant_#50240.dasi"));
    sichern.cbDateimaske->setEditText(QStringLiteral("a/b?c"));   // not allowed in a file name
    EXPECT_EQ(sichern.cbDateimaske->currentText(), QStringLiteral("abc"));
    sichern.cbDateimaske->setEditText(QStringLiteral("Mandant_#%MNr%"));
    sichern.btnSicherungErstellen->click();
    const QString datei = pfad(QStringLiteral("sicherungen/Mandant_#50240.dasi"));
    ASSERT_TRUE(QFileInfo::exists(datei)) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(sichern.cxGrid_Sicherungen->topLevelItemCount(), 1);

    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, Betrag, "
                                          "Buchungsseite) VALUES (1, 1, ?, -1, 1600, 8400, 10.0, 'E')"),
                           {QDate(2026, 3, 1)});
    TfrmDatenruecksicherung zurueck(status, *dm, dialoge);
    zurueck.show();
    zurueck.AnsichtAnpassen(true);
    EXPECT_FALSE(zurueck.btnRuecksicherungStarten->isEnabled());
    EXPECT_EQ(zurueck.cxGrid_Sicherungen->topLevelItemCount(), 1);
    zurueck.rbRuecksicherungBetrieb->click();
    EXPECT_TRUE(zurueck.btnRuecksicherungStarten->isEnabled());
    zurueck.edDateiname->setText(datei);
    EXPECT_TRUE(zurueck.laSicherungsGroesse->text().endsWith(QStringLiteral(" kb")));
    QSignalSpy ende(&zurueck, &TfrmDatenruecksicherung::zurueckgeladen);
    dialoge.antworten({Antwort::Ja});
    zurueck.btnRuecksicherungStarten->click();
    ASSERT_EQ(ende.count(), 1) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialoge.meldungen().last().text.startsWith(QStringLiteral("Die Datenrücksicherung wurde erfolgreich durchgeführt.")));
    oeffnen();
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")).toInt(), 0);
}
