#include "accounts/Kontenbereiche.h"
#include "booking/Steuerschluessel.h"
#include "AppFixture.h"

using namespace kivo;

class SteuerschluesselTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        oeffnen();
        KontenbereicheLaden(status, dm->Stamm());
        // Two revenue accounts with the same fixed key for the pair rules.
        dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO Sachkonten (Konto, Bezeichnung, Steuer, Steuerbereich) VALUES (4401, 'Erlöse 19 % B', '3', 'u')"));
    }
    SteuerKontext kontext(int monat = 6, int jahr = 2026) { return {dm->Archiv(), dm->Stamm(), 77, monat, jahr}; }
    static QStringList codes(const SteuerErgebnis& e)
    {
        QStringList c;
        for (const auto& x : e.liste)
            c << x.code;
        return c;
    }
};

TEST_F(SteuerschluesselTest, Kontierungsregeln)
{
    // Fixed keys 3 and 9: invalid pair, key 0, no list.
    auto e = SteuerschluesselErmitteln(kontext(), 1, QStringLiteral("4400"), QStringLiteral("5400"), QStringLiteral("3"), true);
    EXPECT_FALSE(e.KontierungGueltig);
    EXPECT_EQ(e.Steuer, QStringLiteral("0"));
    EXPECT_TRUE(e.liste.isEmpty());
    // The same fixed key on both sides: only that key.
    e = SteuerschluesselErmitteln(kontext(), 1, QStringLiteral("4400"), QStringLiteral("4401"), QStringLiteral("3"), true);
    EXPECT_TRUE(e.KontierungGueltig);
    EXPECT_EQ(codes(e), QStringList{QStringLiteral("3")});
    EXPECT_TRUE(e.Gefunden);
    EXPECT_EQ(e.Steuer, QStringLiteral("3"));
    // Account missing in an outgoing-invoice area: 2, 3, 8, 9 (and 0 first without fixed key).
    e = SteuerschluesselErmitteln(kontext(), 4, QString(), QStringLiteral("20100"), QStringLiteral("7"), true);
    EXPECT_EQ(codes(e), (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("8"), QStringLiteral("9")}));
    EXPECT_FALSE(e.Gefunden);
    EXPECT_EQ(e.Steuer, QStringLiteral("3"));   // not allowed: the output tax of a sales invoice
    EXPECT_EQ(SteuerschluesselErmitteln(kontext(), 4, QString(), QStringLiteral("20100"), QStringLiteral("7"), false).Steuer,
              QStringLiteral("0"));            // without a list: "0"
    // Revenue without fixed key against a customer: 0, 2, 3.
    e = SteuerschluesselErmitteln(kontext(), 4, QStringLiteral("4200"), QStringLiteral("20100"), QStringLiteral("2"), true);
    EXPECT_EQ(codes(e), (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(e.Steuer, QStringLiteral("2"));
    // Cash against bank: no tax at all.
    e = SteuerschluesselErmitteln(kontext(), 1, QStringLiteral("1600"), QStringLiteral("1800"), QStringLiteral("0"), true);
    EXPECT_EQ(codes(e), QStringList{QStringLiteral("0")});
    EXPECT_TRUE(SteuerschluesselPruefen(kontext(), QStringLiteral("5400"), QStringLiteral("90000"), QStringLiteral("9")));
    EXPECT_FALSE(SteuerschluesselPruefen(kontext(), QStringLiteral("5400"), QStringLiteral("90000"), QStringLiteral("8")));
    // A text key puts the supplier into the line and leaves the account empty:
    // the mask proposes input tax 9 and the check of the stored line (account 0) accepts it.
    for (const int art : {3, 5}) {
        e = SteuerschluesselErmitteln(kontext(), art, QString(), QStringLiteral("90000"), QString(), true);
        EXPECT_EQ(e.Steuer, QStringLiteral("9")) << art;
    }
    EXPECT_TRUE(SteuerschluesselPruefen(kontext(), QStringLiteral("0"), QStringLiteral("90000"), QStringLiteral("9")));
}

TEST_F(SteuerschluesselTest, GueltigkeitNachArbeitsmonat)
{
    // The reduced rates of the second half of 2020 by the last day of the working month.
    auto bezeichnungen = [this](int monat, int jahr) {
        QStringList b;
        for (const auto& x : SteuerschluesselErmitteln(kontext(monat, jahr), 4, QStringLiteral("4200"), QStringLiteral("20100"),
                                                      QStringLiteral("3"), true).liste)
            b << x.bezeichnung;
        return b;
    };
    EXPECT_TRUE(bezeichnungen(6, 2020).contains(QStringLiteral("Umsatzsteuer 19 %")));
    EXPECT_TRUE(bezeichnungen(7, 2020).contains(QStringLiteral("Umsatzsteuer 16 %")));
    EXPECT_FALSE(bezeichnungen(7, 2020).contains(QStringLiteral("Umsatzsteuer 19 %")));
    // A key valid until 30 November is not offered in December.
    dm->Stamm().ausfuehren(QStringLiteral("INSERT INTO Steuerschluessel (Kontenplan, Steuerart, Steuer, Bezeichnung, GueltigVon, GueltigBis) "
                                          "VALUES (77, 'U', '5', 'Sonderschlüssel', '2026-01-01 00:00:00', '2026-11-30 00:00:00')"));
    EXPECT_TRUE(bezeichnungen(11, 2026).contains(QStringLiteral("Sonderschlüssel")));
    EXPECT_FALSE(bezeichnungen(12, 2026).contains(QStringLiteral("Sonderschlüssel")));
}

TEST_F(SteuerschluesselTest, AuswahlSkontoUndBrutto)
{
    auto a = SteuerAuswahlFuellen(kontext(), QStringLiteral("9"), 6815, 0, 1, 9999);
    EXPECT_EQ(a.eintraege.value(0), QStringLiteral("  nicht belegt"));
    EXPECT_EQ(a.eintraege.value(1), QStringLiteral("0 keine Steuer"));
    EXPECT_TRUE(a.eintraege.value(a.auswahl).startsWith(QStringLiteral("9 ")));
    // A supplier has the fixed key 9: only "nicht belegt".
    a = SteuerAuswahlFuellen(kontext(), QString(), 90000, 0, 1, 9999);
    EXPECT_EQ(a.eintraege, QStringList{QStringLiteral("  nicht belegt")});
    EXPECT_EQ(a.auswahl, 0);

    struct Fall { int art; int konto; const char* steuer; int erwartet; };
    const Fall faelle[] = {{3, 5400, "9", 5736}, {3, 5300, "8", 5731}, {3, 5200, "0", 5730}, {3, 5400, "7", 0},
                           {4, 4400, "3", 4736}, {4, 4300, "2", 4731}, {4, 4200, "0", 4730}, {2, 4400, "3", 4400},
                           {-1, 5400, "9", 0}, {3, 54000, "9", 54000}};
    for (const auto& f : faelle)
        EXPECT_EQ(SkontoKontoErmitteln(status, f.art, f.konto, QString::fromLatin1(f.steuer)), f.erwartet) << f.konto << " " << f.steuer;

    const QDate von(2020, 7, 1), bis(2020, 12, 31);
    // Each key grosses up with its own rate: 92 is the reduced input tax, 0 carries none.
    const struct {
        const char* steuer;
        QDate datum;
        Betrag brutto;
    } brutto[] = {
        {"8", QDate(2020, 8, 1), 105.0_eur},  {"8", QDate(2021, 1, 1), 107.0_eur},  {"3", QDate(2021, 1, 1), 119.0_eur},
        {"92", QDate(2021, 1, 1), 107.0_eur}, {"92", QDate(2020, 8, 1), 105.0_eur}, {"93", QDate(2021, 1, 1), 119.0_eur},
        {"2", QDate(2020, 12, 31), 105.0_eur}, {"9", QDate(2020, 7, 1), 116.0_eur}, {"0", QDate(2021, 1, 1), 100.0_eur},
    };
    for (const auto& f : brutto) {
        Betrag b;
        EXPECT_TRUE(BruttoAusNetto(100.0_eur, QString::fromLatin1(f.steuer), f.datum, von, bis, b));
        EXPECT_EQ(b, f.brutto) << f.steuer << " " << f.datum.toString().toStdString();
    }
}
