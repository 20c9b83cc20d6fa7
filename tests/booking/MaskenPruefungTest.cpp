/*
 * Tests BuchungPruefenMaske, which turns the mask's text cells (MaskenInhalt) into a tBuchung and
 * returns a MaskenErgebnis. The result says whether to save, which label text to show and where to
 * put the focus, and questions are answered from the fixture's queued answers.
 * BuchungPruefenBuchungsID does the same for rows already stored in the booking, template or
 * import table. The fixture's two areas are referenced by pointer from every MaskenInhalt it
 * builds.
 */
#include "booking/MaskenPruefung.h"
#include "booking/Speichern.h"
#include "booking/ErfassungenSpeicher.h"
#include "BuchungsFixture.h"

using namespace kivo;

// The mask check: assembling the booking from typed cells and the questions.
class MaskenPruefungTest : public test::BuchungsFixture {
protected:
    // kasse is area 1 of kind 1 with account 1600, and we is area 3 of kind 3 without an area
    // account. Both are members, so the pointers stored in MaskenInhalt stay valid for the whole
    // test.
    tBuchungsbereich kasse, we;
    void SetUp() override
    {
        BuchungsFixture::SetUp();
        status.Optionen.OPOS = true;
        status.Optionen.KassenminusbestandIgnorieren = true;
        kasse.BereichID = 1;
        kasse.Konto = 1600;
        kasse.Bereichsart = 1;
        we.BereichID = 3;
        we.Bereichsart = 3;
    }
    MaskenInhalt barverkauf() const
    {
        MaskenInhalt m;
        m.bereich = &kasse;
        // The date has no year, and the side is lower case. The text has surrounding blanks, which
        // the first test expects removed.
        m.Datum = QStringLiteral("10.03.");
        m.Konto = QStringLiteral("1600");
        m.GKonto = QStringLiteral("6815");
        m.Betrag = QStringLiteral("11,90");
        m.Seite = QStringLiteral("a");
        m.Buchungstext = QStringLiteral("  Papier  ");
        return m;
    }
    MaskenInhalt eingangsrechnung() const
    {
        MaskenInhalt m;
        m.bereich = &we;
        m.Datum = QStringLiteral("12.03.2026");
        m.Konto = QStringLiteral("5400");
        m.GKonto = QStringLiteral("94000");
        m.Betrag = QStringLiteral("300,00");
        m.Seite = QStringLiteral("A");
        m.Buchungstext = QStringLiteral("Mehl");
        m.Rechnungsnummer = QStringLiteral("R7");
        // Bankeinzug true matches the master data of supplier 94000. The case "Bankeinzug weicht
        // ab" turns it off to provoke the deviation question.
        m.Bankeinzug = true;   // as the mask fills it for a supplier without payment data
        return m;
    }
};

TEST_F(MaskenPruefungTest, ZusammenbauUndErfolg)
{
    MaskenInhalt m = barverkauf();
    m.Nr = QStringLiteral("7");
    tBuchung b;
    const MaskenErgebnis e = BuchungPruefenMaske(kontext(1), m, -1, b);
    ASSERT_TRUE(e.speichern) << e.fehlerLabel.toStdString();
    const tBuchungsListenEintrag& z = b.BuchungsListe.first();
    EXPECT_EQ(z.BelegDatum, QDate(2026, 3, 10));
    EXPECT_EQ(z.Betrag, 11.90_eur);
    EXPECT_EQ(z.Buchungsseite, QStringLiteral("A"));
    EXPECT_EQ(z.Buchungstext, QStringLiteral("Papier"));
    // Without a receipt mask the number "7" is padded to four digits.
    EXPECT_EQ(z.Belegnummer, QStringLiteral("0007"));   // no receipt mask: padded
    EXPECT_TRUE(dialoge.texte().isEmpty());

    // "50" counts in cents; a third decimal is refused in the label with the cell to focus.
    m.Betrag = QStringLiteral("50");
    ASSERT_TRUE(BuchungPruefenMaske(kontext(1), m, -1, b).speichern);
    // Without a comma the digits count as cents, so "50" becomes 0,50.
    EXPECT_EQ(b.BuchungsListe.first().Betrag, 0.50_eur);
    m.Betrag = QStringLiteral("12,345");
    const MaskenErgebnis f = BuchungPruefenMaske(kontext(1), m, -1, b);
    EXPECT_FALSE(f.speichern);
    EXPECT_EQ(f.fehlerLabel, QStringLiteral("Ungültiger Betrag!"));
    // The booking itself records the failing column (4 for the amount), and the focus goes to a
    // cell.
    EXPECT_EQ(b.FehlerSpalte, 4);
    EXPECT_EQ(f.fokus, MaskenFokus::Zelle);
}

TEST_F(MaskenPruefungTest, SperrenUndFragen)
{
    struct Fall {
        const char* name;
        std::function<void(MaskenInhalt&)> aendern;
        QList<Antwort> antworten;
        QString erwartet;   // start of the message or question shown
        QString label;
    };
    // Each case changes one thing in the supplier invoice so that the check stops. "Nein" answers
    // decline the questions. The first shown text must start with erwartet. Only the discount-rate
    // case also sets the label.
    const QList<Fall> faelle = {
        {"Monat abgeschlossen", [&](MaskenInhalt&) { dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (3, 2026)")); }, {},
         QStringLiteral("Der Monat 3/2026 ist bereits abgeschlossen!\nSie können daher keine weiteren Erfassungen in diesem Monat mehr vornehmen."), {}},
        {"nur lesen", [&](MaskenInhalt&) { status.NurLesen = true; }, {}, QStringLiteral("Sie haben hierfür keine Berechtigung!"), {}},
        {"Intervall", [](MaskenInhalt& m) { m.wiederholung = true; }, {}, QStringLiteral("Geben Sie einen Intervall ein!"), {}},
        {"Fälligkeiten", [](MaskenInhalt& m) { m.faelligkeiten = {100.0_eur, 199.0_eur}; }, {},
         QStringLiteral("Die Summe der Aufteilungsbeträge stimmt nicht mit dem Rechnungsbetrag überein!"), {}},
        {"Skonto über 5", [](MaskenInhalt& m) { m.SkontoSatz = QStringLiteral("6"); m.SkontoTage = QStringLiteral("10"); m.Nettotage = QStringLiteral("30"); },
         {Antwort::Nein}, QStringLiteral("Der von Ihnen eingegebene Skontosatz liegt über 5 %!"), QStringLiteral("Achtung: Skontosatz über 5 %!")},
        {"Skonto ohne Tage", [](MaskenInhalt& m) { m.SkontoSatz = QStringLiteral("2"); }, {Antwort::Nein},
         QStringLiteral("Sie haben einen Skontosatz, aber keine Skontotage hinterlegt!"), {}},
        {"Tage ohne Skonto", [](MaskenInhalt& m) { m.SkontoTage = QStringLiteral("10"); m.Nettotage = QStringLiteral("30"); }, {Antwort::Nein},
         QStringLiteral("Sie haben Skontotage, aber keinen Skontosatz hinterlegt!"), {}},
        {"Bankeinzug weicht ab", [](MaskenInhalt& m) { m.Bankeinzug = false; }, {Antwort::Nein},
         QStringLiteral("Der Bankeinzug dieser Rechnung weicht von dem im Stamm hinterlegten Bankeinzug ab!"), {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Read-only mode, closed months and shown dialogs are reset, so each case starts from the
        // unchanged invoice.
        status.NurLesen = false;
        dm->Daten().ausfuehren(QStringLiteral("DELETE FROM Abschluss"));
        dialoge.leeren();
        for (Antwort a : f.antworten)
            dialoge.antworten({a});
        MaskenInhalt m = eingangsrechnung();
        f.aendern(m);
        tBuchung b;
        const MaskenErgebnis e = BuchungPruefenMaske(kontext(3), m, -1, b);
        EXPECT_FALSE(e.speichern);
        // Messages come before questions in this list, so a case that shows a message is judged by
        // that message.
        const QStringList gezeigt = dialoge.texte() + dialoge.fragen();
        ASSERT_FALSE(gezeigt.isEmpty()) << e.fehlerLabel.toStdString();
        EXPECT_TRUE(gezeigt.first().startsWith(f.erwartet)) << gezeigt.first().toStdString();
        EXPECT_EQ(e.fehlerLabel, f.label);
    }
}

TEST_F(MaskenPruefungTest, AufteilungDoppelteUndBelegnummer)
{
    // In invoice areas split rows carry their account as Konto against the main account.
    MaskenInhalt m = eingangsrechnung();
    m.aufteilungAktiv = true;
    // The two split entries yield two booking lines. The line from the 5300 entry books 5300 as
    // Konto against the main account 5400 as GKonto.
    m.aufteilung = {{QStringLiteral("5300"), QString(), QStringLiteral("100,00"), QStringLiteral("Hefe")},
                    {QStringLiteral("5400"), QString(), QString(), QString()}};
    // With BNrAlsRNr the receipt mask plus number, "WE-" and "12", becomes the invoice number
    // instead of "R7".
    we.BNrAlsRNr = true;
    m.Bel = QStringLiteral("WE-");
    m.Nr = QStringLiteral("12");
    tBuchung b;
    ASSERT_TRUE(BuchungPruefenMaske(kontext(3), m, -1, b).speichern) << b.FehlerString.toStdString();
    ASSERT_EQ(b.BuchungsListe.size(), 2);
    EXPECT_EQ(b.BuchungsListe[1].Konto, 5300);
    EXPECT_EQ(b.BuchungsListe[1].GKonto, 5400);
    EXPECT_EQ(b.BuchungsListe[1].Rechungsnummer, QStringLiteral("WE-12"));
    test::KeineRueckfragen rueck;
    ASSERT_TRUE(AktuelleBuchungSpeichern(kontext(3), b, {}, rueck));

    // The same again: the duplicate is accepted, the taken receipt number is not.
    dialoge.antworten({Antwort::Ja, Antwort::Nein});
    tBuchung zweite;
    const MaskenErgebnis e = BuchungPruefenMaske(kontext(3), m, -1, zweite);
    EXPECT_FALSE(e.speichern);
    ASSERT_EQ(dialoge.fragen().size(), 2);
    EXPECT_TRUE(dialoge.fragen()[0].startsWith(QStringLiteral("Es wurden folgende Erfassungen bereits getätigt:\n\n")));
    EXPECT_TRUE(dialoge.fragen()[1].endsWith(QStringLiteral("(Hinweis: Sie können die Belegnummer für jeden Erfassungsbereich auch schleppend vergeben lassen!)")));
    EXPECT_EQ(e.fehlerLabel, QStringLiteral("Diese Belegnummer ist bereits vergeben!"));
    EXPECT_EQ(e.fokus, MaskenFokus::Nr);

    // A stored row loads back into a booking that passes the record check.
    tBuchung geladen;
    EXPECT_TRUE(BuchungPruefenBuchungsID(kontext(3), QStringLiteral("Erfassungen"), b.BuchungsID, geladen)) << geladen.FehlerString.toStdString();
    EXPECT_EQ(geladen.BuchungsListe.first().Rechungsnummer, QStringLiteral("WE-12"));
    EXPECT_EQ(geladen.BuchungsListe.first().Betrag, 300.0_eur);
    // An id without stored rows returns false.
    EXPECT_FALSE(BuchungPruefenBuchungsID(kontext(3), QStringLiteral("Erfassungen"), b.BuchungsID + 100, geladen));
}

// A template keeps its payment terms in its own row; checking it by row number takes them from there.
TEST_F(MaskenPruefungTest, VorlageBringtZahlungsbedingungenMit)
{
    ErfassungsZeile z;
    z.BuchungsBereich = 3;
    z.Belegdatum = QDate(2026, 3, 12);
    z.Konto = 5400;
    z.GKonto = 94000;
    z.Betrag = 119.0_eur;
    z.Buchungsseite = QStringLiteral("A");
    z.Steuer = QStringLiteral("9");
    z.Bankeinzug = true;
    z.SkontoTage = 10;
    z.NettoTage = 30;
    z.SkontoSatz = 2.0;
    // The template is written straight into the template table, with its payment terms in the row
    // itself.
    const int id = ErfassungenSpeicher(dm->Daten()).einfuegen(ErfassungenSpeicher::kVorlagen, z);
    tBuchung b;
    // The return value is not checked. Only the booking id and ZVDaten filled from the row are
    // tested.
    BuchungPruefenBuchungsID(kontext(3), ErfassungenSpeicher::kVorlagen, id, b);
    EXPECT_EQ(b.BuchungsID, id);
    EXPECT_TRUE(b.ZVDaten.Bankeinzug);
    EXPECT_EQ(b.ZVDaten.SkontoTage, 10);
    EXPECT_EQ(b.ZVDaten.Nettotage, 30);
    EXPECT_DOUBLE_EQ(b.ZVDaten.SkontoSatz, 2.0);
}

// The receipt-number marks of pool lines decide the number a posted line
// draws: none, one more than the trailing number, or one although the area
// draws none.
TEST_F(MaskenPruefungTest, BelegnummernMarkenImImportPool)
{
    // Area 1 gets receipt mask "K-". A booked entry already holds counter 7 under the number
    // "K-7".
    dm->Daten().ausfuehren(QStringLiteral("UPDATE Buchungsbereiche SET BelegMaske='K-', BelegNrVergabe=? WHERE BereichID=1"), {2});
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, Betrag, "
                                          "Buchungsseite, BelegMaske, BelegZaehler, Belegnummer) VALUES (1, 1, '2026-03-02 00:00:00', -1, 1600, 4400, "
                                          "5.0, 'E', 'K-', 7, 'K-7')"));
    struct Fall {
        int vergabe;
        const char* marke;
        const char* nummer;
    };
    // Each case pairs a BelegNrVergabe value of area 1 and an optional mark with the number part
    // expected in b.Belegnummer, without the "K-" mask.
    const Fall faelle[] = {{2, nullptr, "7"},          {2, "BelegnummerErhoehen", "8"}, {2, "BelegnummerNichtVergeben", ""},
                           {1, nullptr, "8"},          {3, nullptr, ""},                {3, "BelegnummerVergeben", "8"}};
    for (const Fall& f : faelle) {
        dm->Daten().ausfuehren(QStringLiteral("UPDATE Buchungsbereiche SET BelegNrVergabe=? WHERE BereichID=1"), {f.vergabe});
        dm->Daten().ausfuehren(QStringLiteral("DELETE FROM Erfassungen_Import"));
        // The pool table is emptied and one line, id 9, is written. Its three mark columns are
        // bound so that at most the case's mark is true, and nullptr leaves all three false.
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen_Import (ID, BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, "
                                              "Betrag, Buchungsseite, Steuer, BelegnummerErhoehen, BelegnummerVergeben, BelegnummerNichtVergeben) "
                                              "VALUES (9, 9, 1, '2026-03-05 00:00:00', -1, 1600, 4400, 3.0, 'E', '3', ?, ?, ?)"),
                               {f.marke && QByteArray(f.marke) == "BelegnummerErhoehen", f.marke && QByteArray(f.marke) == "BelegnummerVergeben",
                                f.marke && QByteArray(f.marke) == "BelegnummerNichtVergeben"});
        tBuchung b;
        // The import-pool view is chosen so the line is checked as a pool line to be posted.
        BuchungPruefenBuchungsID(kontext(1, Ansicht::ImportPool), ErfassungenSpeicher::kImport, 9, b);
        EXPECT_EQ(b.Belegnummer, QString::fromLatin1(f.nummer)) << f.vergabe << " " << (f.marke ? f.marke : "Standard");
    }
}

// A missing invoice number sends the cursor to the payment tab, not to a cell of the line.
TEST_F(MaskenPruefungTest, FehlendeRechnungsnummerZeigtAufZahlungsreiter)
{
    MaskenInhalt m = eingangsrechnung();
    // Everything else is valid, so the invoice number is the only fault left.
    m.Rechnungsnummer.clear();
    tBuchung b;
    const MaskenErgebnis e = BuchungPruefenMaske(kontext(3), m, -1, b);
    EXPECT_FALSE(e.speichern);
    EXPECT_EQ(e.fehlerLabel, QStringLiteral("Rechnungsnummer fehlt!"));
    EXPECT_EQ(e.fokus, MaskenFokus::Zahlungsreiter);
}
