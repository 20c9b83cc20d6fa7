// What the mask computes without a screen: rounding, payment dates, date
// steps, the cleared mask, the balance panel and loading a booking.
#include "booking/KontosummenSpeicher.h"
#include "booking/BuchungLaden.h"
#include "booking/Maskenspalten.h"
#include "booking/Maskenstart.h"
#include "booking/Saldenanzeige.h"
#include "booking/Zahlungsreiter.h"
#include "BuchungsFixture.h"

#include <gtest/gtest.h>

namespace kivo::test {
namespace {

TEST(Zahlungsreiter, RundungSkontoUndTermine)
{
    // Halves of a cent go to the even cent.
    const std::tuple<double, Betrag, Betrag> rundung[] = {{1.0, 12.50_eur, 0.12_eur}, {1.0, 13.50_eur, 0.14_eur}, {2.5, 95.0_eur, 2.38_eur},
                                                          {1.0, -12.50_eur, -0.12_eur}, {2.0, 116.62_eur, 2.33_eur}};
    for (const auto& [satz, betrag, erwartet] : rundung)
        EXPECT_EQ(SkontoBetragAusSatz(satz, betrag), erwartet) << satz << " " << betrag.text().toStdString();
    EXPECT_EQ(SkontoBetragAusSatz(2.0, 119.0_eur), 2.38_eur);
    // The rate is derived back as 2,38 / 119,00 = 2 %. A zero base yields 0 instead of dividing by
    // zero.
    EXPECT_DOUBLE_EQ(SkontoSatzAusBetrag(2.38_eur, 119.0_eur), 2.0);
    EXPECT_DOUBLE_EQ(SkontoSatzAusBetrag(2.38_eur, Betrag()), 0.0);
    // 1.119,00 minus 2,38 discount gives 1.116,62, shown with a thousands point.
    EXPECT_EQ(ZahlbetragText(1119.0_eur, 2.38_eur), QStringLiteral("Zahlbetrag: 1.116,62"));
    // The signature date stands only with a mandate and a real date.
    const std::tuple<const char*, QDate, const char*> mandate[] = {{"K-4711", QDate(2026, 2, 3), "03.02.2026"},
                                                                   {"", QDate(2026, 12, 18), "-"},
                                                                   {"  ", QDate(2026, 12, 18), "-"},
                                                                   {"K-4711", QDate(1899, 12, 30), "-"},
                                                                   {"K-4711", QDate(), "-"}};
    for (const auto& [referenz, datum, text] : mandate)
        EXPECT_EQ(MandatsunterschriftText(QString::fromLatin1(referenz), datum), QString::fromLatin1(text)) << referenz;

    // The result is the days left to the month's end: 31 − 10 = 21 in March, and 29 − 1 = 28 in
    // February 2016.
    EXPECT_EQ(NettotageMonatsende(QDate(2016, 3, 10)), 21);
    EXPECT_EQ(NettotageMonatsende(QDate(2016, 2, 1)), 28);
    // Valuta is the date plus 5, giving 15.03. The discount and net dates both count from valuta:
    // 15.03. plus 10 is 25.03., and 15.03. plus 21 is 05.04.
    const ZVTermine t = ZVTermineBerechnen(QDate(2016, 3, 10), 5, 10, 21);
    EXPECT_EQ(t.valuta, QDate(2016, 3, 15));
    EXPECT_EQ(t.skonto, QDate(2016, 3, 25));
    EXPECT_EQ(t.netto, QDate(2016, 4, 5));
    EXPECT_FALSE(ZVTermineBerechnen(QDate(), 5, 10, 21).valuta.isValid());
    EXPECT_EQ(TageAusDatum(QDate(2016, 3, 15), QDate(2016, 3, 25)), 10);
    // A second date before the first gives -1, not the negative difference of -3.
    EXPECT_EQ(TageAusDatum(QDate(2016, 3, 15), QDate(2016, 3, 12)), -1);
}

TEST(Maskenspalten, SpaltenDatumUndZellen)
{
    const auto& s = BuchungsZeilenSpalten();
    ASSERT_EQ(s.size(), 10);
    EXPECT_EQ(s[0].Bezeichnung, QStringLiteral("Bel.Datum"));
    EXPECT_EQ(s[4].Breite, 80);
    EXPECT_EQ(s[9].Bezeichnung, QStringLiteral("Erfassungstext"));
    // Options 0 to 2 map to the same column, and 3 maps to column 4. Unknown options such as 7 or
    // -1 fall back to column 1.
    const std::pair<int, int> erstes[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {7, 1}, {-1, 1}};
    for (const auto& [option, spalte] : erstes)
        EXPECT_EQ(ErstesEingabefeldSpalte(option), spalte) << option;

    // A step never leaves the working month: +1 from the 31st and -1 from the 1st keep the date,
    // and inside the month it moves one day.
    EXPECT_EQ(DatumSchritt(QDate(2016, 3, 31), 1, 3, 2016), QDate(2016, 3, 31));
    EXPECT_EQ(DatumSchritt(QDate(2016, 3, 1), -1, 3, 2016), QDate(2016, 3, 1));
    EXPECT_EQ(DatumSchritt(QDate(2016, 3, 15), 1, 3, 2016), QDate(2016, 3, 16));
    // The day is clamped to the target month, so 31 becomes 29.02.2016. An invalid date gives the
    // 1st of the month.
    EXPECT_EQ(TagImMonat(QDate(2016, 1, 31), 2, 2016), QDate(2016, 2, 29));
    EXPECT_EQ(TagImMonat(QDate(), 2, 2016), QDate(2016, 2, 1));

    // A bare day is completed with the given month and year. A date in another month is refused.
    EXPECT_EQ(DatumZellePruefen(QStringLiteral("15"), 3, 2016).text, QStringLiteral("15.03.2016"));
    EXPECT_FALSE(DatumZellePruefen(QStringLiteral("15.4."), 3, 2016).ok);
    EXPECT_EQ(SeiteZellePruefen(QStringLiteral("e")).text, QStringLiteral("E"));
    EXPECT_FALSE(SeiteZellePruefen(QStringLiteral("X")).ok);
    EXPECT_FALSE(BetragZellePruefen(QStringLiteral("12,345")).ok);
    EXPECT_TRUE(BetragZellePruefen(QStringLiteral("1.234,50")).ok);
    // The cell shows what will be saved: without comma the digits are cents.
    EXPECT_EQ(BetragZellePruefen(QStringLiteral("12")).text, QStringLiteral("0,12"));
    // Amounts with a comma keep euros and are padded to two decimals with a thousands point.
    EXPECT_EQ(BetragZellePruefen(QStringLiteral("1234,5")).text, QStringLiteral("1.234,50"));
}

class MaskenlogikTest : public BuchungsFixture {
protected:
    // The mask "K-MM-" takes the month in place of MM, which is why GeleerteMaske expects "K-03-".
    tBuchungsbereich bereich(int id, int art, int konto = 0)
    {
        tBuchungsbereich b;
        b.BereichID = id;
        b.Bereichsart = art;
        b.Konto = konto;
        b.BelegMaske = QStringLiteral("K-MM-");
        return b;
    }
    void buchen(int id, int bereichID, const QString& datum, int konto, int gkonto, double betrag, const QString& seite,
                const QString& steuer, bool haupt = true)
    {
        // Every row is stored with Belegnummer "K-03-7", and haupt maps to Hauptbuchung -1 or 0.
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, "
                                              "Betrag, Buchungsseite, Steuer, Festgeschrieben, Buchungstext, Belegnummer) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 'x', 'K-03-7')"),
                               {id, bereichID, datum, haupt ? -1 : 0, konto, gkonto, betrag, seite, steuer});
        // Written past the booking store: the daily sums follow by hand.
        KontosummenSpeicher(dm->Daten()).neuAufbauen();
    }
};

TEST_F(MaskenlogikTest, GeleerteMaske)
{
    const QDate heute(2026, 3, 20);
    tBuchungsbereich kasse = bereich(1, 1, 1600);
    // Without any booking in the month the date is the 1st. Konto comes from the area and is
    // closed, and the receipt mask is not editable.
    MaskenStart s = BuchungsmaskeLeerenWerte(status, *dm, &kasse, Ansicht::Erfassungen, true, heute);
    EXPECT_EQ(s.zellen[Spalte::Datum], QStringLiteral("01.03.2026"));
    EXPECT_EQ(s.zellen[Spalte::Konto], QStringLiteral("1600"));
    EXPECT_EQ(s.zellen[Spalte::Bel], QStringLiteral("K-03-"));
    EXPECT_EQ(s.zellen[Spalte::Nr], QStringLiteral("1"));
    EXPECT_FALSE(s.editierbar[Spalte::Konto]);
    EXPECT_FALSE(s.editierbar[Spalte::Bel]);
    EXPECT_FALSE(s.zvReiter);
    // The newest receipt date of the month, but never after today.
    buchen(1, 1, QStringLiteral("2026-03-12 00:00:00"), 1600, 4400, 5, QStringLiteral("E"), QStringLiteral("3"));
    // Today 20.03. lies after the newest receipt date, 12.03., so the latter wins. With today
    // 05.03. the date is capped to 05.03.
    EXPECT_EQ(BuchungsmaskeLeerenWerte(status, *dm, &kasse, Ansicht::Erfassungen, true, heute).zellen[Spalte::Datum],
              QStringLiteral("12.03.2026"));
    EXPECT_EQ(BuchungsmaskeLeerenWerte(status, *dm, &kasse, Ansicht::Erfassungen, true, QDate(2026, 3, 5)).zellen[Spalte::Datum],
              QStringLiteral("05.03.2026"));
    // Templates draw no receipt number; without account display the accounts are closed.
    status.Optionen.KontoAnzeige = false;
    tBuchungsbereich ra = bereich(4, 4);
    // Area 4 of kind 4 without an area account still proposes side "E" and shows the repeat tab in
    // the template view.
    s = BuchungsmaskeLeerenWerte(status, *dm, &ra, Ansicht::DauerVorlagen, true, heute);
    EXPECT_EQ(s.zellen[Spalte::Nr], QString());
    EXPECT_EQ(s.zellen[Spalte::Seite], QStringLiteral("E"));
    EXPECT_FALSE(s.editierbar[Spalte::Konto]);
    EXPECT_FALSE(s.editierbar[Spalte::GKonto]);
    EXPECT_TRUE(s.wiederholungsReiter);
}

TEST_F(MaskenlogikTest, Saldenanzeige)
{
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1600, '2026-03-01 00:00:00', 100)"));
    buchen(1, 1, QStringLiteral("2026-03-02 00:00:00"), 1600, 4400, 50, QStringLiteral("E"), QStringLiteral("3"));
    buchen(2, 1, QStringLiteral("2026-03-03 00:00:00"), 1600, 4400, 20, QStringLiteral("A"), QStringLiteral("3"));
    SaldenWerte w = SaldenAnzeigeBerechnen(status, *dm, bereich(1, 1, 1600), true);
    ASSERT_TRUE(w.sichtbar);
    EXPECT_EQ(w.titel2, QStringLiteral("Saldo Erfassungen:"));
    // wert1 is the opening balance 100,00, and wert2 is receipts 50,00 minus payments 20,00,
    // giving 30,00. wert3 is their sum, 130,00.
    EXPECT_EQ(w.wert1, 100.0_eur);
    EXPECT_EQ(w.wert2, 30.0_eur);
    EXPECT_EQ(w.wert3, 130.0_eur);
    // With false as the last argument the panel is hidden.
    EXPECT_FALSE(SaldenAnzeigeBerechnen(status, *dm, bereich(1, 1, 1600), false).sichtbar);

    // Goods received: normal and reduced rate on side "A", credits on "E";
    // a line without a key counts by its account's fixed key.
    buchen(3, 3, QStringLiteral("2026-03-04 00:00:00"), 5400, 94000, 119, QStringLiteral("A"), QStringLiteral("9"));
    buchen(4, 3, QStringLiteral("2026-03-04 00:00:00"), 5300, 94000, 107, QStringLiteral("A"), QStringLiteral("8"));
    buchen(5, 3, QStringLiteral("2026-03-05 00:00:00"), 5400, 94000, 10, QStringLiteral("E"), QStringLiteral("9"));
    w = SaldenAnzeigeBerechnen(status, *dm, bereich(3, 3), true);
    EXPECT_EQ(w.titel1, QStringLiteral("Einkauf normal:"));
    // 119,00 on side "A" with key 9 and 107,00 with key 8 land in the first two values. The 10,00
    // on side "E" goes to the third.
    EXPECT_EQ(w.wert1, 119.0_eur);
    EXPECT_EQ(w.wert2, 107.0_eur);
    EXPECT_EQ(w.wert3, 10.0_eur);
    // An area of kind 5 shows no panel.
    EXPECT_FALSE(SaldenAnzeigeBerechnen(status, *dm, bereich(5, 5), true).sichtbar);
}

TEST_F(MaskenlogikTest, BuchungLadenMitAufteilungUndFaelligkeiten)
{
    // Booking 9 has a main row of 300,00 with key "0" and two split rows: 5400 with 0,00 and 5300
    // with 100,00.
    buchen(9, 3, QStringLiteral("2026-03-04 00:00:00"), 3300, 94000, 300, QStringLiteral("A"), QStringLiteral("0"));
    buchen(9, 3, QStringLiteral("2026-03-04 00:00:00"), 5400, 94000, 0, QStringLiteral("A"), QStringLiteral("9"), false);
    buchen(9, 3, QStringLiteral("2026-03-04 00:00:00"), 5300, 94000, 100, QStringLiteral("A"), QStringLiteral("8"), false);
    // Two open items split the invoice into -100 due after 10 days and -200 due after 40 days.
    dm->Daten().skriptAusfuehren(QStringLiteral(
        "INSERT INTO OffenePosten (BuchungsID, Konto, Rechnungsnummer, Belegdatum, RechBetrag, ZahlBetrag, SkontoSatz, SkontoTage, NettoTage, ValutaTage) "
        "VALUES (9, 94000, 'R1#01', '2026-03-04 00:00:00', -100, 0, 0, 0, 10, 0);"
        "INSERT INTO OffenePosten (BuchungsID, Konto, Rechnungsnummer, Belegdatum, RechBetrag, ZahlBetrag, SkontoSatz, SkontoTage, NettoTage, ValutaTage) "
        "VALUES (9, 94000, 'R1#02', '2026-03-04 00:00:00', -200, 0, 0, 0, 40, 0);"));
    GeladeneBuchung g = BuchungLadenDaten(status, *dm, Ansicht::Erfassungen, 3, 9, {});
    ASSERT_EQ(g.status, GeladeneBuchung::Ok);
    EXPECT_EQ(g.zellen[Spalte::Betrag], QStringLiteral("300,00"));
    // The stored "K-03-7" is shown without the area's March mask "K-03-", leaving "7".
    EXPECT_EQ(g.zellen[Spalte::Nr], QStringLiteral("7"));
    ASSERT_EQ(g.aufteilung.size(), 2);
    EXPECT_EQ(g.aufteilung[1].Konto, 5300);   // invoice areas split over the account column
    EXPECT_EQ(g.aufteilung[1].Betrag, QStringLiteral("100,00"));
    ASSERT_EQ(g.faelligkeiten.size(), 2);
    EXPECT_EQ(g.faelligkeiten[1].betrag, -200.0_eur);
    // 04.03.2026 plus 40 days is 13.04.2026.
    EXPECT_EQ(g.faelligkeiten[1].datum, QDate(2026, 4, 13));

    // An unknown booking id yields the error message instead of a loaded booking.
    EXPECT_EQ(BuchungLadenDaten(status, *dm, Ansicht::Erfassungen, 3, 77, {}).meldung, QStringLiteral("Fehler beim Bearbeiten der Buchung!"));
    status.NurLesen = true;
    EXPECT_EQ(BuchungLadenDaten(status, *dm, Ansicht::Erfassungen, 3, 9, {}).status, GeladeneBuchung::KeineBerechtigung);
}

} // namespace
} // namespace kivo::test
