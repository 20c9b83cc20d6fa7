// The booking list: split rows as detail level, receipt numbers sorted by
// their trailing number, the pop-up menu's rules, the stored layout, and
// the mask's month change.
#include "app/Benutzereinstellungen.h"
#include "booking/Maskenspalten.h"
#include "booking/ui/TBuchungsZeile.h"
#include "booking/ui/TformErfassungsSpalten.h"
#include "booking/ui/TframeErfassungsmaske.h"
#include "booking/ui/TfrmErfassungen.h"
#include "booking/ui/TfrmErfassungsliste.h"
#include "BuchungsFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace kivo::test {
namespace {

ErfassungsZeile zeile(int id, int buchungsID, bool haupt, const QString& belegnummer)
{
    ErfassungsZeile z;
    z.ID = id;
    z.BuchungsID = buchungsID;
    z.Hauptbuchung = haupt;
    z.Belegnummer = belegnummer;
    z.Belegdatum = QDate(2026, 3, 2);
    z.Betrag = Cent(1000) * id;
    z.Buchungsseite = QStringLiteral("E");
    return z;
}

using ErfassungslisteAnzeigeTest = BuchungsFixture;

TEST_F(ErfassungslisteAnzeigeTest, AufteilungenSortierungMenueUndLayout)
{
    TfrmErfassungen seite(status, *dm, dialoge);
    TfrmErfassungsliste& liste = *seite.liste;
    liste.zeilenSetzen({zeile(1, 1, true, QStringLiteral("K-03-10")), zeile(2, 2, true, QStringLiteral("K-03-9")),
                        zeile(3, 2, false, QStringLiteral("K-03-9"))},
                       1, true);
    ASSERT_EQ(liste.zeilenAnzahl(), 2);
    liste.twErfassungen->sortByColumn(TfrmErfassungsliste::Belegnummer, Qt::AscendingOrder);
    QTreeWidgetItem* erste = liste.twErfassungen->topLevelItem(0);
    EXPECT_EQ(erste->text(TfrmErfassungsliste::Belegnummer), QStringLiteral("K-03-9"));
    ASSERT_EQ(erste->childCount(), 1);
    // Date and text key stand on the main row only.
    EXPECT_EQ(erste->child(0)->text(TfrmErfassungsliste::Belegdatum), QString());
    EXPECT_EQ(erste->text(TfrmErfassungsliste::Belegdatum), QStringLiteral("02.03.2026"));

    // A split row opens neither editing nor deletion.
    erste->child(0)->setSelected(true);
    QMenu menue;
    seite.menueAufbauen(menue);
    for (QAction* a : menue.actions())
        if (a->text() == QStringLiteral("bearbeiten") || a->text() == QStringLiteral("löschen") || a->text() == QStringLiteral("Erfassungsverlauf")) {
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        }
    liste.twErfassungen->clearSelection();
    erste->setSelected(true);
    QMenu menue2;
    seite.menueAufbauen(menue2);
    for (QAction* a : menue2.actions())
        if (a->text() == QStringLiteral("bearbeiten")) {
            EXPECT_TRUE(a->isEnabled());
        }

    // The column form shows and hides columns and restores the default.
    TformErfassungsSpalten spalten(liste.twErfassungen, TfrmErfassungsliste::standardSpalten());
    spalten.lwSpalten->item(TfrmErfassungsliste::Rechnung)->setCheckState(Qt::Unchecked);
    spalten.lwSpalten->item(TfrmErfassungsliste::ID)->setCheckState(Qt::Checked);
    EXPECT_TRUE(liste.twErfassungen->isColumnHidden(TfrmErfassungsliste::Rechnung));
    EXPECT_FALSE(liste.twErfassungen->isColumnHidden(TfrmErfassungsliste::ID));
    spalten.standardWiederherstellen();
    EXPECT_FALSE(liste.twErfassungen->isColumnHidden(TfrmErfassungsliste::Rechnung));
    EXPECT_TRUE(liste.twErfassungen->isColumnHidden(TfrmErfassungsliste::ID));

    // The user's layout is kept in the area file and restored.
    liste.twErfassungen->setColumnHidden(TfrmErfassungsliste::Steuer, true);
    ErfassungslisteLayoutSpeichern(dm->Bereich(), status.BenutzerID, liste.layout());
    TfrmErfassungen neu(status, *dm, dialoge);
    EXPECT_TRUE(neu.liste->twErfassungen->isColumnHidden(TfrmErfassungsliste::Steuer));
    EXPECT_FALSE(neu.liste->twErfassungen->isColumnHidden(TfrmErfassungsliste::Erfassungstext));
}

TEST_F(ErfassungslisteAnzeigeTest, MonatWechselnUndSperre)
{
    TframeErfassungsmaske maske(status, *dm, dialoge);
    maske.show();
    tBuchungsbereich kasse;
    kasse.BereichID = 1;
    kasse.Bereichsart = 1;
    kasse.Konto = 1600;
    maske.bereichSetzen(&kasse);
    maske.BuchungsZeile->setText(Spalte::Datum, QStringLiteral("31.03.2026"));
    maske.monatWaehlen(2, 2026);
    EXPECT_EQ(maske.BuchungsZeile->text(Spalte::Datum), QStringLiteral("28.02.2026"));
    EXPECT_EQ(maske.btnMonat->text(), QStringLiteral("Monat: 02"));
    EXPECT_TRUE(maske.BuchungsZeile->isVisible());
    // A closed month takes the booking line and the buttons away.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (1, 2026)"));
    maske.monatWaehlen(1, 2026);
    EXPECT_FALSE(maske.BuchungsZeile->isVisible());
    EXPECT_FALSE(maske.pnKnoepfe->isVisible());
    // "+" in "Nr." draws the next number and moves on to the text.
    maske.monatWaehlen(3, 2026);
    maske.BuchungsZeile->setText(Spalte::Nr, QString());
    QTest::keyClick(maske.BuchungsZeile->zelle(Spalte::Nr), Qt::Key_Plus);
    EXPECT_EQ(maske.BuchungsZeile->text(Spalte::Nr), QStringLiteral("1"));
}

TEST_F(ErfassungslisteAnzeigeTest, ImportPoolAnsicht)
{
    status.Optionen.DatenImportAktiv = true;
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen_Import (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, "
                                          "Betrag, Buchungsseite, Steuer, Buchungstext, Festgeschrieben) VALUES "
                                          "(1, 1, '2026-03-05 00:00:00', -1, 1600, 4400, 20, 'E', '3', 'Einzahlung', 0)"));
    tBuchungsbereich kasse;
    kasse.BereichID = 1;
    kasse.Bereichsart = 1;
    kasse.Konto = 1600;
    TfrmErfassungen seite(status, *dm, dialoge);
    seite.show();
    seite.bereichOeffnen(kasse);
    ASSERT_TRUE(seite.ansichten->isVisible());
    EXPECT_EQ(seite.ansichten->tabText(1), QStringLiteral("Import-Pool (1)"));
    seite.ansichten->setCurrentIndex(1);
    EXPECT_EQ(seite.maske->ansicht(), Ansicht::ImportPool);
    EXPECT_FALSE(seite.maske->BuchungsZeile->isEnabled());
    ASSERT_EQ(seite.liste->zeilenAnzahl(), 1);
    seite.liste->twErfassungen->topLevelItem(0)->setSelected(true);
    seite.bearbeiten();
    EXPECT_TRUE(seite.maske->BuchungsZeile->isEnabled());
    EXPECT_EQ(seite.maske->BuchungsZeile->text(Spalte::Text), QStringLiteral("Einzahlung"));

    // In a closed month the pool stays shut.
    seite.ansichten->setCurrentIndex(0);
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (3, 2026)"));
    seite.ansichten->setCurrentIndex(1);
    EXPECT_EQ(seite.ansichten->currentIndex(), 0);
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Der aktuelle Erfassungsmonat ist bereits abgeschlossen!"));
}

} // namespace
} // namespace kivo::test
