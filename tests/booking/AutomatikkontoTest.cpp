/*
 * Checks that the tax key proposal and the booking mask both respect an automatic account's fixed
 * key. SetUp builds a cash area on account 1600, and barverkauf fills a cash-sale mask against
 * 4300 with whatever key a case needs. The first test calls SteuerschluesselErmitteln and
 * SteuerGegenAutomatikkonto directly. The second runs the full BuchungPruefenMaske with scripted
 * dialogue answers and checks both the question asked and the saving decision.
 */
#include "booking/MaskenPruefung.h"
#include "booking/Steuerschluessel.h"
#include "BuchungsFixture.h"

using namespace kivo;

// An automatic account (4300, fixed key 2) books its own tax: its key is
// proposed, and a contradicting key is asked about before anything is stored.
class AutomatikkontoTest : public test::BuchungsFixture {
protected:
    tBuchungsbereich kasse;
    void SetUp() override
    {
        BuchungsFixture::SetUp();
        // Set to ignore so that the cash balance option plays no part in whether these sales may
        // be saved.
        status.Optionen.KassenminusbestandIgnorieren = true;
        kasse.BereichID = 1;
        kasse.Konto = 1600;
        kasse.Bereichsart = 1;
    }
    // Built anew on each call from the archive and master databases; the last two values match the
    // fixture's working month 3/2026.
    SteuerKontext sk() { return {dm->Archiv(), dm->Stamm(), 77, 3, 2026}; }
    // An incoming ("E") sale of 10,70 from 1600 to 4300, which is 10,00 plus 7 % tax, dated
    // "10.03." with no year; only the tax key varies.
    MaskenInhalt barverkauf(const QString& steuer) const
    {
        MaskenInhalt m;
        m.bereich = &kasse;
        m.Datum = QStringLiteral("10.03.");
        m.Konto = QStringLiteral("1600");
        m.GKonto = QStringLiteral("4300");
        m.Betrag = QStringLiteral("10,70");
        m.Seite = QStringLiteral("E");
        m.Steuer = steuer;
        m.Buchungstext = QStringLiteral("Brot");
        return m;
    }
};

TEST_F(AutomatikkontoTest, VorschlagIstDerSchluesselDesAutomatikkontos)
{
    struct Fall { int art; const char* konto; const char* gkonto; const char* erwartet; };
    // Each case gives the area kind, account, contra account and the key the proposal must return.
    const Fall faelle[] = {
        {1, "1600", "4300", "2"},    // cash sale at 7 %: not the last listed key 3
        {1, "1600", "4400", "3"},
        {4, "4300", "20200", "2"},
        {3, "5300", "94000", "8"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.gkonto);
        const SteuerErgebnis e = SteuerschluesselErmitteln(sk(), f.art, QString::fromLatin1(f.konto), QString::fromLatin1(f.gkonto), QString(), true);
        EXPECT_EQ(e.Steuer, QString::fromLatin1(f.erwartet));
    }
    // No contradiction is reported for the account's own key 2, for key 0, or for contra account
    // 6815.
    EXPECT_FALSE(SteuerGegenAutomatikkonto(sk(), 1600, 4300, QStringLiteral("2")));
    EXPECT_FALSE(SteuerGegenAutomatikkonto(sk(), 1600, 4300, QStringLiteral("0")));
    EXPECT_FALSE(SteuerGegenAutomatikkonto(sk(), 1600, 6815, QStringLiteral("3")));
    // On a contradiction the result tests true and carries the automatic account and its fixed key
    // for the message.
    const AutomatikWiderspruch w = SteuerGegenAutomatikkonto(sk(), 1600, 4300, QStringLiteral("3"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w.konto, 4300);
    EXPECT_EQ(w.schluessel, QStringLiteral("2"));
}

TEST_F(AutomatikkontoTest, WiderspruchFragtVorDemSpeichern)
{
    struct Fall { const char* steuer; QList<Antwort> antworten; bool frage; bool speichern; };
    // Key 3 contradicts 4300's key 2 and asks once: "Nein" blocks saving and "Ja" lets it through,
    // while keys 2 and 0 save without asking.
    const Fall faelle[] = {
        {"2", {}, false, true},
        {"0", {}, false, true},
        {"3", {Antwort::Nein}, true, false},
        {"3", {Antwort::Ja}, true, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.steuer) + (f.speichern ? " ja" : " nein"));
        // Clears the recorded questions and queued answers, so that each case counts only its own
        // questions.
        dialoge.leeren();
        for (Antwort a : f.antworten)
            dialoge.antworten({a});
        tBuchung b;
        const MaskenErgebnis e = BuchungPruefenMaske(kontext(1), barverkauf(QString::fromLatin1(f.steuer)), -1, b);
        EXPECT_EQ(e.speichern, f.speichern) << e.fehlerLabel.toStdString();
        ASSERT_EQ(dialoge.fragen().size(), f.frage ? 1 : 0) << dialoge.fragen().join(QLatin1Char('|')).toStdString();
        if (f.frage)
            EXPECT_TRUE(dialoge.fragen()[0].startsWith(QStringLiteral("Das Konto 4300 ist ein Automatikkonto mit dem Steuerschlüssel 2.")));
        // A refusal reports the exact label, puts focus on the grid cell and marks column 6 as the
        // faulty one.
        if (!f.speichern) {
            EXPECT_EQ(e.fehlerLabel, QStringLiteral("Steuerschlüssel 3 widerspricht dem Automatikkonto 4300 (Schlüssel 2)!"));
            EXPECT_EQ(e.fokus, MaskenFokus::Zelle);
            EXPECT_EQ(b.FehlerSpalte, 6);
        }
    }
}
