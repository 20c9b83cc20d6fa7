// Open items: signs, balances after rounding each movement, discounts by
// option, filters, due counts, the open-item window's movements, the
// due-date split and the payment-date field.
#include "payments/Faelligkeiten.h"
#include "payments/OPAuswertung.h"
#include "payments/OPBewegung.h"
#include "BuchungsFixture.h"

#include <gtest/gtest.h>

namespace kivo::test {
namespace {

// Fixture for open items. bewegung writes rows straight into the OffenePosten table, and posten
// reads them back through OffenePostenVorschlagen, so each test exercises how the query groups and
// balances movements rather than how bookings create them.
class OffenePostenTest : public BuchungsFixture {
protected:
    // Inserts one movement row with BuchungsID fixed at -1 and ValutaTage and Skonto at 0. The ten
    // arguments bind in placeholder order, so satz, skontoTage and nettoTage fill SkontoSatz,
    // SkontoTage and NettoTage, and einzug and geloescht fill Bankeinzug and Geloescht.
    void bewegung(int konto, const QString& nummer, double rech, double zahl, const QString& datum = QStringLiteral("2026-03-01 00:00:00"),
                  double satz = 0.0, int skontoTage = 0, int nettoTage = 0, bool einzug = false, bool geloescht = false)
    {
        dm->Daten().ausfuehren(QStringLiteral(
            "INSERT INTO OffenePosten (BuchungsID, Konto, Rechnungsnummer, Belegdatum, RechBetrag, ZahlBetrag, SkontoSatz, SkontoTage, NettoTage, "
            "ValutaTage, Skonto, Bankeinzug, Geloescht) VALUES (-1, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)"),
            {konto, nummer, datum, rech, zahl, satz, skontoTage, nettoTage, einzug, geloescht});
    }
    // Lists the open items using sort order 3 and 5 March 2026 as today unless a test passes
    // others; the options in status decide how discounts are handled.
    QList<OPPosten> posten(OPFilter f = {}, int sortierung = 3, const QDate& heute = QDate(2026, 3, 5))
    {
        return OffenePostenVorschlagen(status, *dm, f, sortierung, heute);
    }
    // Returns the first item with that invoice number, or nullptr. The pointer points into liste,
    // so it is only usable while that list lives; in the chained call further down, that is until
    // the end of the full expression.
    const OPPosten* finden(const QList<OPPosten>& liste, const QString& nummer)
    {
        for (const auto& p : liste)
            if (p.Rechnungsnummer == nummer)
                return &p;
        return nullptr;
    }
};

TEST_F(OffenePostenTest, SaldenVorzeichenUndRundung)
{
    // Supplier: invoice and payment settle; customer: both negative.
    const OPBetraege lieferant = OPVorzeichen(94000, OPArt::Rechnung, 119.0_eur, Betrag());
    const OPBetraege zahlung = OPVorzeichen(94000, OPArt::Bezahlung, 119.0_eur, Betrag());
    const OPBetraege kunde = OPVorzeichen(20200, OPArt::Rechnung, 119.0_eur, Betrag());
    const OPBetraege kundeZahlt = OPVorzeichen(20200, OPArt::Bezahlung, 119.0_eur, Betrag());
    EXPECT_EQ(lieferant.RechBetrag, 119.0_eur);
    EXPECT_EQ(zahlung.ZahlBetrag, 119.0_eur);
    EXPECT_EQ(kunde.RechBetrag, -119.0_eur);
    EXPECT_EQ(kundeZahlt.ZahlBetrag, -119.0_eur);
    // The signs mirror each other by side: a customer credit note keeps RechBetrag positive, while
    // a paid credit note on supplier account 94000 turns ZahlBetrag negative.
    EXPECT_EQ(OPVorzeichen(20200, OPArt::Gutschrift, 10.0_eur, Betrag()).RechBetrag, 10.0_eur);
    EXPECT_EQ(OPVorzeichen(94000, OPArt::GezahlteGutschrift, 10.0_eur, Betrag()).ZahlBetrag, -10.0_eur);
    // The reverse mapping must recover the type from the account and the signed amounts. For
    // example, on 20200 a RechBetrag of -5 is an invoice and +5 a credit note, and a ZahlBetrag of
    // -5 is a payment.
    const std::tuple<int, double, double, OPArt> arten[] = {
        {20200, -5.0, 0.0, OPArt::Rechnung}, {20200, 5.0, 0.0, OPArt::Gutschrift}, {20200, 0.0, 5.0, OPArt::GezahlteGutschrift},
        {20200, 0.0, -5.0, OPArt::Bezahlung}, {94000, 5.0, 0.0, OPArt::Rechnung}, {94000, 0.0, -5.0, OPArt::GezahlteGutschrift}};
    for (const auto& [konto, rech, zahl, art] : arten)
        EXPECT_EQ(OPArtAusBetraegen(konto, Betrag::ausDouble(rech), Betrag::ausDouble(zahl)), art) << konto << " " << rech << " " << zahl;

    // Saldo is RechBetrag minus ZahlBetrag over all movements of an item: L1 nets 119 − 119 = 0
    // and drops out, while L2 keeps 100 − 40 = 60 and still shows the invoice amount 100.
    bewegung(94000, QStringLiteral("L1"), 119.0, 0.0);
    bewegung(94000, QStringLiteral("L1"), 0.0, 119.0);
    bewegung(94000, QStringLiteral("L2"), 100.0, 0.0);
    bewegung(94000, QStringLiteral("L2"), 0.0, 40.0);                 // partial payment
    bewegung(20200, QStringLiteral("K1"), -119.0, 0.0);
    bewegung(20200, QStringLiteral("K2"), 0.004, 0.0);                // each movement rounds to 0,00
    // Summing first would give 0,008, which rounds to 0,01 and would leave K2 open; rounding each
    // 0,004 to 0,00 first makes the balance zero.
    bewegung(20200, QStringLiteral("K2"), 0.004, 0.0);
    bewegung(94000, QStringLiteral("L3"), 50.0, 0.0, QStringLiteral("2026-03-01 00:00:00"), 0, 0, 0, false, true);   // deleted
    // With the default filter, only undeleted items with a nonzero balance come back.
    const auto offen = posten();
    EXPECT_EQ(finden(offen, QStringLiteral("L1")), nullptr);
    ASSERT_NE(finden(offen, QStringLiteral("L2")), nullptr);
    EXPECT_EQ(finden(offen, QStringLiteral("L2"))->Saldo, 60.0_eur);
    EXPECT_EQ(finden(offen, QStringLiteral("L2"))->Rechnungsbetrag, 100.0_eur);
    ASSERT_NE(finden(offen, QStringLiteral("K1")), nullptr);
    EXPECT_EQ(finden(offen, QStringLiteral("K1"))->Saldo, -119.0_eur);
    EXPECT_EQ(finden(offen, QStringLiteral("K2")), nullptr);
    EXPECT_EQ(finden(offen, QStringLiteral("L3")), nullptr);

    // Settled and deleted items by the two boxes.
    OPFilter f;
    // The two boxes are independent: ausgeglichene brings back L1 but not the deleted L3, and
    // geloeschte brings back L3 but not the settled L1.
    f.ausgeglichene = true;
    auto liste = posten(f);
    EXPECT_NE(finden(liste, QStringLiteral("L1")), nullptr);
    EXPECT_EQ(finden(liste, QStringLiteral("L3")), nullptr);
    f = {};
    f.geloeschte = true;
    liste = posten(f);
    EXPECT_EQ(finden(liste, QStringLiteral("L1")), nullptr);
    EXPECT_NE(finden(liste, QStringLiteral("L3")), nullptr);
    // Customers only, negative balances only.
    f = {};
    // Account 20200 holds K1 and K2; K2 is settled at zero, so K1 with −119 is the only negative
    // customer item.
    f.bereich = OPFilter::Kunden;
    f.vorzeichen = -1;
    liste = posten(f);
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(liste.first().Rechnungsnummer, QStringLiteral("K1"));
    EXPECT_EQ(liste.first().Bezeichnung, QStringLiteral("Café"));
}

TEST_F(OffenePostenTest, SkontoNachOptionUndSortierung)
{
    // L1: 2 % until 11.03. (value 01.03. + 10 days), due 31.03.
    bewegung(94000, QStringLiteral("L1"), 100.0, 0.0, QStringLiteral("2026-03-01 00:00:00"), 2.0, 10, 30);
    // L2: two invoice movements with 2 % and 3 %: no discount.
    bewegung(94000, QStringLiteral("L2"), 50.0, 0.0, QStringLiteral("2026-02-01 00:00:00"), 2.0, 10, 30);
    // Both L2 movements share the document date 01.02. but carry different rates; Zahlbetrag still
    // adds both halves to 100.
    bewegung(94000, QStringLiteral("L2"), 50.0, 0.0, QStringLiteral("2026-02-01 00:00:00"), 3.0, 10, 30);
    struct Fall {
        int option;
        QDate heute;
        Betrag skonto;
    };
    // Option 0 draws the discount on any date, option 1 up to and including the discount date
    // 11.03., and option 2 up to and including the due date 31.03. Since 2 % of 100 is 2,00,
    // Zahlbetrag is 98 when the discount is drawn and 100 otherwise.
    const Fall faelle[] = {
        {0, QDate(2026, 4, 30), 2.0_eur},   // always
        {1, QDate(2026, 3, 11), 2.0_eur},   // until the discount date
        {1, QDate(2026, 3, 12), 0.0_eur},   // the day after: full balance
        {2, QDate(2026, 3, 31), 2.0_eur},   // until the due date
        {2, QDate(2026, 4, 1), 0.0_eur},
    };
    for (const auto& fall : faelle) {
        // Labels each case as option × 100 + day, for example 112 for option 1 on 12 March.
        SCOPED_TRACE(fall.option * 100 + fall.heute.day());
        status.Optionen.WannSkontoZiehen = fall.option;
        const auto liste = posten({}, 3, fall.heute);
        const OPPosten* l1 = finden(liste, QStringLiteral("L1"));
        ASSERT_NE(l1, nullptr);
        EXPECT_EQ(l1->SkontoBetragZiehen, fall.skonto);
        EXPECT_EQ(l1->Zahlbetrag, 100.0_eur - fall.skonto);
        // Skontofaelligkeit is filled only when a discount is drawn, so it is invalid in exactly
        // the 0,00 cases.
        EXPECT_EQ(l1->Skontofaelligkeit.isValid(), !fall.skonto.istNull());
        const OPPosten* l2 = finden(liste, QStringLiteral("L2"));
        ASSERT_NE(l2, nullptr);
        EXPECT_TRUE(l2->SkontoSaetzeVerschieden);
        EXPECT_EQ(l2->SkontoBetragZiehen, 0.0_eur);
        EXPECT_EQ(l2->Zahlbetrag, 100.0_eur);
    }
    // The settlement window always takes the discount.
    status.Optionen.WannSkontoZiehen = 1;
    OPFilter fenster;
    fenster.ausgleichsfenster = true;
    // With option 1 on 1 June, long past the discount date 11.03., the plain list would draw
    // nothing, yet the window still yields 2,00.
    EXPECT_EQ(finden(posten(fenster, 3, QDate(2026, 6, 1)), QStringLiteral("L1"))->SkontoBetragZiehen, 2.0_eur);
    // Order by document date: L2 (February) first; order 0 by discount or due date likewise.
    EXPECT_EQ(posten({}, 1).first().Rechnungsnummer, QStringLiteral("L2"));
    // L2 dated 01.02. has discount date 11.02. and due date 03.03., both earlier than L1's 11.03.
    // and 31.03., so L2 leads whichever of the two dates order 0 uses.
    EXPECT_EQ(posten({}, 0).first().Rechnungsnummer, QStringLiteral("L2"));
}

TEST_F(OffenePostenTest, SkontoAusSatzRundetHalbeCentAufGerade)
{
    // 1 % of 12,50 is 0,125: the even cent, 0,12; 1 % of 13,50 gives 0,14.
    bewegung(94000, QStringLiteral("S1"), 12.50, 0.0, QStringLiteral("2026-03-01 00:00:00"), 1.0, 10, 30);
    bewegung(94000, QStringLiteral("S2"), 13.50, 0.0, QStringLiteral("2026-03-01 00:00:00"), 1.0, 10, 30);
    // Option 0 draws the discount regardless of date, so only the rounding decides the amounts.
    status.Optionen.WannSkontoZiehen = 0;
    const auto liste = posten({}, 3, QDate(2026, 3, 5));
    ASSERT_NE(finden(liste, QStringLiteral("S1")), nullptr);
    EXPECT_EQ(finden(liste, QStringLiteral("S1"))->SkontoBetragZiehen, 0.12_eur);
    // 12,50 − 0,12 = 12,38.
    EXPECT_EQ(finden(liste, QStringLiteral("S1"))->Zahlbetrag, 12.38_eur);
    EXPECT_EQ(finden(liste, QStringLiteral("S2"))->SkontoBetragZiehen, 0.14_eur);
}

TEST_F(OffenePostenTest, FaelligeZaehlen)
{
    // With two days of lead for due dates and none for discount dates, on 04.03. A (due 06.03.)
    // and B (discount date 04.03.) count as due, while C (due 31.03.) does not.
    status.Optionen.ZVFaelligkeitstage = 2;
    status.Optionen.ZVSkontoTage = 0;
    bewegung(94000, QStringLiteral("A"), 100.0, 0.0, QStringLiteral("2026-03-01 00:00:00"), 0.0, 0, 5);    // due 06.03.
    bewegung(94000, QStringLiteral("B"), 100.0, 0.0, QStringLiteral("2026-03-01 00:00:00"), 2.0, 3, 30);   // discount 04.03.
    bewegung(94000, QStringLiteral("C"), 100.0, 0.0, QStringLiteral("2026-03-01 00:00:00"), 0.0, 0, 30);   // not yet due
    bewegung(94000, QStringLiteral("D"), 100.0, 0.0, QStringLiteral("2026-03-01 00:00:00"), 0.0, 0, 0, true);   // collected by the supplier
    bewegung(20200, QStringLiteral("K"), -80.0, 0.0, QStringLiteral("2026-03-01 00:00:00"), 0.0, 0, 0, true);   // we collect
    // true counts the 94000 items and leaves out D, which is marked for direct debit, so offen is
    // 3 of the four; zeilen lists each due item as account, space, number.
    const OPFaelligkeit l = FaelligeOffenePosten(status, *dm, true, QDate(2026, 3, 4));
    EXPECT_EQ(l.offen, 3);
    EXPECT_EQ(l.faellig, 2);
    EXPECT_EQ(l.zeilen, (QStringList{QStringLiteral("94000 A"), QStringLiteral("94000 B")}));
    // false counts the 20200 item; K is marked for direct debit too but still counts, and its net
    // days of 0 make it due on 01.03.
    const OPFaelligkeit k = FaelligeOffenePosten(status, *dm, false, QDate(2026, 3, 4));
    EXPECT_EQ(k.offen, 1);
    EXPECT_EQ(k.faellig, 1);
}

TEST_F(OffenePostenTest, FensterBewegungAnlegenAendernLoeschen)
{
    tOPFormular f;
    // Each step fills one more field, and OPFormularPruefen must then report the next missing one
    // in the order account, type, invoice number, positive amount. The empty string in the last
    // step means the form passes.
    const std::pair<std::function<void(tOPFormular&)>, QString> pruefungen[] = {
        {[](tOPFormular&) {}, QStringLiteral("Wählen Sie bitte ein Konto aus!")},
        {[](tOPFormular& x) { x.Konto = 20200; }, QStringLiteral("Wählen Sie die Art des offenen Posten aus!")},
        {[](tOPFormular& x) { x.Art = OPArt::Rechnung; }, QStringLiteral("Geben Sie eine Rechnungsnummer ein!")},
        {[](tOPFormular& x) { x.Rechnungsnummer = QStringLiteral("R7"); }, QStringLiteral("Geben Sie einen positiven Betrag ein!")},
        {[](tOPFormular& x) { x.Betrag = 50.0_eur; }, QString()},
    };
    for (const auto& [schritt, fehler] : pruefungen) {
        schritt(f);
        EXPECT_EQ(OPFormularPruefen(f), fehler);
    }
    f.Belegdatum = QDate(2026, 3, 3);
    f.SkontoSatz = 2.0;
    f.SkontoBetrag = 1.0_eur;
    // The form is a customer invoice on 20200, so both amounts take the customer sign: 50 is
    // stored as −50 and the discount 1 as −1.
    const int id = OPAnlegen(status, *dm, f);
    EXPECT_DOUBLE_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT RechBetrag FROM OffenePosten WHERE ID=?"), {id}).toDouble(), -50.0);
    EXPECT_DOUBLE_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT Skonto FROM OffenePosten WHERE ID=?"), {id}).toDouble(), -1.0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT BuchungsID FROM OffenePosten WHERE ID=?"), {id}), -1);

    tOPFormular gelesen;
    // Reading back turns the stored −50 into type Rechnung with the unsigned amount 50.
    ASSERT_TRUE(OPLesen(*dm, id, -1, gelesen));
    EXPECT_EQ(gelesen.Art, OPArt::Rechnung);
    EXPECT_EQ(gelesen.Betrag, 50.0_eur);
    gelesen.Art = OPArt::Gutschrift;
    gelesen.Betrag = 20.0_eur;
    // A customer credit note is stored positive, so changing to Gutschrift with 20 yields
    // RechBetrag +20, the same sign OPVorzeichen gives above.
    ASSERT_TRUE(OPAendern(*dm, gelesen));
    EXPECT_DOUBLE_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT RechBetrag FROM OffenePosten WHERE ID=?"), {id}).toDouble(), 20.0);
    // An ID that has no row makes OPAendern return false.
    gelesen.ID = 999;
    EXPECT_FALSE(OPAendern(*dm, gelesen));

    // Deletion keeps the row, sets Geloescht and records AK in GeloeschtVon.
    OPLoeschen(status, *dm, id);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM OffenePosten WHERE ID=? AND Geloescht<>0 AND GeloeschtVon='AK'"), {id}), 1);
    bewegung(94000, QStringLiteral("M"), 10.0, 0.0);
    bewegung(94000, QStringLiteral("M"), 0.0, 4.0);
    // Deletes the whole item by account and number and returns 2, one per movement of M;
    // afterwards no undeleted item remains.
    EXPECT_EQ(OPPostenLoeschen(status, *dm, 94000, QStringLiteral("M")), 2);
    EXPECT_EQ(posten().size(), 0);
}

TEST(Faelligkeiten, AufteilungUndDatumsfeld)
{
    // A split passes when its parts sum to the invoice amount and the dates ascend; each of the
    // next calls breaks one rule.
    const QList<FaelligkeitsTeil> gut = {{100.0_eur, QDate(2026, 3, 10)}, {200.0_eur, QDate(2026, 4, 10)}};
    EXPECT_EQ(FaelligkeitenPruefen(300.0_eur, gut), QString());
    EXPECT_EQ(FaelligkeitenPruefen(300.0_eur, {{100.0_eur, QDate(2026, 3, 10)}, {200.0_eur, QDate(2026, 3, 9)}}),
              QStringLiteral("Datum liegt vor der ersten Fälligkeit!"));
    // 350 + (−50) still sums to 300, so the negative part alone triggers this message.
    EXPECT_EQ(FaelligkeitenPruefen(300.0_eur, {{350.0_eur, QDate(2026, 3, 10)}, {-50.0_eur, QDate(2026, 4, 10)}}),
              QStringLiteral("Negative Beträge sind nicht zulässig!"));
    // Only 100 of 300 is split; the message shows the total with a decimal comma.
    EXPECT_EQ(FaelligkeitenPruefen(300.0_eur, {{100.0_eur, QDate(2026, 3, 10)}}),
              QStringLiteral("Der Rechnungsbetrag (300,00) ist nicht komplett aufgeteilt!"));
    // The rest is 300 − 100 = 200; the dates play no part.
    EXPECT_EQ(FaelligkeitRest(300.0_eur, {{100.0_eur, QDate()}}), 200.0_eur);
    // 250 + 60 = 310 leaves a rest of −10 from 300.
    EXPECT_EQ(FaelligkeitBetragPruefen(300.0_eur, {{250.0_eur, QDate()}, {60.0_eur, QDate()}}), QStringLiteral("Der Restbetrag darf nicht negativ sein!"));

    // Text without a year or month takes them from heute, 15 March 2026.
    const QDate heute(2026, 3, 15);
    struct Fall {
        const char* text;
        QDate datum;
        bool gueltig;
    };
    // Four, six and eight digits read as day-month, day-month-two-digit-year and day-month-year. A
    // lone 5 is the fifth of the current month, and commas work as separators. For 5., 31.02. and
    // x.4. a date is still returned, and pinned here, but ok is false.
    const Fall faelle[] = {
        {"0501", QDate(2026, 1, 5), true},   {"050124", QDate(2024, 1, 5), true}, {"05012024", QDate(2024, 1, 5), true},
        {"5", QDate(2026, 3, 5), true},      {"5.", QDate(2026, 3, 5), false},    {"5,4,25", QDate(2025, 4, 5), true},
        {"31.02.", QDate(2026, 3, 1), false}, {"x.4.", QDate(2026, 4, 1), false},
    };
    for (const auto& f : faelle) {
        bool ok = false;
        EXPECT_EQ(ZVDatumAusText(QString::fromLatin1(f.text), heute, &ok), f.datum) << f.text;
        EXPECT_EQ(ok, f.gueltig) << f.text;
    }
}

} // namespace
} // namespace kivo::test
