// The pool panel as a user works it with the mouse: text marked in a field
// becomes a new learning entry, the arrows move to the neighbouring line.
#include "booking/ui/TfrmErfassungen.h"
#include "booking/ui/TfrmErfassungsliste.h"
#include "import/Lernregeln.h"
#include "import/ui/TformLernEintraege.h"
#include "import/ui/TframeBuchungsinfo.h"
#include "BuchungsFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace kivo::test {

class BuchungsinfoBedienungTest : public BuchungsFixture {
protected:
    void SetUp() override
    {
        BuchungsFixture::SetUp();
        status.Optionen.DatenImportAktiv = true;
        dm->Daten().skriptAusfuehren(QStringLiteral(
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (2, 1800, 2, 'Bank', -1, -1);"
            "INSERT INTO Erfassungen_Import (ID, BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, Betrag, Buchungsseite, "
            "Steuer, Buchungstext, mt940_Empfaenger, mt940_Kontonummer, mt940_Buchungstext, mt940_Verwendung, Festgeschrieben) VALUES "
            "(1, 1, 2, '2026-03-02 00:00:00', -1, 1800, 0, 1234.5, 'A', '', '', 'Stadtwerke Nord', 'DE02120300000000202051', "
            "'Lastschrift', 'Abschlag Strom', 0),"
            "(2, 2, 2, '2026-03-03 00:00:00', -1, 1800, 0, 80, 'A', '', '', 'Telefon AG', 'DE44500105175407324931', 'Lastschrift', "
            "'Rechnung 4711', 0),"
            "(3, 3, 2, '2026-03-04 00:00:00', -1, 1800, 0, 500, 'E', '', '', 'Kunde Meier', 'DE89370400440532013000', 'Gutschrift', "
            "'Rechnung 12', 0);"));
        bank.BereichID = 2;
        bank.Bereichsart = 2;
        bank.Konto = 1800;
        bank.Bezeichnung = QStringLiteral("Bank");
    }

    // The pool page of the bank area, shown in an active window.
    void poolZeigen(TfrmErfassungen& seite)
    {
        seite.resize(1200, 800);
        seite.show();
        QApplication::setActiveWindow(&seite);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&seite));
        seite.bereichOeffnen(bank);
        seite.ansichten->setCurrentIndex(1);
        ASSERT_EQ(seite.liste->zeilenAnzahl(), 3);
    }

    static QList<int> ausgewaehlteZeilen(TfrmErfassungen& seite)
    {
        QList<int> zeilen;
        for (const QModelIndex& i : seite.liste->tvErfassungen->selectionModel()->selectedRows())
            zeilen << i.row();
        return zeilen;
    }

    tBuchungsbereich bank;
};

// Marking part of a one-line field and clicking "Lerneintrag erstellen: …"
// opens the quick entry with that text and field, as the purpose box does.
TEST_F(BuchungsinfoBedienungTest, LerneintragAusEinemFeld)
{
    TfrmErfassungen seite(status, *dm, dialoge);
    poolZeigen(seite);
    TframeBuchungsinfo* info = seite.buchungsinfo;
    // The line of the Stadtwerke.
    for (int i = 0; i < 3 && info->edEmpfaenger->text() != QStringLiteral("Stadtwerke Nord"); ++i)
        seite.liste->zeileSetzen(i);
    ASSERT_EQ(info->edEmpfaenger->text(), QStringLiteral("Stadtwerke Nord"));

    struct Fall {
        QLineEdit* feld;
        int laenge;            // characters marked from the start
        int suchfeld;
        QString erwartet;      // the proposed search text
    };
    const QList<Fall> faelle{
        {info->edEmpfaenger, 10, Suchfeld::Empfaenger, QStringLiteral("Stadtwerke")},
        {info->edKontonummer, 22, Suchfeld::Kontonummer, QStringLiteral("DE02120300000000202051")},
        {info->edBuchungstext, 5, Suchfeld::Buchungstext, QStringLiteral("Lasts")},
        {info->edBetrag, 3, Suchfeld::Betrag, info->edBetrag->text()},   // an amount is always taken whole
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.feld->text().toStdString());
        QApplication::setActiveWindow(&seite);   // back from the quick entry
        ASSERT_TRUE(QTest::qWaitForWindowActive(&seite));
        QTest::mouseClick(f.feld, Qt::LeftButton);
        ASSERT_TRUE(f.feld->hasFocus());
        f.feld->setSelection(0, f.laenge);
        ASSERT_TRUE(info->btNeuerLerneintrag->isEnabled());
        EXPECT_EQ(info->btNeuerLerneintrag->text(), QStringLiteral("Lerneintrag erstellen: ") + f.erwartet);

        QString suchtext;
        int suchfeld = -1;
        bool geoeffnet = false;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TformLernEintraege*>(QApplication::activeModalWidget());
            if (!form)
                return;
            geoeffnet = true;
            suchtext = form->edSuchtext1->text();
            suchfeld = form->cbSuchfeld1->currentIndex();
            form->reject();
        });
        QTest::mouseClick(info->btNeuerLerneintrag, Qt::LeftButton);
        EXPECT_TRUE(geoeffnet);
        EXPECT_EQ(suchtext, f.erwartet);
        EXPECT_EQ(suchfeld, f.suchfeld);
        // The field keeps its marked text for another try.
        EXPECT_EQ(f.feld->selectedText(), f.feld->text().left(f.laenge));
    }
}

// ▶ and ◀ make the next or previous line the only selected one, so the
// panel shows it; at the ends they stay on the first or last line.
TEST_F(BuchungsinfoBedienungTest, PfeileWechselnZurNachbarzeile)
{
    TfrmErfassungen seite(status, *dm, dialoge);
    poolZeigen(seite);
    TframeBuchungsinfo* info = seite.buchungsinfo;
    // The recipients in the list's order, as the panel shows them.
    QStringList empfaenger;
    for (int i = 0; i < 3; ++i) {
        seite.liste->zeileSetzen(i);
        empfaenger << info->edEmpfaenger->text();
    }
    ASSERT_EQ(empfaenger.size(), 3);
    ASSERT_EQ(QSet<QString>(empfaenger.begin(), empfaenger.end()).size(), 3);
    seite.liste->zeileSetzen(0);
    struct Schritt {
        QPushButton* knopf;
        int zeile;
    };
    for (const Schritt& s : QList<Schritt>{{info->btVor, 1}, {info->btVor, 2}, {info->btVor, 2}, {info->btZurueck, 1}, {info->btZurueck, 0},
                                           {info->btZurueck, 0}}) {
        QTest::mouseClick(s.knopf, Qt::LeftButton);
        EXPECT_EQ(ausgewaehlteZeilen(seite), QList<int>{s.zeile});
        EXPECT_EQ(info->edEmpfaenger->text(), empfaenger[s.zeile]);
    }
    // From several marked lines the arrow goes on from the current one alone.
    seite.liste->zeileSetzen(1);
    seite.liste->zeileAuswaehlen(2);
    QTest::mouseClick(info->btVor, Qt::LeftButton);
    EXPECT_EQ(ausgewaehlteZeilen(seite), QList<int>{2});
    EXPECT_EQ(info->edEmpfaenger->text(), empfaenger[2]);
}

} // namespace kivo::test
