/*
 * Tests AktuelleBuchungSpeichern end to end against the database. Rueckfragen answers the
 * account-creation and settlement forms with fields the test sets, and counts the settlement
 * calls. The tests check the written Erfassungen rows, open items and history on editing. They
 * check that a write error part-way leaves nothing, and cover split lines, due dates, settlement
 * and account creation. They also cover posting from the import and recurring pools, recurring
 * templates, and receipt numbers checked again inside the write.
 */
#include "booking/Speichern.h"
#include "BuchungsFixture.h"
#include "storage/Abfrage.h"

using namespace kivo;

namespace {
// Answers the forms saving opens: accounts are created, settlements return a chosen list.
class Rueckfragen : public SpeicherRueckfragen {
public:
    // Returned by neuesKonto; false refuses creating the unknown account and aborts the save.
    bool kontoAnlegen = true;
    // Returned by opAusgleich; false cancels the settlement form and the save writes nothing.
    bool ausgleichen = true;
    // The open items the settlement form "chooses"; copied into the booking's OPListe on each
    // call.
    QList<tOffenerPosten> auswahl;
    int ausgleichAufrufe = 0;
    // The arguments are ignored; only kontoAnlegen decides.
    bool neuesKonto(int, int, const QString&) override { return kontoAnlegen; }
    bool opAusgleich(int, const QDate&, Betrag, tBuchung& buchung) override
    {
        // Counted so a test can prove the settlement form was never opened.
        ++ausgleichAufrufe;
        buchung.OPListe = auswahl;
        return ausgleichen;
    }
};
} // namespace

class SpeichernTest : public test::BuchungsFixture {
protected:
    Rueckfragen rueck;
    void SetUp() override
    {
        BuchungsFixture::SetUp();
        // Open items on, so invoices against personal accounts write rows to OffenePosten.
        status.Optionen.OPOS = true;
    }
    // Receipt number 7 with mask 26_03_ is stored as 26_03_7 with counter 7. Every booking is
    // dated 10 March and, unless changed, lies in area 3.
    static tBuchung rechnung(double betrag, const QString& seite, int konto, int gkonto, const QString& nummer = QStringLiteral("R1"))
    {
        tBuchung b;
        tBuchungsListenEintrag z;
        z.BuchungsbereichID = 3;
        z.BelegDatum = QDate(2026, 3, 10);
        z.Konto = konto;
        z.GKonto = gkonto;
        z.Betrag = Betrag::ausDouble(betrag);
        z.Buchungsseite = seite;
        z.Steuer = QStringLiteral("9");
        z.Buchungstext = QStringLiteral("Mehl");
        z.Rechungsnummer = nummer;
        z.Belegnummer = QStringLiteral("7");
        b.BelegMaske = QStringLiteral("26_03_");
        b.BuchungsListe << z;
        return b;
    }
};

TEST_F(SpeichernTest, NeueBuchungMitOffenemPosten)
{
    tBuchung b = rechnung(119.0, QStringLiteral("A"), 5400, 94000);
    ASSERT_TRUE(AktuelleBuchungSpeichern(kontext(3), b, {}, rueck));
    storage::Abfrage a(dm->Daten(), QStringLiteral("SELECT ID, BuchungsID, Belegnummer, BelegZaehler, Hauptbuchung, AenderungVon, ErstelltVon "
                                                   "FROM Erfassungen"));
    ASSERT_TRUE(a.naechste());
    // A new booking's main row gets an ID equal to its BuchungsID.
    EXPECT_EQ(a.ganzzahl(0), a.ganzzahl(1));
    EXPECT_EQ(a.text(2), QStringLiteral("26_03_7"));
    EXPECT_EQ(a.ganzzahl(3), 7);
    EXPECT_TRUE(a.janein(4, false));
    // A new booking has no editor recorded.
    EXPECT_EQ(a.text(5), QString());
    EXPECT_EQ(a.text(6), QStringLiteral("AK"));
    EXPECT_EQ(b.BuchungsID, a.ganzzahl(1));
    storage::Abfrage op(dm->Daten(), QStringLiteral("SELECT Konto, Rechnungsnummer, RechBetrag, ZahlBetrag FROM OffenePosten"));
    ASSERT_TRUE(op.naechste());
    // The open item lies on the counter account 94000, for 119 with nothing paid.
    EXPECT_EQ(op.ganzzahl(0), 94000);
    EXPECT_DOUBLE_EQ(op.zahl(2), 119.0);
    EXPECT_DOUBLE_EQ(op.zahl(3), 0.0);
    // A customer invoice has a negative invoice amount.
    tBuchung k = rechnung(119.0, QStringLiteral("E"), 4400, 20200, QStringLiteral("A-1"));
    // Customer invoice: side E on 4400 against 20200 in area 4 with tax key 3; its open item is
    // stored as -119.
    k.BuchungsListe[0].Steuer = QStringLiteral("3");
    ASSERT_TRUE(AktuelleBuchungSpeichern(kontext(4), k, {}, rueck));
    EXPECT_EQ(zahl(QStringLiteral("SELECT RechBetrag FROM OffenePosten WHERE Konto=20200")), -119);
}

TEST_F(SpeichernTest, BearbeitenBehaeltIDUndSchreibtVerlauf)
{
    tBuchung b = rechnung(119.0, QStringLiteral("A"), 5400, 94000);
    ASSERT_TRUE(AktuelleBuchungSpeichern(kontext(3), b, {}, rueck));
    const int id = b.BuchungsID;
    b.BuchungsListe[0].Betrag = 238.0_eur;
    // The second line is a copy of the first, then changed to 10 on 5300, so the edit turns one
    // row into two under the same BuchungsID.
    b.BuchungsListe << b.BuchungsListe[0];
    b.BuchungsListe[1].Betrag = 10.0_eur;
    b.BuchungsListe[1].Konto = 5300;
    ASSERT_TRUE(AktuelleBuchungSpeichern(kontext(3), b, {}, rueck));
    EXPECT_EQ(b.BuchungsID, id);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE BuchungsID=?"), {id}), 2);
    // Only the original row stays the main row, keeping the booking's ID.
    EXPECT_EQ(zahl(QStringLiteral("SELECT ID FROM Erfassungen WHERE Hauptbuchung<>0")), id);
    // The lowest change count is 1, so both rows, the old and the added one, carry the edit.
    EXPECT_EQ(zahl(QStringLiteral("SELECT MIN(AnzahlAenderungen) FROM Erfassungen WHERE BuchungsID=?"), {id}), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE AenderungSteuerRelevant<>0")), 2);
    // The history keeps the row as it was before the edit: 119, not 238.
    EXPECT_EQ(zahl(QStringLiteral("SELECT Betrag FROM Erfassungen_Verlauf WHERE ID=?"), {id}), 119);
    // The old open item was replaced by the new one.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM OffenePosten")), 1);
    // 238 is the main line's amount; the added 10 on 5300 does not raise the open item to 248.
    EXPECT_EQ(zahl(QStringLiteral("SELECT RechBetrag FROM OffenePosten")), 238);
}

TEST_F(SpeichernTest, FehlerMittendrinHinterlaesstNichts)
{
    tBuchung b = rechnung(119.0, QStringLiteral("A"), 5400, 94000);
    b.BuchungsListe << b.BuchungsListe[0];
    b.BuchungsListe[1].Betrag = 50.0_eur;
    // Fails on the third write, after the two rows and before the open item; the thrown DbFehler
    // must leave neither rows nor items behind.
    dm->Daten().setzeSchreibfehlerNach(3);   // rows written, the open item fails
    EXPECT_THROW(AktuelleBuchungSpeichern(kontext(3), b, {}, rueck), storage::DbFehler);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM OffenePosten")), 0);
}

TEST_F(SpeichernTest, AufteilungFaelligkeitenUndSonderfaelle)
{
    // Split lines of 0 after the first are not stored.
    tBuchung b = rechnung(300.0, QStringLiteral("A"), 5400, 94000);
    for (double betrag : {0.0, 0.0, 0.0}) {
        tBuchungsListenEintrag z = b.BuchungsListe[0];
        z.Betrag = Betrag::ausDouble(betrag);
        b.BuchungsListe << z;
    }
    SpeicherAuftrag auftrag;
    // Two due dates split the open item into R1#01 for 100 on 20 March and R1#02 for 200 on 10
    // April.
    auftrag.faelligkeiten = {{100.0_eur, QDate(2026, 3, 20)}, {200.0_eur, QDate(2026, 4, 10)}};
    ASSERT_TRUE(AktuelleBuchungSpeichern(kontext(3), b, auftrag, rueck));
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")), 2);
    storage::Abfrage op(dm->Daten(), QStringLiteral("SELECT Rechnungsnummer, RechBetrag, ValutaTage FROM OffenePosten ORDER BY Rechnungsnummer"));
    ASSERT_TRUE(op.naechste());
    EXPECT_EQ(op.text(0), QStringLiteral("R1#01"));
    EXPECT_DOUBLE_EQ(op.zahl(1), 100.0);
    // 20 March minus the receipt date 10 March gives 10 value days.
    EXPECT_EQ(op.ganzzahl(2), 10);
    ASSERT_TRUE(op.naechste());
    EXPECT_EQ(op.text(0), QStringLiteral("R1#02"));
    EXPECT_DOUBLE_EQ(op.zahl(1), 200.0);
    // A customer invoice splits into customer items: negative invoice amounts.
    tBuchung kunde = rechnung(300.0, QStringLiteral("E"), 4400, 20200, QStringLiteral("K-9"));
    kunde.BuchungsListe[0].BuchungsbereichID = 4;
    ASSERT_TRUE(AktuelleBuchungSpeichern(kontext(4), kunde, auftrag, rueck));
    // The customer's split items are stored negative and add up to -300, none of them paid.
    EXPECT_DOUBLE_EQ(zahl(QStringLiteral("SELECT SUM(RechBetrag) FROM OffenePosten WHERE Konto=20200 AND Rechnungsnummer LIKE 'K-9#%'")), -300.0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT SUM(ZahlBetrag) FROM OffenePosten WHERE Konto=20200")), 0);

    // Counter account 20110: no settlement form, no open item.
    tBuchung bar = rechnung(20.0, QStringLiteral("E"), 1600, 20110);
    bar.BuchungsListe[0].BuchungsbereichID = 1;
    // Area 1 cash income against 20110: the settlement form must not open and no open item is
    // written.
    ASSERT_TRUE(AktuelleBuchungSpeichern(kontext(1), bar, {}, rueck));
    EXPECT_EQ(rueck.ausgleichAufrufe, 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM OffenePosten WHERE Konto=20110")), 0);

    // A bank payment to a supplier settles through the form; cancelling writes nothing.
    tBuchung zahlung = rechnung(119.0, QStringLiteral("A"), 1800, 94000);
    zahlung.BuchungsListe[0].BuchungsbereichID = 2;
    rueck.ausgleichen = false;
    // Bank payment against supplier 94000; cancelling the form returns false and writes no row for
    // 1800.
    EXPECT_FALSE(AktuelleBuchungSpeichern(kontext(2), zahlung, {}, rueck));
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE Konto=1800")), 0);
    rueck.ausgleichen = true;
    tOffenerPosten p;
    p.Konto = 94000;
    p.Rechnungsnummer = QStringLiteral("R1#01");
    p.Belegdatum = QDate(2026, 3, 20);
    p.ZVDaten.ZahlBetrag = 100.0_eur;
    rueck.auswahl = {p};
    // With R1#01 chosen and 100 paid, the save writes an open-item row tied to the payment's
    // BuchungsID with ZahlBetrag 100.
    ASSERT_TRUE(AktuelleBuchungSpeichern(kontext(2), zahlung, {}, rueck));
    EXPECT_EQ(zahl(QStringLiteral("SELECT ZahlBetrag FROM OffenePosten WHERE BuchungsID=?"), {zahlung.BuchungsID}), 100);

    // An unknown personal account is created through the form first; refusing aborts.
    tBuchung neu = rechnung(10.0, QStringLiteral("A"), 5400, 94500);
    rueck.kontoAnlegen = false;
    // 94500 has no account yet; refusing to create it aborts the save.
    EXPECT_FALSE(AktuelleBuchungSpeichern(kontext(3), neu, {}, rueck));
}

TEST_F(SpeichernTest, ImportPoolUndWiederholung)
{
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen_Import (ID, BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, "
                                          "GKonto, Betrag, Buchungsseite, Buchungstext) VALUES (500, 500, 3, '2026-03-10 00:00:00', -1, "
                                          "5400, 94000, 5.0, 'A', 'x')"));
    tBuchung b = rechnung(5.0, QStringLiteral("A"), 5400, 94000);
    b.BuchungsID = 500;
    // Posting from the pool removes the pool row and gives the booking a new BuchungsID in
    // Erfassungen.
    ASSERT_TRUE(AktuelleBuchungSpeichern(kontext(3, Ansicht::ImportPool), b, {}, rueck));
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import")), 0);
    EXPECT_NE(b.BuchungsID, 500);
    // Pool bookings are marked with Erfassungskennzeichen 1 and do not count as a tax-relevant
    // change.
    EXPECT_EQ(zahl(QStringLiteral("SELECT Erfassungskennzeichen FROM Erfassungen")), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT AenderungSteuerRelevant FROM Erfassungen")), 0);
    // The same pool row posted again (from a second workstation that loaded it before): refused, nothing doubled.
    tBuchung nochmal = rechnung(5.0, QStringLiteral("A"), 5400, 94000);
    nochmal.BuchungsID = 500;
    // The pool row is gone, so a second posting of BuchungsID 500 is refused and Erfassungen keeps
    // one row.
    EXPECT_FALSE(AktuelleBuchungSpeichern(kontext(3, Ansicht::ImportPool), nochmal, {}, rueck));
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")), 1);

    // The same for a due occurrence of a recurring entry: posted once, the second posting refused.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen_DauerPool (ID, BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, "
                                          "GKonto, Betrag, Buchungsseite, Buchungstext) VALUES (700, 700, 3, '2026-03-12 00:00:00', -1, "
                                          "5400, 94000, 9.0, 'A', 'Miete')"));
    for (int versuch = 0; versuch < 2; ++versuch) {
        // Each attempt carries its own invoice number, D-0 then D-1.
        tBuchung miete = rechnung(9.0, QStringLiteral("A"), 5400, 94000, QStringLiteral("D-%1").arg(versuch));
        miete.BuchungsID = 700;
        EXPECT_EQ(AktuelleBuchungSpeichern(kontext(3, Ansicht::DauerPool), miete, {}, rueck), versuch == 0) << versuch;
    }
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE Betrag=9")), 1);
    // Removed so the following checks see only the pool booking's single row.
    dm->Daten().ausfuehren(QStringLiteral("DELETE FROM Erfassungen WHERE Betrag=9"));

    // A write that fails part-way through posting a pool row (the booking's
    // rows are written, the pool row not yet removed, or the other way round)
    // leaves the row in the pool and no booking.
    for (int nach = 1; nach <= 4; ++nach) {
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen_Import (ID, BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, "
                                              "GKonto, Betrag, Buchungsseite, Buchungstext) VALUES (501, 501, 3, '2026-03-11 00:00:00', -1, "
                                              "5400, 94000, 6.0, 'A', 'y')"));
        tBuchung b2 = rechnung(6.0, QStringLiteral("A"), 5400, 94000);
        b2.BuchungsID = 501;
        // Each pass fails at a later write, from the first to the fourth, covering both orders of
        // row writing and pool removal.
        dm->Daten().setzeSchreibfehlerNach(nach);
        EXPECT_THROW(AktuelleBuchungSpeichern(kontext(3, Ansicht::ImportPool), b2, {}, rueck), storage::DbFehler) << nach;
        // -1 turns the write error off again so the checks and cleanup below run normally.
        dm->Daten().setzeSchreibfehlerNach(-1);
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import WHERE BuchungsID=501")), 1) << nach;
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")), 1) << nach;
        // Clears the pool so the next pass inserts row 501 afresh.
        dm->Daten().ausfuehren(QStringLiteral("DELETE FROM Erfassungen_Import"));
    }

    SpeicherAuftrag auftrag;
    // IntervallOption 3 with value 1 takes the 10 March booking to a template dated 10 April in
    // Erfassungen_Dauer.
    auftrag.wiederholung = true;
    auftrag.intervallOption = 3;
    auftrag.intervallWert = 1;
    tBuchung miete = rechnung(800.0, QStringLiteral("A"), 5400, 94000, QStringLiteral("M-3"));
    ASSERT_TRUE(AktuelleBuchungSpeichern(kontext(3), miete, auftrag, rueck));
    storage::Abfrage d(dm->Daten(), QStringLiteral("SELECT Belegdatum, IntervallOption, Betrag FROM Erfassungen_Dauer"));
    ASSERT_TRUE(d.naechste());
    EXPECT_EQ(d.datum(0), QDate(2026, 4, 10));
    EXPECT_EQ(d.ganzzahl(1), 3);
    EXPECT_DOUBLE_EQ(d.zahl(2), 800.0);
}

// Two workstations drew the same receipt number: the area's running proposal
// is drawn anew inside the save, a typed one is refused, an accepted duplicate stays.
TEST_F(SpeichernTest, BelegnummerWirdImSchreibvorgangGeprueft)
{
    tBuchung erste = rechnung(119.0, QStringLiteral("A"), 5400, 94000, QStringLiteral("R1"));
    // The first save takes 26_03_7, which the cases below draw again.
    ASSERT_TRUE(AktuelleBuchungSpeichern(kontext(3), erste, {}, rueck));

    struct Fall {
        const char* name;
        bool vorgeschlagen;
        int vergabe;
        bool doppeltErlaubt;
        bool gespeichert;
        QString belegnummer;
    };
    // A running proposal (vergabe 1) is drawn anew and saved as 26_03_8. A typed number or a
    // proposal with vergabe 2 is refused with a message. A duplicate confirmed with doppeltErlaubt
    // is stored as 26_03_7.
    const Fall faelle[] = {
        {"Vorschlag fortlaufend", true, 1, false, true, QStringLiteral("26_03_8")},
        {"getippt", false, 1, false, false, {}},
        {"Vorschlag schleppend", true, 2, false, false, {}},
        {"bestaetigt", false, 1, true, true, QStringLiteral("26_03_7")},
    };
    // Invoice numbers R2 to R5 keep each case's booking distinct from the first one's R1.
    int n = 2;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        tBuchung b = rechnung(119.0, QStringLiteral("A"), 5400, 94000, QStringLiteral("R%1").arg(n++));
        b.Nummernvergabe.vorgeschlagen = f.vorgeschlagen;
        b.Nummernvergabe.vergabe = f.vergabe;
        b.Nummernvergabe.doppeltErlaubt = f.doppeltErlaubt;
        b.Nummernvergabe.neuBeginnen = 2;
        const int vorher = int(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")).toLongLong());
        EXPECT_EQ(AktuelleBuchungSpeichern(kontext(3), b, {}, rueck), f.gespeichert);
        const int nachher = int(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")).toLongLong());
        // A saved case adds exactly one row and a refused one none.
        EXPECT_EQ(nachher - vorher, f.gespeichert ? 1 : 0);
        if (f.gespeichert)
            EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT Belegnummer FROM Erfassungen WHERE ID=?"), {b.BuchungsID}).toString(),
                      f.belegnummer);
        else
            EXPECT_EQ(dialoge.texte().value(0), QStringLiteral("Diese Belegnummer ist bereits vergeben!"));
        // Cleared so the next refused case reads its own message at position 0.
        dialoge.leeren();
    }
}
