// Central settlement frame: regulators and partners with the refusals of
// duplicates, questions before removal and a regulator whose account is gone.
#include "accounts/ui/TfrmKooperationen.h"
#include "booking/KontenSpeicher.h"
#include "booking/OffenePostenSpeicher.h"
#include "AppFixture.h"

#include <QListWidget>
#include <QPushButton>

using namespace kivo;

namespace {

// Returns the list's visible texts in order, so whole lists can be compared in one step.
QStringList zeilen(QListWidget* liste)
{
    QStringList texte;
    for (int i = 0; i < liste->count(); ++i)
        texte << liste->item(i)->text();
    return texte;
}

} // namespace

class KooperationenTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        oeffnen();
        // Three shared suppliers; 89100 lies in a different number range from the other two.
        dm->Archiv().skriptAusfuehren(QString::fromUtf8(
            "INSERT INTO Lieferanten (Konto, Bezeichnung, Oeffentlich) VALUES (94100, 'Einkaufsring Süd', -1);"
            "INSERT INTO Lieferanten (Konto, Bezeichnung, Oeffentlich) VALUES (94200, 'Mühle Rhein', -1);"
            "INSERT INTO Lieferanten (Konto, Bezeichnung, Oeffentlich) VALUES (89100, 'Strom AG', -1);"));
    }
};

TEST_F(KooperationenTest, ReguliererUndPartnerPflegen)
{
    TfrmKooperationen frm(status, *dm, dialoge);
    QList<int> auswahl = {94100, 94100, 94200, 89100, 94200};
    // Each click that asks for a supplier takes the next queued number, and an empty queue returns
    // 0.
    frm.lieferantWaehlen = [&auswahl] { return auswahl.isEmpty() ? 0 : auswahl.takeFirst(); };
    frm.KooperationenEintragen();
    // With nothing selected after filling, Entfernen stays disabled.
    EXPECT_FALSE(frm.btnEntfernen->isEnabled());

    frm.btnNeu->click();
    EXPECT_EQ(zeilen(frm.lstZentralregulierer), QStringList{QString::fromUtf8("94100  Einkaufsring Süd")});
    frm.btnNeu->click();   // the same supplier again
    EXPECT_EQ(dialoge.texte().last(), QString::fromUtf8("Eine Zentralregulierung mit dem Lieferanten \"Einkaufsring Süd\" besteht bereits!"));

    frm.btnKontoHinzufuegen->click();
    frm.btnKontoHinzufuegen->click();
    // The partners are listed by account number, not in the order they were added.
    EXPECT_EQ(zeilen(frm.lstPartner), (QStringList{QStringLiteral("89100  Strom AG"), QString::fromUtf8("94200  Mühle Rhein")}));
    frm.btnKontoHinzufuegen->click();   // 94200 is a partner already
    EXPECT_EQ(dialoge.texte().last(), QString::fromUtf8("Der Lieferant \"Mühle Rhein\" befindet sich bereits in einer Zentralregulierung!"));
    // The stored settlement for 94100 returns three entries.
    EXPECT_EQ(OffenePostenSpeicher(dm->Daten()).regulierungspartner(94100).size(), 3);

    frm.lstPartner->setCurrentRow(0);
    ASSERT_TRUE(frm.btnKontoEntfernen->isEnabled());
    // The first removal is answered No and keeps all partners. The second is answered Yes and
    // removes 89100.
    dialoge.antworten({Antwort::Nein, Antwort::Ja});
    frm.btnKontoEntfernen->click();
    EXPECT_EQ(frm.lstPartner->count(), 2);
    frm.lstPartner->setCurrentRow(0);
    frm.btnKontoEntfernen->click();
    EXPECT_EQ(zeilen(frm.lstPartner), QStringList{QString::fromUtf8("94200  Mühle Rhein")});
    EXPECT_EQ(dialoge.fragen().last(), QStringLiteral("Möchten Sie den Partner 89100 wirklich aus der Zentralregulierung entfernen?"));

    // A regulator whose account was deleted elsewhere stays visible and removable.
    dm->Archiv().ausfuehren(QStringLiteral("DELETE FROM Lieferanten WHERE Konto=94100"));
    // Refilling after the supplier row was deleted shows the regulator with a placeholder name
    // instead of dropping it.
    frm.KooperationenEintragen();
    EXPECT_EQ(zeilen(frm.lstZentralregulierer), QStringList{QStringLiteral("94100  < Konto nicht gefunden >")});
    dialoge.antworten({Antwort::Ja});
    // Removing the regulator also clears its partners, so 94200 is no longer in any settlement.
    frm.btnEntfernen->click();
    EXPECT_EQ(frm.lstZentralregulierer->count(), 0);
    EXPECT_EQ(frm.lstPartner->count(), 0);
    EXPECT_FALSE(OffenePostenSpeicher(dm->Daten()).inKooperation(94200));
}
