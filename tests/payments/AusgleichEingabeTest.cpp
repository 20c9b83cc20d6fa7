/*
 * Checks how single cells of a settlement line are edited and how a remaining amount is turned
 * into discount. A table of cases feeds OPAusgleichZelleSetzen with customer items (negative
 * balance) and supplier items (positive balance). For each case it compares the returned error
 * text and the resulting rate, discount and payment, and whether the line is marked as edited. A
 * second test checks OPAusgleichRestbetragMoeglich and OPAusgleichRestbetragIstSkonto, including
 * the scripted question when the rate would exceed 5 %.
 */
#include "payments/OPAusgleichEingabe.h"
#include "common/SkriptDialoge.h"

#include <gtest/gtest.h>

using namespace kivo;

namespace {

// An item with balance B, its discount and payment as the list shows them.
OPAusgleichZeile zeile(int konto, qint64 saldoCent)
{
    // The payment starts at the full balance, as the list shows an item before any edit.
    OPAusgleichZeile z;
    z.posten.Konto = konto;
    z.posten.Rechnungsnummer = QStringLiteral("R1");
    z.posten.Saldo = Cent(saldoCent);
    z.posten.Zahlbetrag = Cent(saldoCent);
    return z;
}

} // namespace

// The settlement list takes the payment run's rules: the customer's item of
// -428,00 refuses a positive discount of 8,56 instead of paying -436,56.
TEST(AusgleichEingabeTest, EingabenNachDenRegelnDesZahllaufs)
{
    // saldo, skonto and zahl are in cent. fehler is empty for an accepted entry, and the last
    // three values are what the line must hold afterwards.
    struct Fall {
        const char* name;
        int konto;
        qint64 saldo;
        OPAusgleichFeld feld;
        const char* text;
        QString fehler;
        double satz;
        qint64 skonto, zahl;
    };
    const QString skontoFalsch = QStringLiteral("Ungültiger Skontobetrag!");
    const QString satzFalsch = QStringLiteral("Ungültiger Skontosatz!");
    const QString zahlFalsch = QStringLiteral("Ungültiger Zahlbetrag!");
    // An accepted discount takes the sign of the balance and derives rate and payment. For
    // example, -8,56 on -428,00 gives 856/42800 = 2 % and a payment of -419,44, and a customer
    // payment typed as 400 is stored as -400,00. A refused entry leaves rate 0, discount 0 and the
    // full balance.
    const Fall faelle[] = {
        {"Kunde positiver Skonto", 20200, -42800, OPAusgleichFeld::Skonto, "8,56", skontoFalsch, 0.0, 0, -42800},
        {"Kunde Skonto", 20200, -42800, OPAusgleichFeld::Skonto, "-8,56", {}, 2.0, -856, -41944},
        {"Kunde Skonto über Saldo", 20200, -42800, OPAusgleichFeld::Skonto, "-428,01", skontoFalsch, 0.0, 0, -42800},
        {"Kunde Satz", 20200, -42800, OPAusgleichFeld::SkontoSatz, "2", {}, 2.0, -856, -41944},
        {"Satz über 100", 20200, -42800, OPAusgleichFeld::SkontoSatz, "100,5", satzFalsch, 0.0, 0, -42800},
        {"Satz negativ", 94000, 30000, OPAusgleichFeld::SkontoSatz, "-1", satzFalsch, 0.0, 0, 30000},
        {"Satz kein Wert", 94000, 30000, OPAusgleichFeld::SkontoSatz, "x", satzFalsch, 0.0, 0, 30000},
        {"Lieferant Skonto", 94000, 30000, OPAusgleichFeld::Skonto, "6", {}, 2.0, 600, 29400},
        {"Lieferant negativer Skonto", 94000, 30000, OPAusgleichFeld::Skonto, "-6", skontoFalsch, 0.0, 0, 30000},
        {"Lieferant Skonto über Saldo", 94000, 30000, OPAusgleichFeld::Skonto, "300,01", skontoFalsch, 0.0, 0, 30000},
        {"Kunde Teilzahlung positiv eingegeben", 20200, -42800, OPAusgleichFeld::Zahlbetrag, "400", {}, 0.0, 0, -40000},
        {"Kunde Zahlung über Saldo", 20200, -42800, OPAusgleichFeld::Zahlbetrag, "428,01", zahlFalsch, 0.0, 0, -42800},
        {"Lieferant Teilzahlung", 94000, 30000, OPAusgleichFeld::Zahlbetrag, "100", {}, 0.0, 0, 10000},
        {"Lieferant negative Zahlung", 94000, 30000, OPAusgleichFeld::Zahlbetrag, "-1", zahlFalsch, 0.0, 0, 30000},
        {"Betrag kein Wert", 94000, 30000, OPAusgleichFeld::Skonto, "abc", skontoFalsch, 0.0, 0, 30000},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        OPAusgleichZeile z = zeile(f.konto, f.saldo);
        // Each case starts from a fresh line.
        EXPECT_EQ(OPAusgleichZelleSetzen(z, f.feld, QString::fromUtf8(f.text)), f.fehler);
        EXPECT_DOUBLE_EQ(z.posten.SkontoSatzZiehen, f.satz);
        EXPECT_EQ(z.posten.SkontoBetragZiehen, Cent(f.skonto));
        EXPECT_EQ(z.posten.Zahlbetrag, Cent(f.zahl));
        // A line counts as edited only when the entry was accepted.
        EXPECT_EQ(z.bearbeitet, f.fehler.isEmpty());
    }
    // A payment keeps the discount: with 8,56 discount at most 419,44 can be paid.
    OPAusgleichZeile z = zeile(20200, -42800);
    ASSERT_TRUE(OPAusgleichZelleSetzen(z, OPAusgleichFeld::Skonto, QStringLiteral("-8,56")).isEmpty());
    // 419,45 + 8,56 = 428,01 exceeds the balance of 428,00.
    EXPECT_EQ(OPAusgleichZelleSetzen(z, OPAusgleichFeld::Zahlbetrag, QStringLiteral("419,45")), QStringLiteral("Ungültiger Zahlbetrag!"));
    EXPECT_TRUE(OPAusgleichZelleSetzen(z, OPAusgleichFeld::Zahlbetrag, QStringLiteral("419,44")).isEmpty());
    EXPECT_EQ(z.posten.SkontoBetragZiehen, Cent(-856));
}

// "Restbetrag ist Skonto": the customer paid 419,44 on 428,00; the remainder
// becomes discount, with a question once the rate reaches 5 %.
TEST(AusgleichEingabeTest, RestbetragIstSkonto)
{
    SkriptDialoge dialoge;
    OPAusgleichZeile z = zeile(20200, -42800);
    // -419,44 minus -428,00 gives +8,56 as the remainder.
    const Betrag rest = Cent(-41944) - Cent(-42800);   // amount to distribute less the checked payment
    EXPECT_FALSE(OPAusgleichRestbetragMoeglich(z, false, rest));   // not checked: its payment is not in the remainder
    // A remainder of the wrong sign cannot become discount.
    EXPECT_FALSE(OPAusgleichRestbetragMoeglich(z, true, Cent(-856)));
    ASSERT_TRUE(OPAusgleichRestbetragMoeglich(z, true, rest));
    ASSERT_TRUE(OPAusgleichRestbetragIstSkonto(z, rest, dialoge));
    EXPECT_TRUE(dialoge.fragen().isEmpty());
    EXPECT_EQ(z.posten.SkontoBetragZiehen, Cent(-856));
    EXPECT_DOUBLE_EQ(z.posten.SkontoSatzZiehen, 2.0);
    EXPECT_EQ(z.posten.Zahlbetrag, Cent(-41944));

    // A supplier item of 300,00 paid with 270,00: 10 % asks; "Nein" leaves it.
    OPAusgleichZeile l = zeile(94000, 30000);
    // 270,00 - 300,00 = -30,00, which is 10 % of the item and above the 5 % limit.
    const Betrag restL = Cent(27000) - Cent(30000);
    ASSERT_TRUE(OPAusgleichRestbetragMoeglich(l, true, restL));
    dialoge.antworten({Antwort::Nein});
    // Answering No leaves the line unchanged and returns false.
    EXPECT_FALSE(OPAusgleichRestbetragIstSkonto(l, restL, dialoge));
    ASSERT_EQ(dialoge.fragen().size(), 1);
    EXPECT_EQ(dialoge.fragen()[0], QStringLiteral("Durch die Zuordnung des Restbetrages von 30,00 auf den Skontobetrag der aktuellen Rechnung\n"
                                                  "würde der Skontosatz über 5 % betragen (10,00 %). Möchten Sie den Skontobetrag trotzdem zuordnen?"));
    EXPECT_EQ(l.posten.Zahlbetrag, Cent(30000));
    dialoge.antworten({Antwort::Ja});
    // Answering Yes books the 30,00 as discount, leaving a payment of 270,00 at 10 %.
    EXPECT_TRUE(OPAusgleichRestbetragIstSkonto(l, restL, dialoge));
    EXPECT_EQ(l.posten.Zahlbetrag, Cent(27000));
    EXPECT_DOUBLE_EQ(l.posten.SkontoSatzZiehen, 10.0);
}
