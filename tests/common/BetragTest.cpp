/*
 * Tests the money type in these parts: reading German amount entries into whole cents, with and
 * without a comma and in a strict form; rounding percentages and shares at the half cent in two
 * ways; converting a double to the nearest cent; exact sums; and formatting as text. Each amount
 * is checked as a count of cents, up to Betrag::kMaxCent.
 */
#include "common/Betrag.h"
#include "TestHilfen.h"

using namespace kivo;

namespace {
// Marks a rejected entry. It lies far below any valid amount, so it cannot clash with a parsed
// value.
constexpr qint64 kUngueltig = std::numeric_limits<qint64>::min();

// Parses with the chosen reading of comma-less digits and returns the cents. It returns kUngueltig
// when the parser yields nothing.
qint64 gelesen(const char* text, OhneKomma art, bool streng = false)
{
    const auto b = streng ? Betrag::ausEingabeStreng(QString::fromUtf8(text), art) : Betrag::ausEingabe(QString::fromUtf8(text), art);
    return b ? b->cent() : kUngueltig;
}
} // namespace

TEST(Betrag, EingabeDeutscherBetraege)
{
    struct Fall { const char* text; qint64 cent; qint64 euroCent; };
    // Each entry is read once with comma-less digits as cents and once as euros. "12" gives 12 or
    // 1200, while "12,5" gives 1250 either way. The dot only groups thousands, so "1.000" is 1000
    // cents or 1000 euros.
    const Fall faelle[] = {
        {"1.000", 1000, 100000},            // the mask counts a comma-less entry in cents
        {"1.000,00", 100000, 100000},
        {"12", 12, 1200},
        {"12,5", 1250, 1250},
        {",5", 50, 50},
        {"0,125", kUngueltig, kUngueltig},  // more than two decimals
        {"-250,01", -25001, -25001},
        {"-12", -12, -1200},
        {" 7,00 ", 700, 700},
        {"603.238.357,07", 60323835707, 60323835707},
        {"999.999.999.999,99", Betrag::kMaxCent, Betrag::kMaxCent},
        {"1.000.000.000.000,00", kUngueltig, kUngueltig},
        {"99999999999999999999", kUngueltig, kUngueltig},
        {"1e3", kUngueltig, kUngueltig},
        {"12,3,4", kUngueltig, kUngueltig},
        {"", kUngueltig, kUngueltig},
        {"-", kUngueltig, kUngueltig},
        {"abc", kUngueltig, kUngueltig},
        {"1 000", kUngueltig, kUngueltig},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(gelesen(f.text, OhneKomma::Cent), f.cent) << f.text;
        EXPECT_EQ(gelesen(f.text, OhneKomma::Euro), f.euroCent) << f.text;
    }
}

TEST(Betrag, StrengeEingabeVerlangtDreiergruppen)
{
    // The strict reading accepts a dot only before a group of exactly three digits. "1.00",
    // "1.0000" and "1000.5" break that rule and are refused.
    EXPECT_EQ(gelesen("1.000", OhneKomma::Euro, true), 100000);
    EXPECT_EQ(gelesen("12.345.678,90", OhneKomma::Euro, true), 1234567890);
    EXPECT_EQ(gelesen("1000,50", OhneKomma::Euro, true), 100050);
    EXPECT_EQ(gelesen("1.00", OhneKomma::Euro, true), kUngueltig);    // a dot as decimal point?
    EXPECT_EQ(gelesen("1.0000", OhneKomma::Euro, true), kUngueltig);
    EXPECT_EQ(gelesen("1000.5", OhneKomma::Euro, true), kUngueltig);
}

TEST(Betrag, RundungsregelnAnDerHaelfte)
{
    // Kaufmaennisch rounds a half cent away from zero, and HalbGerade rounds it to the even cent.
    // For example, 1250 at 1 % is 12,5 cents, giving 13 or 12. 1350 gives 13,5, which becomes 14
    // either way.
    struct Fall { qint64 cent; double prozent; qint64 kaufmaennisch; qint64 halbGerade; };
    const Fall faelle[] = {
        {1250, 1.0, 13, 12},        // 1 % of 12,50 = 0,125
        {1350, 1.0, 14, 14},        // 0,135
        {-1250, 1.0, -13, -12},     // -0,125
        {-50, 1.0, -1, 0},          // -0,005
        {50, 1.0, 1, 0},            // 0,005
        {150, 1.0, 2, 2},           // 0,015
        {11900, 2.0, 238, 238},
        {10000, 19.0, 1900, 1900},
        {333, 33.333333, 111, 111},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(Cent(f.cent).mitProzent(f.prozent, Rundung::Kaufmaennisch).cent(), f.kaufmaennisch) << f.cent << " " << f.prozent;
        EXPECT_EQ(Cent(f.cent).mitProzent(f.prozent, Rundung::HalbGerade).cent(), f.halbGerade) << f.cent << " " << f.prozent;
    }
    // anteil uses the same rounding rules for a share: 1 cent halved is 0,5 and rounds to 0, and 3
    // cents halved is 1,5 and rounds to 2.
    EXPECT_EQ(Cent(100).anteil(1, 2, Rundung::HalbGerade).cent(), 50);
    EXPECT_EQ(Cent(1).anteil(1, 2, Rundung::HalbGerade).cent(), 0);
    EXPECT_EQ(Cent(3).anteil(1, 2, Rundung::HalbGerade).cent(), 2);
    EXPECT_DOUBLE_EQ(Cent(238).prozentVon(Cent(11900), Rundung::HalbGerade), 2.0);
    // A zero base gives 0 % rather than a division failure.
    EXPECT_DOUBLE_EQ(Cent(1).prozentVon(Cent(0), Rundung::HalbGerade), 0.0);
}

TEST(Betrag, DoubleKanteRundetAufDenCent)
{
    struct Fall { double wert; qint64 cent; };
    // As doubles, 0,285 and 1,005 lie just below the half cent, yet they must still round to 29
    // and 101. 0,1 + 0,2 lies just above 0,3 and gives 30, and -0,0 gives plain 0.
    const Fall faelle[] = {
        {0.285, 29}, {-0.285, -29}, {1.005, 101}, {250.0 - 250.01, -1}, {19.99, 1999},
        {603238357.07, 60323835707}, {999999999999.99, Betrag::kMaxCent}, {0.1 + 0.2, 30}, {-0.0, 0},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Betrag::ausDouble(f.wert).cent(), f.cent) << f.wert;
    // NaN becomes 0 cents.
    EXPECT_EQ(Betrag::ausDouble(std::numeric_limits<double>::quiet_NaN()).cent(), 0);
    // Each listed value, up to kMaxCent, comes back unchanged after a trip to double and back.
    for (qint64 c : {0LL, 1LL, -1LL, 1999LL, 60323835707LL, Betrag::kMaxCent})
        EXPECT_EQ(Betrag::ausDouble(Cent(c).alsDouble()).cent(), c) << c;
}

TEST(Betrag, SummenSindExakt)
{
    Betrag summe;
    double alsDouble = 0.0;
    // Adds 19,99 ten thousand times. The cent sum is exactly 19.990.000, while the double sum
    // drifts away from 199900.
    for (int i = 0; i < 10000; ++i) {
        summe += Cent(1999);
        alsDouble += 19.99;
    }
    EXPECT_EQ(summe.cent(), 19990000);
    EXPECT_NE(alsDouble, 199900.0);   // what the exact sum replaces
    // Subtraction may go below zero, and the result compares as less than a default Betrag.
    EXPECT_EQ((Cent(25000) - Cent(25001)).cent(), -1);
    EXPECT_TRUE((Cent(25000) - Cent(25001)) < Betrag());
}

TEST(Betrag, Text)
{
    struct Fall { qint64 cent; const char* text; const char* punkt; };
    // text groups thousands with dots and uses a decimal comma. textMitPunkt has no grouping and
    // uses a decimal point.
    const Fall faelle[] = {
        {0, "0,00", "0.00"}, {12, "0,12", "0.12"}, {-5, "-0,05", "-0.05"}, {123456, "1.234,56", "1234.56"},
        {60323835707, "603.238.357,07", "603238357.07"}, {-100000000, "-1.000.000,00", "-1000000.00"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(Cent(f.cent).text(), QString::fromUtf8(f.text));
        EXPECT_EQ(Cent(f.cent).textMitPunkt(), QString::fromUtf8(f.punkt));
    }
}
