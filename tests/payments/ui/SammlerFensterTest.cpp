// The collector booking window as a user works it.
#include "app/Rechte.h"
#include "payments/ui/TformZVVerbuchung.h"
#include "BuchungsFixture.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace kivo::test {
namespace {

// Before each test, one cover letter with ID 5 and BuchungID 0 is stored, together with one
// transfer of 1.037,90 under the same ID.
class SammlerFensterTest : public BuchungsFixture {
protected:
    void SetUp() override
    {
        BuchungsFixture::SetUp();
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO ZVBegleitschreiben (ID, BereichsBezeichnung, ErstelltAm, BuchungID) "
                                              "VALUES (5, 'Sparkasse', '2026-03-09 10:00:00', 0)"));
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO ZVUeberweisungen (ID, Empfaenger, Rechnungsnummer, ZahlBetrag) VALUES (5, 'Mühle', 'R1', 1037.90)"));
    }
};

TEST_F(SammlerFensterTest, EntfernenNurMitZahlungsrecht)
{
    const int ohne = benutzerAnlegen(QStringLiteral("Aushilfe"), 2);
    const int mit = benutzerAnlegen(QStringLiteral("Buchhaltung"), 2);
    rechtGeben(mit, status.MNr, Recht::Zahlungsverkehr);
    // Three cases: a user without the payment right, a user with it but read-only, and the same
    // user writable. Only the last one sets BuchungID to −1.
    struct Fall { int id; bool nurLesen; bool entfernt; };
    const Fall faelle[] = {{ohne, false, false}, {mit, true, false}, {mit, false, true}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.id);
        // BuchungID is reset for each case, since an earlier pass may have set it to −1.
        dm->Daten().ausfuehren(QStringLiteral("UPDATE ZVBegleitschreiben SET BuchungID=0"));
        status.BenutzerID = f.id;
        status.UserStatus = 2;
        status.NurLesen = f.nurLesen;
        dialoge.leeren();
        dialoge.antworten({Antwort::Ja});
        TformZVVerbuchung form(status, *dm, dialoge);
        // −103790 cents are shown unsigned as 1.037,90 in the title and in column 5.
        form.vorbereiten(true, Cent(-103790));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Sammler-Verbuchung [Betrag: 1.037,90]"));
        ASSERT_EQ(form.twSammler->topLevelItemCount(), 1);
        EXPECT_EQ(form.twSammler->topLevelItem(0)->text(5), QStringLiteral("1.037,90"));
        form.twSammler->setCurrentItem(form.twSammler->topLevelItem(0));
        form.entfernenClick();
        const qint64 buchung = dm->Daten().einzelwert(QStringLiteral("SELECT BuchungID FROM ZVBegleitschreiben WHERE ID=5")).toLongLong();
        EXPECT_EQ(buchung, f.entfernt ? -1 : 0);
        if (!f.entfernt) {
            ASSERT_FALSE(dialoge.meldungen().isEmpty());
            EXPECT_EQ(dialoge.meldungen().last().text, QStringLiteral("Sie haben hierfür keine Berechtigung!"));
            // Refused cases give a message before any question, so the queued Ja stays unused.
            EXPECT_TRUE(dialoge.fragen().isEmpty());
        }
    }
}

} // namespace
} // namespace kivo::test
