/*
 * Checks which collector may be chosen for a bank statement amount, and how the booking dialog
 * title shows that amount. The statement amount runs opposite in sign to the collector's sum, and
 * one cent of difference is tolerated.
 */
#include "payments/Sammler.h"

#include <gtest/gtest.h>

using namespace kivo;

// Choosing the collector for a statement amount: one cent of difference is allowed.
TEST(SammlerVerbuchungTest, BetragMitEinemCentAbweichung)
{
    SammlerZeile s;
    s.SummevonZahlBetrag = Cent(103790);
    // The collector sums 1037,90, so only negated amounts from −1037,89 to −1037,91 pass; +1037,90
    // fails on the sign.
    const struct { qint64 betrag; bool passt; } faelle[] = {
        {-103790, true}, {-103791, true}, {-103789, true}, {-103792, false}, {-103788, false}, {103790, false},
    };
    for (const auto& f : faelle) {
        const QString fehler = SammlerWahlPruefen(&s, true, Cent(f.betrag));
        EXPECT_EQ(fehler.isEmpty(), f.passt) << f.betrag << ' ' << fehler.toStdString();
    }
    // The message names the collector amount the statement would need, negated and with a decimal
    // comma.
    EXPECT_EQ(SammlerWahlPruefen(&s, true, Cent(-103792)), QStringLiteral("Wählen Sie bitte den entsprechenden Sammler über \"1037,92\" aus!"));
    // With the flag false the amount is not compared.
    EXPECT_TRUE(SammlerWahlPruefen(&s, false, Cent(5)).isEmpty());
    EXPECT_EQ(SammlerWahlPruefen(nullptr, false, Betrag()), QStringLiteral("Wählen Sie bitte deb zu verbuchenden Sammler aus!"));
}

TEST(SammlerVerbuchungTest, TitelMitTausenderpunkt)
{
    // The title shows the amount negated, with a thousands dot and a decimal comma.
    EXPECT_EQ(SammlerVerbuchungTitel(true, Cent(-103790)), QStringLiteral("Sammler-Verbuchung [Betrag: 1.037,90]"));
    EXPECT_EQ(SammlerVerbuchungTitel(true, Cent(125000)), QStringLiteral("Sammler-Verbuchung [Betrag: -1.250,00]"));
    EXPECT_EQ(SammlerVerbuchungTitel(false, Cent(-103790)), QStringLiteral("Sammler-Verbuchung"));
}
