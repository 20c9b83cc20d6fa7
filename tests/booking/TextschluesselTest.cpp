/*
 * Tests the text-key helpers of booking entry: placeholder expansion from the receipt date, the
 * booking moment and typed answers; splitting an amount over accounts with the remainder in row 0;
 * loading the split accounts of an area and a text key; applying a key to the entry mask; and
 * resolving a typed account or key name. The fixture supplies the data module `dm` and `status`.
 * Each key test first inserts its Textschluessel rows through the archive script, and every later
 * read depends on those rows.
 */
#include "booking/Aufteilung.h"
#include "booking/MaskenPruefung.h"
#include "booking/Platzhalter.h"
#include "booking/Textschluessel.h"
#include "BuchungsFixture.h"

using namespace kivo;

TEST(PlatzhalterTest, Belegdatum_Buchungszeit_und_manuelle_Eingabe)
{
    // Fixed booking moment. The B-placeholders read it instead of the receipt date, so the last
    // case expects 15.12.2026 09:05:07 although its receipt date is invalid.
    const QDateTime jetzt(QDate(2026, 12, 15), QTime(9, 5, 7));
    struct Fall {
        const char* text;
        QDate beleg;
        const char* erwartet;
    };
    // Worked quarters for 1 Feb 2026: current Q1, previous Q4, next Q2. For 30 Nov 2026: current
    // Q4, previous Q3, next Q1, wrapping at both ends.
    const Fall faelle[] = {
        {"Miete %Monat2%/%Jahr4%", QDate(2016, 1, 5), "Miete 01/2016"},
        {"Miete %VMonat2%/%Jahr4%", QDate(2016, 1, 5), "Miete 12/2016"},   // no year roll-over
        {"%FMonat1%.%jahr2% %fmonat2%", QDate(2016, 12, 5), "1.16 01"},     // case does not matter
        {"Q%lQ% Q%dQ% Q%nQ%", QDate(2026, 2, 1), "Q4 Q1 Q2"},
        {"Q%lQ% Q%dQ% Q%nQ%", QDate(2026, 11, 30), "Q3 Q4 Q1"},
        {"%Datum% %Monat1% %Monat1%", QDate(2026, 3, 9), "09.03.2026 3 3"},
        {"ohne %Datum%", QDate(), "ohne %Datum%"},                          // no valid receipt date
        {"%BDatum% %BZeit% %BMonat1% %BMonat2% %BJahr2% %BJahr4%", QDate(), "15.12.2026 09:05:07 12 12 26 2026"},
    };
    // An empty answer callback is passed because none of these texts contains %%.
    for (const Fall& f : faelle)
        EXPECT_EQ(BuchungstextMitPlatzhaltern(QString::fromUtf8(f.text), f.beleg, jetzt, {}), QString::fromUtf8(f.erwartet)) << f.text;

    QStringList gefragt;
    QStringList antworten = {QStringLiteral("Strom"), QStringLiteral("50%%")};
    // The callback gets the text as expanded so far and returns the replacement for the next %%.
    // It is called once per %% of the original text.
    const QString text = BuchungstextMitPlatzhaltern(QStringLiteral("%% für %%"), QDate(), jetzt, [&](const QString& bisher) {
        gefragt << bisher;
        return antworten.takeFirst();
    });
    EXPECT_EQ(text, QStringLiteral("Strom für 50%%"));   // asked twice; typed text is not expanded again
    // The second prompt already shows the first answer in place.
    EXPECT_EQ(gefragt, (QStringList{QStringLiteral("%% für %%"), QStringLiteral("Strom für %%")}));
}

class AufteilungTest : public test::BuchungsFixture {
protected:
    // Builds an area record; art is the Bereichsart that decides how split loading treats the
    // area.
    static tBuchungsbereich bereich(int id, int konto, const QString& name, int art)
    {
        tBuchungsbereich b;
        b.BereichID = id;
        b.Konto = konto;
        b.Bezeichnung = name;
        b.Bereichsart = art;
        return b;
    }
    // A cash area (kind 1, account 1600) and a goods-in area (kind 3) with no account of its own.
    tBuchungsbereich kasse = bereich(1, 1600, QStringLiteral("Kasse"), 1);
    tBuchungsbereich we = bereich(3, 0, QStringLiteral("WE"), 3);
};

TEST_F(AufteilungTest, RestbetragInZeileNull)
{
    // Row 0 is left empty because it receives the remainder, which is also returned: 100,00 −
    // 30,00 − 20,00 = 50,00.
    QList<AufteilungsZeile> zeilen = {{}, {6815, QStringLiteral("30,00"), {}, {}}, {6800, QStringLiteral("20,00"), {}, {}}};
    EXPECT_EQ(AufteilungDurchRechnen(QStringLiteral("100,00"), zeilen), 50.0_eur);
    EXPECT_EQ(zeilen[0].Betrag, QStringLiteral("50,00"));
    zeilen[2].Betrag = QStringLiteral("70");   // without a comma: cents
    AufteilungDurchRechnen(QStringLiteral("100,00"), zeilen);
    EXPECT_EQ(zeilen[0].Betrag, QStringLiteral("69,30"));
    // Thousands separators are read: 100 − 30 − 1080 = −1010, written back with sign and
    // separator.
    zeilen[2].Betrag = QStringLiteral("1.080,00");
    EXPECT_EQ(AufteilungDurchRechnen(QStringLiteral("100,00"), zeilen), -1010.0_eur);
    EXPECT_EQ(zeilen[0].Betrag, QStringLiteral("-1.010,00"));
    // An unreadable amount counts as zero: 100 − 30 = 70.
    zeilen[2].Betrag = QStringLiteral("abc");
    EXPECT_EQ(AufteilungDurchRechnen(QStringLiteral("100,00"), zeilen), 70.0_eur);
}

TEST_F(AufteilungTest, StartenMitBereichsUndSchluesselkonten)
{
    // With a zero amount and no text key, no split is started.
    EXPECT_FALSE(AufteilungskontenLaden(*dm, status, kasse, 1600, 6815, QStringLiteral("0,00"), QStringLiteral("9"), nullptr).gestartet);

    AufteilungskontenBestuecken(*dm, status);
    AufteilungskontenBestuecken(*dm, status);   // areas that have accounts keep them
    // The count is taken after the second stocking, so it reflects one set of accounts per area.
    const qint64 anzahl = zahl(QStringLiteral("SELECT COUNT(*) FROM AufteilungskontenBereich WHERE BereichID=1"));
    ASSERT_GT(anzahl, 0);

    // Key 7 gets three split accounts inserted out of order, with Reihenfolge 2, 0, 1.
    dm->Archiv().skriptAusfuehren(QStringLiteral(
        "INSERT INTO Textschluessel (ID, TSName, Buchungstext, Konto, Betrag, Buchungsseite, Steuer, ArchivAufteilungsKontenAusblenden, "
        "ErstesAufteilungskontoHauptkonto) VALUES (7, 'BÜRO', 'Büro %Monat2%', 94000, 0, 'A', '9', 0, -1);"
        "INSERT INTO AufteilungskontenTextschluessel (TSID, Aufteilungskonto, Reihenfolge) VALUES (7, 4930, 2), (7, 6815, 0), (7, 4980, 1);"));
    tTextschluessel ts;
    // Names must match exactly; a longer name finds nothing.
    EXPECT_FALSE(TextschluesselLesen(*dm, QStringLiteral("BÜRO2"), ts));
    ASSERT_TRUE(TextschluesselLesen(*dm, QStringLiteral("BÜRO"), ts));
    // Split accounts come back sorted by Reihenfolge, not by insertion order.
    EXPECT_EQ(ts.Aufteilungskonten, (QList<int>{6815, 4980, 4930}));

    // Cash area: the counter account is replaced by the clearing account.
    const AufteilungsStart start = AufteilungskontenLaden(*dm, status, kasse, 1600, 6815, QStringLiteral("119,00"), QStringLiteral("9"), &ts);
    ASSERT_TRUE(start.gestartet);
    EXPECT_FALSE(start.kontoErsetzt);
    EXPECT_EQ(start.nichtAufteilungskonto, 1600);
    EXPECT_EQ(start.verrechnungskonto, 1380);
    EXPECT_EQ(start.zeilen[0].Konto, 6815);
    EXPECT_EQ(start.zeilen[0].Betrag, QStringLiteral("119,00"));
    EXPECT_EQ(start.zeilen[0].Steuer, QStringLiteral("9"));
    EXPECT_EQ(start.zeilen.size(), 1 + anzahl - 1 + 2);   // the area's accounts (6815 once) and the key's new ones
    EXPECT_EQ(start.zeilen.last().Konto, 4930);
    EXPECT_EQ(start.zeilen.last().Betrag, QStringLiteral("0,00"));

    // Goods-in area: the account is replaced; a personal counter account is named in brackets, no general-ledger number.
    ts.ArchivAufteilungsKontenAusblenden = true;
    // With ArchivAufteilungsKontenAusblenden set, the area's own accounts are left out.
    const AufteilungsStart we1 = AufteilungskontenLaden(*dm, status, we, 94000, 94000, QStringLiteral("50,00"), QString(), &ts);
    EXPECT_TRUE(we1.kontoErsetzt);
    EXPECT_EQ(we1.zeilen[0].Konto, 0);
    EXPECT_EQ(we1.zeilen[0].Text, QStringLiteral("Mühle (94000)"));
    EXPECT_EQ(we1.zeilen.size(), 4);   // row 0 and the key's three accounts only

    struct Fall { int art; bool erstes; bool erwartet; };
    // Pairs of area kind and the key's first-account flag. Kinds 5 and −1 give true without the
    // flag, kind 3 with it, and kinds 4 and 1 give false.
    for (const Fall& f : {Fall{5, false, true}, Fall{-1, false, true}, Fall{3, true, true}, Fall{4, false, false}, Fall{1, true, false}}) {
        ts.ErstesAufteilungskontoHauptkonto = f.erstes;
        EXPECT_EQ(ErstesAufteilungskontoAlsKonto(ts, f.art), f.erwartet) << f.art;
    }
}

TEST_F(AufteilungTest, SchluesselAnwendenUndKontoEingabe)
{
    // Key 8 has one split account and a %% in its text, so applying it asks for input.
    dm->Archiv().skriptAusfuehren(QStringLiteral(
        "INSERT INTO Textschluessel (ID, TSName, Buchungstext, Konto, Betrag, Buchungsseite, Steuer) "
        "VALUES (8, 'MIETE', 'Miete %Monat2%/%Jahr4% %%', 94000, 1190, 'A', '9');"
        "INSERT INTO AufteilungskontenTextschluessel (TSID, Aufteilungskonto, Reihenfolge) VALUES (8, 4210, 0);"));
    tTextschluessel ts;
    ASSERT_TRUE(TextschluesselLesen(*dm, QStringLiteral("MIETE"), ts));
    MaskenInhalt m;
    m.Konto = QStringLiteral("1600");
    // Area kind 5 with the flag true. The callback answers "Laden" for the %%, and the
    // placeholders use March 2026.
    TextschluesselAnwenden(ts, 5, true, QDate(2026, 3, 1), m, [](const QString&) { return QStringLiteral("Laden"); });
    EXPECT_EQ(m.Konto, QStringLiteral("4210"));   // cost area: the first split account
    EXPECT_EQ(m.GKonto, QStringLiteral("94000"));
    EXPECT_EQ(m.Betrag, QStringLiteral("1.190,00"));
    EXPECT_EQ(m.Seite, QStringLiteral("A"));
    EXPECT_EQ(m.Steuer, QStringLiteral("9"));
    EXPECT_EQ(m.Buchungstext, QStringLiteral("Miete 03/2026 Laden"));
    m = MaskenInhalt();
    m.Konto = QStringLiteral("1600");
    m.Betrag = QStringLiteral("5,00");
    // Same key with the flag false and no callback, on a mask that already holds an amount.
    TextschluesselAnwenden(ts, 1, false, QDate(2026, 3, 1), m, {});
    EXPECT_EQ(m.Konto, QStringLiteral("1600"));   // cash area keeps its account; an edited booking its amount
    EXPECT_EQ(m.Betrag, QStringLiteral("5,00"));

    struct Fall { const char* eingabe; bool gefunden; int konto; const char* ts; };
    // Each case gives the input, whether it resolves, and the account and key name expected.
    // Failures leave Konto 0 and an empty name, and a partial key name does not match.
    const Fall faelle[] = {
        {"MIETE", true, 94000, "MIETE"}, {" 6815 ", true, 6815, ""}, {"94000", true, 94000, ""}, {"20200", true, 20200, ""},
        {"20999", false, 0, ""}, {"miet", false, 0, ""}, {"", false, 0, ""},
    };
    for (const Fall& f : faelle) {
        TSKontoErgebnis e;
        EXPECT_EQ(TSKontoEingabe(*dm, status.MNr, QString::fromUtf8(f.eingabe), e), f.gefunden) << f.eingabe;
        EXPECT_EQ(e.Konto, f.konto) << f.eingabe;
        EXPECT_EQ(e.TSName, QString::fromUtf8(f.ts)) << f.eingabe;
    }
}
