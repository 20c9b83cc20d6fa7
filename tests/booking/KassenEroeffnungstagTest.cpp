/*
 * Checks whether StoppenWegenKassenMinusPruefung stops a payment (side "A") from account 1600
 * against an opening balance of 100,00 stored in Salden. It asks at most once per case, and the
 * queued answer is always "Nein". The table runs twice: first with the daily account sums not
 * built, then after KontosummenSpeicher rebuilds them. Both ways of finding the balance must give
 * the same verdicts.
 */
#include "booking/KontosummenSpeicher.h"
#include "booking/Pruefungen.h"
#include "BuchungsFixture.h"

using namespace kivo;

// The cash area opens on 01.03. with 100,00; a payment on that very day
// is paid from the opening balance.
class KassenEroeffnungstagTest : public test::BuchungsFixture {
protected:
    void SetUp() override
    {
        BuchungsFixture::SetUp();
        // OPOS and the invoice-number requirement are off, so the only question any case can raise
        // comes from the balance check.
        status.Optionen.OPOS = false;
        status.Optionen.RechNrPflicht = false;
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1600, '2026-03-01 00:00:00', 100.0)"));
    }
};

TEST_F(KassenEroeffnungstagTest, ZahlungAmTagDesAnfangsbestands)
{
    struct Fall { QDate datum; double betrag; bool frage; };
    // 100,00 equals the opening balance exactly and passes. 100,01 overdraws by one cent and must
    // ask. The same 65,40 on the next day must pass too.
    const Fall faelle[] = {
        {QDate(2026, 3, 1), 65.40, false},
        {QDate(2026, 3, 1), 100.00, false},
        {QDate(2026, 3, 1), 100.01, true},
        {QDate(2026, 3, 2), 65.40, false},
    };
    for (const bool tagessummen : {false, true}) {
        if (tagessummen)
            KontosummenSpeicher(dm->Daten()).neuAufbauen();
        for (const Fall& f : faelle) {
            tBuchung b;
            tBuchungsListenEintrag z;
            z.BuchungsbereichID = 1;
            z.BelegDatum = f.datum;
            z.Konto = 1600;
            z.GKonto = 6815;
            z.Betrag = Betrag::ausDouble(f.betrag);
            z.Buchungsseite = QStringLiteral("A");
            b.BuchungsListe << z;
            dialoge.leeren();
            // The answer is queued even for cases that expect no question, so it is unused there.
            // The size check below shows whether a question was asked.
            dialoge.antworten({Antwort::Nein});
            const PruefKontext k{status, *dm, dialoge, Ansicht::Erfassungen, 1};
            EXPECT_EQ(StoppenWegenKassenMinusPruefung(k, b, -1, -1), f.frage) << f.datum.toString().toStdString() << ' ' << f.betrag;
            EXPECT_EQ(dialoge.fragen().size(), f.frage ? 1 : 0) << f.datum.toString().toStdString() << ' ' << f.betrag;
        }
    }
}
