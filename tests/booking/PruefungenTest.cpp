/*
 * Tests input parsing and the checks run before a booking is saved. The fixture seeds a stored
 * balance of 100 on account 1600 for 1 March and builds one-line cash bookings. It writes rows
 * straight into Erfassungen and rebuilds the daily sums with KontosummenSpeicher. The tests cover
 * amount and date text parsing, BuchungPruefenRecord error codes and messages, and the negative
 * cash balance question and its answers. They also cover KontoSaldoErmitteln with and without
 * daily sums, and the duplicate search, receipt-number lookup and counters, month closing and area
 * types.
 */
#include "booking/Eingabe.h"
#include "booking/Pruefungen.h"
#include "booking/KontosummenSpeicher.h"
#include "booking/Belegnummern.h"
#include "BuchungsFixture.h"

using namespace kivo;

// Turns the open-items option and the required invoice number off, so the plain cash bookings
// built by kasse pass those checks unless a test turns OPOS on again.
class PruefungenTest : public test::BuchungsFixture {
protected:
    void SetUp() override
    {
        BuchungsFixture::SetUp();
        status.Optionen.OPOS = false;
        status.Optionen.RechNrPflicht = false;
        // The base of every cash balance figure below: 100,00 on 1600 from 1 March.
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1600, '2026-03-01 00:00:00', 100.0)"));
    }
    // Defaults to area type 1 and the Erfassungen view; callers pass 3 or another view where a
    // case needs it.
    PruefKontext kontext(int bereichsart = 1, Ansicht ansicht = Ansicht::Erfassungen)
    {
        return {status, *dm, dialoge, ansicht, bereichsart};
    }
    // An expense (side A) from till 1600 against 6815 by default; the income cases pass side E. No
    // invoice number is set.
    static tBuchung kasse(const QDate& datum, double betrag, const QString& seite = QStringLiteral("A"), int gkonto = 6815)
    {
        tBuchung b;
        tBuchungsListenEintrag z;
        z.BuchungsbereichID = 1;
        z.BelegDatum = datum;
        z.Konto = 1600;
        z.GKonto = gkonto;
        z.Betrag = Betrag::ausDouble(betrag);
        z.Buchungsseite = seite;
        z.Steuer = QStringLiteral("9");
        z.Buchungstext = QStringLiteral("Bürobedarf");
        b.BuchungsListe << z;
        return b;
    }
    // ID and BuchungsID are the same, and Hauptbuchung -1 marks the row as a main booking row in
    // the form the other tests use.
    void buchen(int id, const QDate& datum, double betrag, const QString& seite)
    {
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (ID, BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, "
                                              "GKonto, Betrag, Buchungsseite, Buchungstext) VALUES (?, ?, 1, ?, -1, 1600, 6815, ?, ?, 'x')"),
                               {id, id, datum, betrag, seite});
        // Written past the booking store: the daily sums follow by hand.
        KontosummenSpeicher(dm->Daten()).neuAufbauen();
    }
};

TEST_F(PruefungenTest, EingabenLesen)
{
    // Without a comma the digits are read as cents: "50" is 0,50 and "1234" or "1.234" is 12,34.
    // With a comma they are euros: "1234,5" is 1234,50. Three decimals ("12,345"), letters and
    // empty text are refused.
    struct Fall { const char* text; bool ok; double wert; };
    const Fall faelle[] = {{"50", true, 0.50}, {"50,00", true, 50.0}, {"12,345", false, 0}, {"1234", true, 12.34},
                           {"1.234", true, 12.34}, {"1234,5", true, 1234.5}, {"1.234,56", true, 1234.56}, {"abc", false, 0}, {"", false, 0}};
    for (const auto& f : faelle) {
        // Started at -1 cent so the check below shows that a refused text still sets the amount,
        // to 0.
        Betrag w = Cent(-1);
        EXPECT_EQ(BetragAusText(QString::fromLatin1(f.text), w), f.ok) << f.text;
        EXPECT_EQ(w, Betrag::ausDouble(f.wert)) << f.text;
    }
    // A lone day takes the month and year passed in: 3/2026 gives 05.03.2026.
    EXPECT_EQ(DatumAusText(QStringLiteral("5"), 3, 2026), QDate(2026, 3, 5));
    EXPECT_EQ(DatumAusText(QStringLiteral("5.4"), 3, 2026), QDate(2026, 4, 5));
    // Commas separate like dots, and the two-digit year 25 becomes 2025.
    EXPECT_EQ(DatumAusText(QStringLiteral("5,4,25"), 3, 2026), QDate(2025, 4, 5));
    // 31 February does not exist, so the result is an invalid date rather than one moved into
    // March.
    EXPECT_FALSE(DatumAusText(QStringLiteral("31.2"), 3, 2026).isValid());
}

TEST_F(PruefungenTest, RegelnDerErfassung)
{
    // code is the expected FehlerCode, where 0 means the check passes; a null text leaves the
    // message unchecked.
    struct Fall {
        const char* was;
        std::function<void(tBuchung&)> aendern;
        Ansicht ansicht;
        int code;
        const char16_t* text;
    };
    // Any nonzero code fails the check, including the positive codes 1 and 2. A date outside March
    // fails in Erfassungen but passes in the recurring templates view. 999999 is the largest
    // receipt number accepted.
    const Fall faelle[] = {
        {"anderer Monat", [](tBuchung& b) { b.BuchungsListe[0].BelegDatum = QDate(2026, 4, 1); }, Ansicht::Erfassungen, -1, u"Ungültiges Belegdatum!"},
        {"anderer Monat in Vorlagen", [](tBuchung& b) { b.BuchungsListe[0].BelegDatum = QDate(2026, 4, 1); }, Ansicht::DauerVorlagen, 0, nullptr},
        {"Textschlüssel", [](tBuchung& b) { b.TSName = QStringLiteral("GIBTSNICHT"); }, Ansicht::Erfassungen, -1, u"Ungültiger Textschlüssel!"},
        {"Geldkonten", [](tBuchung& b) { b.BuchungsListe[0].GKonto = 1800; b.BuchungsListe[0].Steuer = QStringLiteral("0"); },
         Ansicht::Erfassungen, -1, u"Ungültige Kontenstellung!"},
        {"Betrag", [](tBuchung& b) { b.BuchungsListe[0].Betrag = Betrag(); }, Ansicht::Erfassungen, -1, u"Ungültiger Betrag!"},
        {"Seite", [](tBuchung& b) { b.BuchungsListe[0].Buchungsseite = QStringLiteral("X"); }, Ansicht::Erfassungen, -1,
         u"Zulässig sind: E (Einnahme) oder A (Ausgabe)!"},
        {"Steuer", [](tBuchung& b) { b.BuchungsListe[0].Steuer = QStringLiteral("3"); }, Ansicht::Erfassungen, -1, u"Ungültige Steuer!"},
        {"Belegnummer 0", [](tBuchung& b) { b.BuchungsListe[0].Belegnummer = QStringLiteral("0"); }, Ansicht::Erfassungen, -1, u"Ungültige Belegnummer!"},
        {"Belegnummer 1000000", [](tBuchung& b) { b.BuchungsListe[0].Belegnummer = QStringLiteral("1000000"); }, Ansicht::Erfassungen, -1,
         u"Die Belegnummer ist größer als 999999. Geben Sie eine kleinere Nummer ein oder lassen Sie mit \"+\" die erste freie Nummer vorschlagen."},
        {"Belegnummer 999999", [](tBuchung& b) { b.BuchungsListe[0].Belegnummer = QStringLiteral("999999"); }, Ansicht::Erfassungen, 0, nullptr},
        {"Text", [](tBuchung& b) { b.BuchungsListe[0].Buchungstext = QStringLiteral("  "); }, Ansicht::Erfassungen, -1,
         u"Geben Sie bitte einen Buchungstext ein!"},
        {"Anführungszeichen", [](tBuchung& b) { b.BuchungsListe[0].Rechungsnummer = QStringLiteral("R\"1"); }, Ansicht::Erfassungen, 1,
         u"Ungültige Rechnungsnummer (Anführungszeichen)!"},
        {"Valuta", [](tBuchung& b) { b.ZVDaten.Valutatage = 1000; }, Ansicht::Erfassungen, 2, u"Ungültige Valutatage!"},
    };
    for (const auto& f : faelle) {
        tBuchung b = kasse(QDate(2026, 3, 10), 10.0);
        f.aendern(b);
        // Every case uses area type 1; only the view changes, which is what separates the two
        // "anderer Monat" cases.
        const bool ok = BuchungPruefenRecord(kontext(1, f.ansicht), b);
        EXPECT_EQ(ok, f.code == 0) << f.was;
        EXPECT_EQ(b.FehlerCode, f.code) << f.was;
        if (f.text) {
            EXPECT_EQ(b.FehlerString, QString::fromUtf16(f.text)) << f.was;
        }
    }
    // An invoice area requires the invoice number when open items are managed.
    status.Optionen.OPOS = true;
    // Area 3 booking against 90000 with kasse's empty invoice number; with OPOS on it must be
    // refused.
    tBuchung r = kasse(QDate(2026, 3, 10), 10.0, QStringLiteral("A"), 90000);
    r.BuchungsListe[0].BuchungsbereichID = 3;
    r.BuchungsListe[0].Konto = 5400;
    EXPECT_FALSE(BuchungPruefenRecord(kontext(3), r));
    EXPECT_EQ(r.FehlerString, QStringLiteral("Rechnungsnummer fehlt!"));
}

TEST_F(PruefungenTest, KassenminusUndBearbeitung)
{
    // Row 10: income of 200 on 20 March, after the expense checked below.
    buchen(10, QDate(2026, 3, 20), 200.0, QStringLiteral("E"));
    // 100 at the start, an expense of 150 on the 10th before the income of 200 on the 20th.
    tBuchung b = kasse(QDate(2026, 3, 10), 150.0);
    // Nein refuses the booking with FehlerCode 100; the question text carries the first negative
    // day, 100 - 150 = -50 on the 10th.
    dialoge.antworten({Antwort::Nein});
    EXPECT_FALSE(BuchungPruefenRecord(kontext(), b));
    EXPECT_EQ(b.FehlerCode, 100);
    // Exactly one question is asked, so the check stops at the first negative day rather than
    // asking per day.
    ASSERT_EQ(dialoge.fragen().size(), 1);
    EXPECT_TRUE(dialoge.fragen()[0].startsWith(QStringLiteral("Die Verbuchung Ihrer aktuellen Erfassung wird am 10.03.2026 zu einem "
                                                              "negativen Kassenbestand von -50,00 € führen.")))
        << dialoge.fragen()[0].toStdString();
    // "Ja" with "Hinweis nicht mehr anzeigen" saves and switches the check off.
    dialoge.antworten({Antwort::Ja});
    // The tick is the "Hinweis nicht mehr anzeigen" choice; with Ja it passes the check and sets
    // the option.
    dialoge.setzeHaken(true);
    EXPECT_TRUE(BuchungPruefenRecord(kontext(), b));
    EXPECT_TRUE(status.Optionen.KassenminusbestandIgnorieren);
    // Reset, together with the tick, so the later checks ask again.
    status.Optionen.KassenminusbestandIgnorieren = false;
    dialoge.setzeHaken(false);

    // Editing an expense of 10: the stored row counts with the new amount only.
    buchen(11, QDate(2026, 3, 5), 10.0, QStringLiteral("A"));
    // Replaces stored row 11 of 10 by 95: the balance on the 5th is 100 - 95 = 5, with no
    // question.
    tBuchung e = kasse(QDate(2026, 3, 5), 95.0);
    e.BuchungsID = 11;
    dialoge.leeren();
    EXPECT_TRUE(BuchungPruefenRecord(kontext(), e));   // 100 - 95; counting 10 as well would be -5
    EXPECT_TRUE(dialoge.fragen().isEmpty()) << dialoge.fragen().join(QLatin1Char('|')).toStdString();
    // Now 100 - 500 = -400 on the 5th; Nein refuses it.
    e.BuchungsListe[0].Betrag = 500.0_eur;
    dialoge.antworten({Antwort::Nein});
    EXPECT_FALSE(BuchungPruefenRecord(kontext(), e));
    EXPECT_TRUE(dialoge.fragen().last().contains(QStringLiteral("am 05.03.2026 zu einem negativen Kassenbestand von -400,00")));
    // Deleting the income would leave the cash book negative at the later expense.
    buchen(12, QDate(2026, 3, 12), 50.0, QStringLiteral("A"));
    buchen(13, QDate(2026, 3, 25), 100.0, QStringLiteral("A"));
    tBuchung l = kasse(QDate(2026, 3, 20), 200.0, QStringLiteral("E"));
    dialoge.antworten({Antwort::Nein});
    // Without row 10's income of 200: 100 - 10 = 90 on the 5th, 90 - 50 = 40 on the 12th, 40 - 100
    // = -60 on the 25th. With Nein the function returns true, meaning stop.
    EXPECT_TRUE(StoppenWegenKassenMinusPruefung(kontext(), l, -1, 10));
    EXPECT_TRUE(dialoge.fragen().last().startsWith(QStringLiteral("Das Löschen der aktuellen Erfassung wird am 25.03.2026 zu einem "
                                                                 "negativen Kassenbestand von -60,00")))
        << dialoge.fragen().last().toStdString();

    // From 6 to 31 March: the start is 100 - 10 (row 11 on the 5th) = 90. Receipts are 200 (row
    // 10) and expenses 50 + 100 = 150, so the end is 90 + 200 - 150 = 140.
    const KontoSaldo s = KontoSaldoErmitteln(*dm, 1600, QDate(2026, 3, 6), QDate(2026, 3, 31));
    EXPECT_EQ(s.Anfangssaldo, 90.0_eur);
    EXPECT_EQ(s.Zugaenge, 200.0_eur);
    EXPECT_EQ(s.Abgaenge, 150.0_eur);
    EXPECT_EQ(s.Endsaldo(), 140.0_eur);
}

TEST_F(PruefungenTest, KassenminusAufDenCent)
{
    // 100,00 at the start of March: an expense of 100,00 leaves 0,00, one of 100,01 leaves -0,01.
    for (const auto& [betrag, frage] : {std::pair{100.0, false}, std::pair{100.01, true}}) {
        // The balance on the 5th is 100,00 - 100,00 = 0,00, which passes; 100,00 - 100,01 = -0,01,
        // which asks. Amounts are compared to the cent.
        tBuchung b = kasse(QDate(2026, 3, 5), betrag);
        dialoge.antworten({Antwort::Nein});
        // The question list grows across iterations, so only the difference shows what this
        // booking asked.
        const int vorher = int(dialoge.fragen().size());
        EXPECT_EQ(BuchungPruefenRecord(kontext(), b), !frage) << betrag;
        ASSERT_EQ(int(dialoge.fragen().size()) - vorher, frage ? 1 : 0) << betrag;
        if (frage) {
            EXPECT_TRUE(dialoge.fragen().last().contains(QStringLiteral("negativen Kassenbestand von -0,01 €"))) << dialoge.fragen().last().toStdString();
        }
    }
}

TEST_F(PruefungenTest, KontoSaldoAlsKontoUndGegenkonto)
{
    // Stored balance of 100 on 01.03. for 1600; 1200 has none.
    const struct { int konto, gkonto; const char* datum; double betrag; const char* seite; } zeilen[] = {
        {1600, 6815, "2026-02-27", 999.0, "E"},   // before the stored balance: not read
        {1600, 6815, "2026-03-02", 30.0, "e"},    // receipt, side in small letters
        {1200, 1600, "2026-03-03", 20.0, "E"},    // bank receives from the till: 1600 lowered
        {1600, 1200, "2026-03-10", 50.0, "E"},    // from the bank into the till
        {1200, 1600, "2026-03-11", 5.0, "A"},     // bank pays into the till: 1600 raised
        {1600, 1600, "2026-03-12", 7.0, "A"},     // both sides: counted once, as the account
    };
    // IDs from 100 keep these rows apart from the IDs used elsewhere in the file.
    int id = 100;
    for (const auto& z : zeilen) {
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (ID, BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, "
                                              "Betrag, Buchungsseite) VALUES (?, ?, 1, ?, -1, ?, ?, ?, ?)"),
                               {id, id, QDate::fromString(QLatin1String(z.datum), Qt::ISODate), z.konto, z.gkonto, z.betrag,
                                QLatin1String(z.seite)});
        ++id;
    }
    // The same answers from the daily sums and, for a file without them, from the rows.
    for (const bool tagessummen : {true, false}) {
        if (tagessummen)
            KontosummenSpeicher(dm->Daten()).neuAufbauen();
        else
            KontosummenSpeicher(dm->Daten()).verwerfen();
        struct Fall { int konto; QDate von, bis; double anfang, zu, ab; int anzahl; };
        // For 1600 from the 10th: receipts are 50 (10th) + 5 (11th, as counter account with A) =
        // 55 and expenses are 7 (12th). Anzahl 5 covers the rows from the stored balance on: 2nd,
        // 3rd, 10th, 11th, 12th. For 1200 over March: a receipt of 20, and expenses of 50 + 5 =
        // 55.
        const Fall faelle[] = {
            {1600, QDate(2026, 3, 10), QDate(2026, 3, 31), 110.0, 55.0, 7.0, 5},   // 100 + 30 - 20 before the 10th
            {1600, QDate(2026, 3, 1), QDate(2026, 3, 2), 100.0, 30.0, 0.0, 1},
            {1200, QDate(2026, 3, 1), QDate(2026, 3, 31), 0.0, 20.0, 55.0, 3},    // no stored balance: starts at Von
            {1200, QDate(2026, 3, 11), QDate(2026, 3, 11), 0.0, 0.0, 5.0, 1},
        };
        // The last case expects a start of 0 for 1200 on the 11th although rows on the 3rd and
        // 10th come before it; without a stored balance only rows from Von count.
        for (const Fall& f : faelle) {
            const KontoSaldo s = KontoSaldoErmitteln(*dm, f.konto, f.von, f.bis);
            const QString was = QStringLiteral("%1 %2").arg(f.konto).arg(f.von.toString(Qt::ISODate));
            EXPECT_EQ(s.Anfangssaldo, Betrag::ausDouble(f.anfang)) << qPrintable(was);
            EXPECT_EQ(s.Zugaenge, Betrag::ausDouble(f.zu)) << qPrintable(was);
            EXPECT_EQ(s.Abgaenge, Betrag::ausDouble(f.ab)) << qPrintable(was);
            EXPECT_EQ(s.Anzahl, f.anzahl) << qPrintable(was);
        }
    }
}

TEST_F(PruefungenTest, DoppelteUndBelegnummern)
{
    // One invoice row for 5400 against 90000 with invoice number R-1, 119,00 on 10 March, and
    // receipt number 26_03_7 (mask 26_03_, counter 7).
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, Belegdatum, Konto, GKonto, Betrag, Rechnungsnummer, Buchungstext, "
                                          "Belegnummer, BelegMaske, BelegZaehler) VALUES (5, '2026-03-10 00:00:00', 5400, 90000, 119.0, "
                                          "'R-1', 'Ware', '26_03_7', '26_03_', 7)"));
    QString liste;
    // -1 excludes no booking, so row 5 is found and listed with its text, amount and receipt
    // number.
    EXPECT_TRUE(DoppelteErfassungSuchen(*dm, -1, 5400, 90000, QStringLiteral("R-1"), 119.00_eur, QDate(2026, 3, 10), liste));
    EXPECT_TRUE(liste.contains(QStringLiteral("Ware      119,00   (BelegNr.: 26_03_7)")));
    // Passing 5 as the own booking leaves the row out, so editing a booking does not find itself.
    EXPECT_FALSE(DoppelteErfassungSuchen(*dm, 5, 5400, 90000, QStringLiteral("R-1"), 119.0_eur, QDate(2026, 3, 10), liste));
    EXPECT_FALSE(DoppelteErfassungSuchen(*dm, -1, 5400, 90000, QStringLiteral("R-2"), 119.0_eur, QDate(2026, 3, 10), liste));
    // Number 7 under mask 26_03_ exists in March. The next call asks month 4 and finds nothing;
    // the one after differs only in its last number argument, 1, and finds it again.
    EXPECT_TRUE(BelegnummerVorhanden(status, *dm, 3, 2026, 4, QStringLiteral("7"), QStringLiteral("26_03_")));
    EXPECT_FALSE(BelegnummerVorhanden(status, *dm, 4, 2026, 4, QStringLiteral("7"), QStringLiteral("26_03_")));
    EXPECT_TRUE(BelegnummerVorhanden(status, *dm, 4, 2026, 1, QStringLiteral("7"), QStringLiteral("26_03_")));
    // Past 999999 the first free counter is proposed instead of a number no booking takes.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, Belegdatum, Belegnummer, BelegMaske, BelegZaehler) VALUES "
                                          "(6, '2026-03-11 00:00:00', '26_03_1', '26_03_', 1), (7, '2026-03-11 00:00:00', '26_03_2', '26_03_', 2),"
                                          "(8, '2026-03-12 00:00:00', '26_03_999999', '26_03_', 999999)"));
    // March counters are 1, 2, 7 and 999999; the first free one is 3, not 1000000.
    EXPECT_EQ(BelegZaehlerErmitteln(dm->Daten(), 3, 2026, QStringLiteral("26_03_"), 4, 1, 1), 3);
    dm->Daten().ausfuehren(QStringLiteral("DELETE FROM Erfassungen WHERE BuchungsID=6"));
    // With counter 1 deleted, the gap at 1 is proposed first.
    EXPECT_EQ(BelegZaehlerErmitteln(dm->Daten(), 3, 2026, QStringLiteral("26_03_"), 4, 1, 1), 1);
    EXPECT_EQ(BelegZaehlerErmitteln(dm->Daten(), 4, 2026, QStringLiteral("26_03_"), 4, 1, 1), 1);   // the next month starts anew
    EXPECT_FALSE(MonatAbgeschlossen(*dm, 3, 2026));
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (3, 2026)"));
    // A single Abschluss row for 3/2026 is enough to close the month.
    EXPECT_TRUE(MonatAbgeschlossen(*dm, 3, 2026));
    EXPECT_EQ(BereichsartLesen(*dm, 3), 3);
    // An unknown area gives -1 rather than an error.
    EXPECT_EQ(BereichsartLesen(*dm, 99), -1);
}
