/*
 * Covers accounts that have no stored payment data. For such an account, the default read by
 * zvDatenLesen, the value from bankeinzug and the value BuchungPruefenMaske accepts must agree.
 * For a goods-in area (3) with supplier 94000 that value is collection, and for a customer-invoice
 * area (4) with customer 20200 it is none. A mask carrying the default saves without a question;
 * the opposite value asks once, and the queued "Nein" then stops saving.
 */
#include "booking/KontenSpeicher.h"
#include "booking/MaskenPruefung.h"
#include "BuchungsFixture.h"

using namespace kivo;

// An account without payment-data row: the value the mask fills in and the
// value the check compares with are the same (suppliers collect, customers pay).
class BankeinzugVorgabeTest : public test::BuchungsFixture {
protected:
    tBuchungsbereich we, ra;
    void SetUp() override
    {
        BuchungsFixture::SetUp();
        status.Optionen.OPOS = true;
        we.BereichID = 3;
        we.Bereichsart = 3;
        ra.BereichID = 4;
        ra.Bereichsart = 4;
    }
};

TEST_F(BankeinzugVorgabeTest, FehlendeZahlungsdatenFragenNicht)
{
    struct Fall { const tBuchungsbereich* bereich; const char* konto; const char* gkonto; bool einzug; };
    // Each case gives area, account, partner account and the expected collection default.
    const Fall faelle[] = {{&we, "5400", "94000", true}, {&ra, "4400", "20200", false}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.gkonto);
        KontenSpeicher konten(dm->Archiv());
        // Precondition: no payment-data row exists, so the value read next is the fallback and not
        // stored data.
        ASSERT_FALSE(konten.zvDatenLesen(status.MNr, QString::fromLatin1(f.gkonto).toInt()).gefunden);
        const bool vorgabe = konten.zvDatenLesen(status.MNr, QString::fromLatin1(f.gkonto).toInt()).Bankeinzug;
        EXPECT_EQ(vorgabe, f.einzug);
        EXPECT_EQ(konten.bankeinzug(status.MNr, QString::fromLatin1(f.gkonto).toInt()), f.einzug);
        MaskenInhalt m;
        m.bereich = f.bereich;
        m.Datum = QStringLiteral("12.03.2026");
        m.Konto = QString::fromLatin1(f.konto);
        m.GKonto = QString::fromLatin1(f.gkonto);
        m.Betrag = QStringLiteral("300,00");
        // Goods-in bookings are outgoing ("A"); customer invoices are incoming ("E").
        m.Seite = f.bereich->Bereichsart == 3 ? QStringLiteral("A") : QStringLiteral("E");
        m.Buchungstext = QStringLiteral("Rechnung");
        m.Rechnungsnummer = QStringLiteral("R7");
        m.Bankeinzug = vorgabe;
        dialoge.leeren();
        // A "Nein" is queued even where no question is expected; the empty question list below
        // then proves none was asked.
        dialoge.antworten({Antwort::Nein});
        tBuchung b;
        const MaskenErgebnis e = BuchungPruefenMaske(kontext(f.bereich->Bereichsart), m, -1, b);
        EXPECT_TRUE(e.speichern) << e.fehlerLabel.toStdString() << b.FehlerString.toStdString();
        EXPECT_TRUE(dialoge.fragen().isEmpty()) << dialoge.fragen().join(QLatin1Char('|')).toStdString();
        // The other value still asks.
        m.Bankeinzug = !vorgabe;
        dialoge.leeren();
        dialoge.antworten({Antwort::Nein});
        EXPECT_FALSE(BuchungPruefenMaske(kontext(f.bereich->Bereichsart), m, -1, b).speichern);
        ASSERT_EQ(dialoge.fragen().size(), 1);
        EXPECT_TRUE(dialoge.fragen()[0].startsWith(QStringLiteral("Der Bankeinzug dieser Rechnung weicht von dem im Stamm hinterlegten Bankeinzug ab!")));
    }
}
