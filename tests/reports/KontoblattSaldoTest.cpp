// The account sheet's "Saldo" is the account's balance over the period for
// every kind of account, also where the account is only the counter account
// (a clearing account after a payment run and its collector booking).
#include "booking/KontosummenSpeicher.h"
#include "booking/Pruefungen.h"
#include "reports/Auswertungen.h"
#include "reports/Buchungsberichte.h"
#include "storage/Datenbank.h"
#include "BuchungsFixture.h"

using namespace kivo;

namespace {

// The printed amount of a sum line ("Saldo", "Endsaldo"): left positive, right negative.
std::optional<Betrag> summenwert(const Bericht& b, const QString& titel)
{
    // Finds the first sum line whose first cell is the title. The left amount in cell 2 is
    // returned as is, and the right amount in cell 5 is negated. For example, "Saldo" with
    // "500,00" in cell 5 gives −500,00. When both cells are empty the result is a zero Betrag, and
    // when no line matches it is nullopt.
    for (const Berichtszeile& z : b.summe) {
        if (z.zellen.isEmpty() || z.zellen[0].text != titel)
            continue;
        if (!z.zellen[2].text.isEmpty())
            return *Betrag::ausEingabe(z.zellen[2].text, OhneKomma::Euro);
        if (z.zellen.size() > 5 && !z.zellen[5].text.isEmpty())
            return -*Betrag::ausEingabe(z.zellen[5].text, OhneKomma::Euro);
        return Betrag();
    }
    return std::nullopt;
}

} // namespace

// Seeds a bank area with an opening balance and one day of bookings, so each account sheet of
// March 2026 can be checked against the stored balances.
class KontoblattSaldoTest : public test::BuchungsFixture {
protected:
    void SetUp() override
    {
        BuchungsFixture::SetUp();
        // Bank area 2 on account 1800, stored as active with −1, as booleans are in these tables.
        dm->Daten().skriptAusfuehren(QStringLiteral(
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (2, 1800, 2, 'Bank', -1, -1);"));
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1800, ?, 4830.55)"), {QDate(2026, 3, 1)});
        // A customer invoiced and collected by a direct-debit run, a supplier
        // paid by a payment run with discount; both runs reach the bank
        // through their collector bookings.
        struct R {
            int bereich, konto, gkonto;
            double betrag;
            const char* seite;
            bool haupt;
        };
        const R zeilen[] = {
            {4, 4400, 20110, 2097.20, "E", true},   {4, 4400, 20110, 500.00, "E", true},   {99, 1390, 20110, 2097.20, "A", true},
            {2, 1800, 1390, 2097.20, "E", true},    {3, 5400, 94000, 1000.00, "A", true},  {99, 1390, 94000, 970.00, "E", true},
            {99, 3736, 94000, 30.00, "E", false},   {2, 1800, 1390, 970.00, "A", true},    {1, 1600, 4400, 119.00, "E", true},
            {2, 1800, 6300, 12.50, "A", true},
        };
        // The BuchungsID rises only on main rows. The discount split row {99, 3736, …, false}
        // therefore shares ID 6 with the 970,00 payment-run row before it, which gives nine
        // bookings for ten rows.
        int buchung = 0;
        for (const R& r : zeilen) {
            if (r.haupt)
                ++buchung;
            dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, "
                                                  "Betrag, Buchungsseite, Steuer, Buchungstext) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', 'x')"),
                                   {buchung, r.bereich, QDate(2026, 3, 10), r.haupt ? -1 : 0, r.konto, r.gkonto, r.betrag,
                                    QString::fromLatin1(r.seite)});
        }
        // Runs after the direct inserts, so the balances below do not rely on sums stored before
        // these rows existed.
        KontosummenSpeicher(dm->Daten()).verwerfen();
    }
    Bericht blatt(int konto)
    {
        // If the sheet cannot be built, the expectation records the account and an empty Bericht
        // is returned, so the remaining cases still run.
        const auto b = KontoblattErstellen(status, *dm, dialoge, ListenSicht{}, QString::number(konto), QDate(2026, 3, 1), QDate(2026, 3, 31));
        EXPECT_TRUE(b.has_value()) << konto;
        return b.value_or(Bericht());
    }
};

TEST_F(KontoblattSaldoTest, SaldoGleichDemKontosaldoFuerJedeKontoart)
{
    struct Fall {
        int konto;
        bool sollNormal;   // money accounts and customers print a debit balance left
        qint64 saldo;      // the debit balance, in cents
    };
    // Worked sums: 20110 is 2097,20 + 500 invoiced − 2097,20 collected = 500,00. 94000 is 1000 −
    // 970 − 30 = 0. 1390 is cleared by both collector bookings. 1800 is 2097,20 − 970 − 12,50.
    // 4400 is credited 2097,20 + 500 + 119 = 2716,20.
    const Fall faelle[] = {
        {20110, true, 50000}, {94000, false, 0}, {1390, false, 0}, {4400, false, -(209720 + 50000 + 11900)},
        {5400, false, 100000}, {3736, false, -3000}, {1800, true, 209720 - 97000 - 1250}, {1600, true, 11900},
    };
    for (const Fall& f : faelle) {
        const KontoSaldo s = KontoSaldoErmitteln(*dm, f.konto, QDate(2026, 3, 1), QDate(2026, 3, 31));
        EXPECT_EQ((s.Zugaenge - s.Abgaenge).cent(), f.saldo) << f.konto;
        const Bericht b = blatt(f.konto);
        const std::optional<Betrag> saldo = summenwert(b, QStringLiteral("Saldo"));
        ASSERT_TRUE(saldo) << f.konto;
        // Credit-normal accounts print the debit balance with its sign flipped. For example,
        // 4400's −2.716,20 is expected as +2.716,20, which means a value in the left cell.
        EXPECT_EQ(saldo->cent(), f.sollNormal ? f.saldo : -f.saldo) << f.konto;
    }
}

TEST_F(KontoblattSaldoTest, BankeinzugIstBezahlungNichtRechnung)
{
    const Bericht b = blatt(20110);
    int rechnungen = 0, bezahlungen = 0;
    for (const Berichtszeile& z : b.zeilen) {
        // Cell 2 holds invoices and cell 5 holds payments. The two 4400 invoices land left, and
        // the direct-debit row through 1390 lands right.
        rechnungen += !z.zellen[2].text.isEmpty();
        bezahlungen += !z.zellen[5].text.isEmpty();
    }
    EXPECT_EQ(rechnungen, 2);
    EXPECT_EQ(bezahlungen, 1);
    // The left "Summen" cell is the two invoices, 2097,20 + 500 = 2.597,20.
    EXPECT_EQ(summenwert(b, QStringLiteral("Summen")), Betrag::ausCent(259720));
}

TEST_F(KontoblattSaldoTest, AnfangssaldoUndEndsaldoNurBeiGeldkonten)
{
    const Bericht bank = blatt(1800);
    EXPECT_TRUE(bank.kopf.seitenkopf.contains(QStringLiteral("Anfangssaldo: 4.830,55")));
    // The end balance is 4830,55 + 2097,20 − 970 − 12,50 = 5.945,25.
    EXPECT_EQ(summenwert(bank, QStringLiteral("Endsaldo")), Betrag::ausCent(483055 + 209720 - 97000 - 1250));
    for (int konto : {20110, 1390, 4400}) {
        const Bericht b = blatt(konto);
        // Even non-money sheets carry an "Anfangssaldo: " head text, but none of them has an
        // "Endsaldo" sum line.
        EXPECT_TRUE(b.kopf.seitenkopf.contains(QStringLiteral("Anfangssaldo: "))) << konto;
        EXPECT_FALSE(summenwert(b, QStringLiteral("Endsaldo"))) << konto;
    }
}
