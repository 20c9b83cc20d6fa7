#include "booking/Saldenanzeige.h"
#include "import/ui/TframeBuchungsinfo.h"
#include <QLineEdit>
#include <QRadioButton>
#include <QColor>
#include <QLabel>
#include <QPushButton>
#include "booking/ui/ErfassungslistenModell.h"
#include "booking/ui/TfrmErfassungenImport.h"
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
#include <QTreeView>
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
    liste.tvErfassungen->sortByColumn(TfrmErfassungsliste::Belegnummer, Qt::AscendingOrder);
    EXPECT_EQ(liste.zellText(0, TfrmErfassungsliste::Belegnummer), QStringLiteral("K-03-9"));
    ASSERT_EQ(liste.aufteilungsAnzahl(0), 1);
    // Date and text key stand on the main row only.
    EXPECT_EQ(liste.zellText(0, TfrmErfassungsliste::Belegdatum, 0), QString());
    EXPECT_EQ(liste.zellText(0, TfrmErfassungsliste::Belegdatum), QStringLiteral("02.03.2026"));

    // A saved booking takes its sorted place and keeps the selection; one that left the list goes.
    liste.buchungAuswaehlen(1);
    liste.buchungAktualisieren(4, {zeile(4, 4, true, QStringLiteral("K-03-5"))});
    ASSERT_EQ(liste.zeilenAnzahl(), 3);
    EXPECT_EQ(liste.zellText(0, TfrmErfassungsliste::Belegnummer), QStringLiteral("K-03-5"));
    EXPECT_EQ(liste.zellText(2, TfrmErfassungsliste::Belegnummer), QStringLiteral("K-03-10"));
    ASSERT_NE(liste.ersteAuswahl(), nullptr);
    EXPECT_EQ(liste.ersteAuswahl()->BuchungsID, 1);
    liste.buchungAktualisieren(4, {zeile(4, 4, true, QStringLiteral("K-03-11"))});
    EXPECT_EQ(liste.zellText(2, TfrmErfassungsliste::Belegnummer), QStringLiteral("K-03-11"));
    liste.buchungAktualisieren(4, {});
    ASSERT_EQ(liste.zeilenAnzahl(), 2);
    EXPECT_EQ(liste.zellText(1, TfrmErfassungsliste::Belegnummer), QStringLiteral("K-03-10"));
    liste.tvErfassungen->clearSelection();

    // A split row opens neither editing nor deletion.
    liste.zeileAuswaehlen(0, 0);
    QMenu menue;
    seite.menueAufbauen(menue);
    for (QAction* a : menue.actions())
        if (a->text() == QStringLiteral("bearbeiten") || a->text() == QStringLiteral("löschen") || a->text() == QStringLiteral("Erfassungsverlauf")) {
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        }
    liste.tvErfassungen->clearSelection();
    liste.zeileAuswaehlen(0);
    QMenu menue2;
    seite.menueAufbauen(menue2);
    for (QAction* a : menue2.actions())
        if (a->text() == QStringLiteral("bearbeiten")) {
            EXPECT_TRUE(a->isEnabled());
        }
    // "Aufteilung an/aus" switches the option in memory, back and forth.
    const bool vorher = status.Optionen.AufteilungInBuchungsListeAnzeigen;
    QAction* umschalten = nullptr;
    for (QAction* a : menue2.actions())
        if (a->text() == QStringLiteral("Aufteilung an/aus"))
            umschalten = a;
    ASSERT_NE(umschalten, nullptr);
    // Chosen by keyboard in the open pop-up menu.
    const auto perTaste = [&] {
        menue2.popup(QPoint(0, 0));
        menue2.setActiveAction(umschalten);
        QTest::keyClick(&menue2, Qt::Key_Return);
    };
    perTaste();
    EXPECT_EQ(status.Optionen.AufteilungInBuchungsListeAnzeigen, !vorher);
    perTaste();
    EXPECT_EQ(status.Optionen.AufteilungInBuchungsListeAnzeigen, vorher);

    // The column form shows and hides columns and restores the default.
    TformErfassungsSpalten spalten(liste.tvErfassungen, TfrmErfassungsliste::standardSpalten());
    spalten.lwSpalten->item(TfrmErfassungsliste::Rechnung)->setCheckState(Qt::Unchecked);
    spalten.lwSpalten->item(TfrmErfassungsliste::ID)->setCheckState(Qt::Checked);
    EXPECT_TRUE(liste.tvErfassungen->isColumnHidden(TfrmErfassungsliste::Rechnung));
    EXPECT_FALSE(liste.tvErfassungen->isColumnHidden(TfrmErfassungsliste::ID));
    spalten.standardWiederherstellen();
    EXPECT_FALSE(liste.tvErfassungen->isColumnHidden(TfrmErfassungsliste::Rechnung));
    EXPECT_TRUE(liste.tvErfassungen->isColumnHidden(TfrmErfassungsliste::ID));

    // The user's layout is kept in the area file and restored.
    liste.tvErfassungen->setColumnHidden(TfrmErfassungsliste::Steuer, true);
    ErfassungslisteLayoutSpeichern(dm->Bereich(), status.BenutzerID, liste.layout());
    TfrmErfassungen neu(status, *dm, dialoge);
    EXPECT_TRUE(neu.liste->tvErfassungen->isColumnHidden(TfrmErfassungsliste::Steuer));
    EXPECT_FALSE(neu.liste->tvErfassungen->isColumnHidden(TfrmErfassungsliste::Erfassungstext));

    // Another user signs in on the same window: the list takes that user's layout, and the first
    // user's row is not overwritten with it.
    const int ersterBenutzer = status.BenutzerID;
    const QByteArray ersterStand = ErfassungslisteLayoutLesen(dm->Bereich(), ersterBenutzer);
    status.BenutzerID = ersterBenutzer + 1;
    tBuchungsbereich kasse;
    kasse.BereichID = 1;
    kasse.Bereichsart = 1;
    kasse.Konto = 1600;
    neu.bereichOeffnen(kasse);
    EXPECT_FALSE(neu.liste->tvErfassungen->isColumnHidden(TfrmErfassungsliste::Steuer));
    EXPECT_EQ(ErfassungslisteLayoutLesen(dm->Bereich(), ersterBenutzer), ersterStand);
    status.BenutzerID = ersterBenutzer;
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
    seite.liste->zeileAuswaehlen(0);
    seite.bearbeiten();
    EXPECT_TRUE(seite.maske->BuchungsZeile->isEnabled());
    EXPECT_EQ(seite.maske->BuchungsZeile->text(Spalte::Text), QStringLiteral("Einzahlung"));

    // The line beside the pool: assigned by hand to another account, then back by posting.
    seite.liste->zeileAuswaehlen(0);
    EXPECT_EQ(seite.buchungsinfo->edBetrag->text(), QStringLiteral("20,00"));
    seite.buchungsinfo->rbManuell->setChecked(true);
    seite.buchungsinfo->edKontoTs->setText(QStringLiteral("99"));
    seite.buchungsinfo->btSpeichern->click();
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Textschlüssel oder Konto nicht gefunden!"));
    seite.buchungsinfo->edKontoTs->setText(QStringLiteral("4400"));
    seite.buchungsinfo->btSpeichern->click();
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT BuchungsInfoArt FROM Erfassungen_Import")).toInt(), 2);

    // The review panel: a complete line is green; automatic posting books it and empties the pool.
    ASSERT_TRUE(seite.importPanel->isVisible());
    EXPECT_FALSE(seite.importPanel->btSammler->isVisible());   // cash book
    const QModelIndex erste = seite.liste->tvErfassungen->model()->index(0, 0);
    EXPECT_EQ(erste.data(Qt::BackgroundRole).value<QColor>(), ImportPoolFarbe(ImportPoolStand::Vollstaendig));
    seite.maske->BuchungsmaskeLeeren(false, true, true);
    const SaldenWerte vorher = SaldenAnzeigeBerechnen(status, *dm, kasse, true);
    const QString saldoVorher = seite.maske->laSaldoWert[2]->text();
    seite.importPanel->btAutomatisch->click();
    EXPECT_EQ(seite.liste->zeilenAnzahl(), 0) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    // The sums shown follow the posted line at once, and the emptied pool leaves the panel empty.
    const SaldenWerte nachher = SaldenAnzeigeBerechnen(status, *dm, kasse, true);
    ASSERT_TRUE(nachher.sichtbar);
    ASSERT_NE(nachher.wert3, vorher.wert3);
    EXPECT_NE(seite.maske->laSaldoWert[2]->text(), saldoVorher);
    EXPECT_TRUE(seite.buchungsinfo->edBetrag->text().isEmpty()) << seite.buchungsinfo->edBetrag->text().toStdString();
    EXPECT_EQ(seite.ansichten->tabText(1), QStringLiteral("Import-Pool (0)"));
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE GKonto=4400")).toInt(), 1);
    EXPECT_TRUE(seite.importPanel->btAutomatisch->isVisible());

    // Two lines, the first without counter account: automatic posting stops
    // there and loads it; completed in the mask and saved with F9, the pass
    // goes on and books the second.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen_Import (ID, BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, "
                                          "Betrag, Buchungsseite, Steuer, Buchungstext, Festgeschrieben) VALUES "
                                          "(11, 11, 1, '2026-03-06 00:00:00', -1, 1600, 0, 7, 'E', '3', 'offen', 0), "
                                          "(12, 12, 1, '2026-03-07 00:00:00', -1, 1600, 4400, 8, 'E', '3', 'fertig', 0)"));
    seite.ErfassungenEintragenBereich();
    dialoge.antworten({Antwort::OK});
    seite.importPanel->btAutomatisch->click();
    ASSERT_TRUE(seite.importPanel->btStoppen->isVisible());
    EXPECT_EQ(seite.maske->BuchungsZeile->text(Spalte::Text), QStringLiteral("offen"));
    QLineEdit* gkonto = seite.maske->BuchungsZeile->zelle(Spalte::GKonto);
    gkonto->setText(QStringLiteral("4400"));
    QTest::keyClick(gkonto, Qt::Key_F9);
    EXPECT_EQ(seite.liste->zeilenAnzahl(), 0) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(seite.importPanel->btStoppen->isVisible());
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE GKonto=4400")).toInt(), 3);

    // In a closed month the pool stays shut.
    seite.ansichten->setCurrentIndex(0);
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (3, 2026)"));
    seite.ansichten->setCurrentIndex(1);
    EXPECT_EQ(seite.ansichten->currentIndex(), 0);
    EXPECT_EQ(dialoge.texte().last(), QStringLiteral("Der aktuelle Erfassungsmonat ist bereits abgeschlossen!"));
}

} // namespace
} // namespace kivo::test
