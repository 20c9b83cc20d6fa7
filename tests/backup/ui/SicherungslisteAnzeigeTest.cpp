#include "backup/ui/TfrmDatenruecksicherung.h"
#include "backup/ui/TfrmDatensicherung.h"
#include "storage/DataModule.h"
#include "AppFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace kivo;

class SicherungslisteAnzeigeTest : public test::AppFixture {
protected:
    // A manual backup with the given mask into the given folder; returns its path.
    QString sichern(TfrmDatensicherung& schirm, const QString& ordner, const QString& maske)
    {
        schirm.edSpeicherort->setText(pfad(ordner));
        schirm.cbDateimaske->setEditText(maske);
        schirm.btnSicherungErstellen->click();
        return QDir(pfad(ordner)).filePath(schirm.laDateiname->text());
    }

    // Each row shows the file name and the date in full; the folder is in the tooltip.
    static void listePruefen(QTreeWidget* liste, const QStringList& dateien)
    {
        ASSERT_EQ(liste->topLevelItemCount(), dateien.size());
        const QFontMetrics fm(liste->font());
        QStringList tooltips;
        for (int i = 0; i < liste->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* e = liste->topLevelItem(i);
            EXPECT_EQ(e->text(0), QFileInfo(dateien[i]).fileName());
            tooltips << e->toolTip(0);
            EXPECT_EQ(e->text(1).size(), 19) << e->text(1).toStdString();   // dd.MM.yyyy hh:mm:ss
            for (int spalte : {0, 1})
                EXPECT_GE(liste->header()->sectionSize(spalte), fm.horizontalAdvance(e->text(spalte)))
                    << "Spalte " << spalte << ": " << e->text(spalte).toStdString();
        }
        for (const QString& datei : dateien)
            EXPECT_TRUE(tooltips.contains(QDir::toNativeSeparators(datei))) << datei.toStdString();
    }
};

// Two backups of the same name in different folders: both lists show names
// and dates uncut, and the tooltip tells the folders apart.
TEST_F(SicherungslisteAnzeigeTest, NameUndDatumDerPfadImTooltip)
{
    oeffnen();
    dm->ADOConnection_LogVerbinden();
    TfrmDatensicherung schirm(status, *dm, dialoge);
    schirm.resize(900, 600);
    schirm.show();
    schirm.AnsichtAnpassen();
    const QString mask = QStringLiteral("Sicherung_des_Mandanten_%MNr%_vom_%jjjj%_%mm%_%tt%");
    const QString erste = sichern(schirm, QStringLiteral("laufwerk/sicherungen/mandanten/erste"), mask);
    const QString zweite = sichern(schirm, QStringLiteral("laufwerk/sicherungen/mandanten/zweite"), mask);
    ASSERT_TRUE(QFileInfo::exists(zweite)) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    // The success notice comes in the window titled "Datensicherung".
    EXPECT_EQ(dialoge.meldungen().last().text, QStringLiteral("Datensicherung erfolgreich erstellt!"));
    EXPECT_EQ(dialoge.meldungen().last().titel, QStringLiteral("Datensicherung"));
    QApplication::processEvents();
    listePruefen(schirm.cxGrid_Sicherungen, {erste, zweite});

    TfrmDatenruecksicherung zurueck(status, *dm, dialoge);
    zurueck.resize(900, 600);
    zurueck.show();
    zurueck.AnsichtAnpassen(true);
    zurueck.rbRuecksicherungBetrieb->click();
    QApplication::processEvents();
    listePruefen(zurueck.cxGrid_Sicherungen, {erste, zweite});
    // A double click takes the full path of that row, not only its name.
    QTreeWidgetItem* zeile = zurueck.cxGrid_Sicherungen->topLevelItem(1);
    emit zurueck.cxGrid_Sicherungen->itemDoubleClicked(zeile, 0);
    EXPECT_EQ(zurueck.edDateiname->text(), zeile->toolTip(0));
}

// Before a kind of restore is chosen the screen shows only the kinds; the
// list, the file and its labels come with the choice.
TEST_F(SicherungslisteAnzeigeTest, RuecksicherungZeigtFelderErstNachWahl)
{
    oeffnen();
    dm->ADOConnection_LogVerbinden();
    TfrmDatenruecksicherung zurueck(status, *dm, dialoge);
    zurueck.resize(900, 600);
    zurueck.show();
    zurueck.AnsichtAnpassen(true);
    QList<QWidget*> felder{zurueck.cxGrid_Sicherungen, zurueck.edDateiname, zurueck.btnDateiauswahl, zurueck.laSicherungVom,
                           zurueck.laSicherungsGroesse};
    for (const char* name : {"laLetzteSicherungen", "laDateiname", "laDateiVom", "laDateigroesse"}) {
        auto* beschriftung = zurueck.findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(beschriftung, nullptr) << name;
        felder << beschriftung;
    }
    for (int i = 0; i < felder.size(); ++i)
        EXPECT_FALSE(felder[i]->isVisible()) << "Feld " << i;
    EXPECT_FALSE(zurueck.btnRuecksicherungStarten->isEnabled());
    // The kinds and the button are not spread over the page: they stay at its top.
    QApplication::processEvents();
    EXPECT_LT(zurueck.rbRuecksicherungBetriebsbereich->geometry().bottom(), zurueck.height() / 3);
    EXPECT_LT(zurueck.btnRuecksicherungStarten->geometry().bottom(), zurueck.height() / 3);

    zurueck.rbRuecksicherungBetriebsbereich->click();
    for (QWidget* w : felder)
        EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(zurueck.btnRuecksicherungStarten->isEnabled());
    zurueck.AnsichtAnpassen(true);
    for (QWidget* w : felder)
        EXPECT_FALSE(w->isVisible());
}
