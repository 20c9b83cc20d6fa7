// The credit pass of the payment-run proposal in the order of the list: a
// credit set off lowers what the next credit of the payee is set off against.
#include "payments/Zahllauf.h"
#include "TestHilfen.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace kivo::test {
namespace {

// Saldo and Zahlbetrag are equal and there is no discount; the invoice number comes from the
// amount's cent() value, so entries with equal amounts share a number.
ZVEintrag posten(int konto, Betrag saldo, const QDate& netto)
{
    ZVEintrag e;
    e.posten.Konto = konto;
    e.posten.Rechnungsnummer = QStringLiteral("R%1").arg(saldo.cent());
    e.posten.Saldo = saldo;
    e.posten.Zahlbetrag = saldo;
    e.posten.Nettofaelligkeit = netto;
    return e;
}

TEST(ZahllaufGutschriftenFolge, GutschriftenNacheinanderVerrechnet)
{
    const QDate heute(2026, 12, 1);
    const QDate spaeter = heute.addDays(30);
    struct Fall {
        const char* name;
        ZVLaufArt art;
        QList<ZVEintrag> liste;
        QList<bool> markiert;
    };
    // Traces: for two suppliers in turn the credits leave 600, 300 and 100, and 94001's last
    // credit would give 300-400=-100, so it stays unmarked. For the customer's debits the signs
    // are mirrored: -1000 is due, +500 leaves -500, +300 leaves -200, and the last +300 would turn
    // the sum to +100.
    QList<Fall> faelle = {
        // Due 1,000 against credits of 600 and 600: the first fits, the second would turn the sum.
        {"zweite Gutschrift passt nicht mehr", ZVLaufArt::Lieferanten,
         {posten(94000, 1000_eur, heute), posten(94000, 500_eur, spaeter), posten(94000, -600_eur, heute), posten(94000, -600_eur, heute)},
         {true, false, true, false}},
        {"zwei Lieferanten im Wechsel", ZVLaufArt::Lieferanten,
         {posten(94000, 1000_eur, heute), posten(94001, 500_eur, heute), posten(94001, 300_eur, spaeter), posten(94000, -400_eur, heute),
          posten(94001, -200_eur, heute), posten(94000, -500_eur, heute), posten(94001, -400_eur, heute)},
         {true, true, false, true, true, true, false}},
        {"Lastschrift, zweite Gutschrift zu groß", ZVLaufArt::Kunden,
         {posten(20200, -1000_eur, heute), posten(20200, -500_eur, spaeter), posten(20200, 500_eur, heute), posten(20200, 300_eur, heute),
          posten(20200, 300_eur, heute)},
         {true, false, true, true, false}},
    };
    // An edited, checked credit counts for the ones after it.
    Fall bearbeitet{"bearbeitete Gutschrift zählt", ZVLaufArt::Lieferanten,
                    {posten(94000, 1000_eur, heute), posten(94000, 500_eur, spaeter), posten(94000, -700_eur, heute), posten(94000, -400_eur, heute)},
                    {true, false, true, false}};
    // The edited -700 stays marked and counts, so 1000-700=300 and the -400 after it would give
    // -100 and stays unmarked; without it, 1000-400 would have been marked.
    bearbeitet.liste[2].markiert = bearbeitet.liste[2].bearbeitet = true;
    faelle << bearbeitet;
    // Each case is copied, so its list is marked fresh.
    for (Fall f : faelle) {
        ZahlungenVorschlagen(f.liste, f.art, heute, heute);
        for (int i = 0; i < f.liste.size(); ++i)
            EXPECT_EQ(f.liste[i].markiert, f.markiert[i]) << f.name << " #" << i;
    }
}

// Long mixed lists against the pass written out entry by entry.
TEST(ZahllaufGutschriftenFolge, WieEinzelnAufsummiert)
{
    const QDate heute(2026, 12, 1);
    // A fixed seed, so every run draws the same lists.
    QRandomGenerator zufall(45);
    for (ZVLaufArt art : {ZVLaufArt::Lieferanten, ZVLaufArt::Kunden, ZVLaufArt::Rueckzahlung}) {
        // For direct-debit kinds all signs are flipped below, so the collected items are negative
        // and the credits positive.
        const bool einzug = ZVLastschrift(art);
        QList<ZVEintrag> liste;
        for (int i = 0; i < 400; ++i) {
            // Amounts of 1 to 49999 cents; about one in three is a credit.
            const qint64 betrag = zufall.bounded(1, 50000) * (zufall.bounded(3) == 0 ? -1 : 1) * (einzug ? -1 : 1);
            // Seven accounts and due dates from five days before to four days after heute, so some
            // items are not yet due.
            ZVEintrag e = posten(94000 + zufall.bounded(7), Cent(betrag), heute.addDays(zufall.bounded(-5, 5)));
            // About one entry in twenty is edited, and half of those are marked;
            // ZahlungenVorschlagen must leave them as they are.
            e.bearbeitet = zufall.bounded(20) == 0;
            e.markiert = e.bearbeitet && zufall.bounded(2) == 0;
            liste << e;
        }
        QList<ZVEintrag> erwartet = liste;
        ZahlungenVorschlagen(liste, art, heute, heute);
        // The first pass alone, then each credit against the checked sum of the list as it stands.
        QHash<int, Betrag> saldo;
        // The full balance per account, over every entry whether marked or not.
        for (const auto& e : erwartet)
            saldo[e.posten.Konto] += e.posten.Saldo;
        // First pass: an entry that is due and on the paying side is marked only if its account's
        // whole balance points the same way.
        for (auto& e : erwartet)
            if (!e.bearbeitet) {
                const Betrag a = saldo.value(e.posten.Konto);
                const bool faellig = heute >= e.posten.Nettofaelligkeit;
                e.markiert = einzug ? faellig && !e.posten.Saldo.istPositiv() && a.istNegativ()
                                    : faellig && !e.posten.Saldo.istNegativ() && a.istPositiv();
            }
        // Second pass in list order: each credit is set against the marked sum t of its account as
        // it stands now, marks set earlier in this loop included, and is marked only if t plus the
        // credit stays on the paying side.
        for (auto& e : erwartet) {
            if (e.bearbeitet)
                continue;
            Betrag t;
            for (const auto& x : erwartet)
                if (x.markiert && x.posten.Konto == e.posten.Konto)
                    t += x.posten.Zahlbetrag;
            const Betrag a = saldo.value(e.posten.Konto);
            if (einzug && e.posten.Saldo.istPositiv())
                e.markiert = (t + e.posten.Zahlbetrag).istNegativ() && a.istNegativ();
            else if (!einzug && e.posten.Saldo.istNegativ())
                e.markiert = (t + e.posten.Zahlbetrag).istPositiv() && a.istPositiv();
        }
        int gesetzt = 0;
        for (int i = 0; i < liste.size(); ++i) {
            EXPECT_EQ(liste[i].markiert, erwartet[i].markiert) << int(art) << " #" << i;
            gesetzt += liste[i].markiert;
        }
        // At least one mark, so the comparison does not pass on an all-unmarked list.
        EXPECT_GT(gesetzt, 0);
    }
}

} // namespace
} // namespace kivo::test
