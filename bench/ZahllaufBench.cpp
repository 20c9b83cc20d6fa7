// The proposal of a supplier payment run over 10,000, 25,000 and 250,000
// open items of 1,000 suppliers (every seventh a credit note), against the
// reading of the same items in the same run: "Lesen_s" is the evaluation
// that lists the items, "Vorschlag_s" the proposal that checks them (what
// "Markieren" and a changed date run), "Verhaeltnis" the proposal over the
// reading.
//   build/bench/bench_zahllauf --benchmark_repetitions=5
#include "BenchBetrieb.h"
#include "booking/OffenePostenSpeicher.h"
#include "payments/Zahllauf.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

using namespace kivo;
using namespace kivo::bench;

namespace {

constexpr int kLieferanten = 1000;

void postenAnlegen(Betrieb& b, int anzahl)
{
    {
        storage::Transaktion t(b.dm->Archiv());
        for (int i = 1; i < kLieferanten; ++i)
            b.dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO Lieferanten (Konto, Bezeichnung, Oeffentlich) VALUES (?, ?, -1)"),
                                      {94000 + i, QStringLiteral("Lieferant %1").arg(i)});
        t.bestaetigen();
    }
    storage::Transaktion t(b.dm->Daten());
    OffenePostenSpeicher speicher(b.dm->Daten());
    for (int i = 0; i < anzahl; ++i) {
        tOPZeile o;
        o.BuchungsID = i + 1;
        o.Konto = 94000 + i % kLieferanten;
        o.Rechnungsnummer = QStringLiteral("R%1").arg(i);
        o.Belegdatum = QDate(2025, 1, 1).addDays(i % 430);
        o.RechBetrag = Cent(i % 7 == 0 ? -(1000 + i % 5000) : 5000 + i % 20000);
        o.NettoTage = 30;
        speicher.anlegen(o);
    }
    t.bestaetigen();
}

void Zahllauf_Vorschlag(benchmark::State& state)
{
    Betrieb b;
    postenAnlegen(b, int(state.range(0)));
    const QDate heute(2026, 3, 15);
    QElapsedTimer uhr;
    qint64 lesen = 0, vorschlag = 0;
    int markiert = 0;
    for (auto _ : state) {
        QStringList warnungen;
        uhr.start();
        QList<ZVEintrag> liste = ZVAuswerten(b.status, *b.dm, ZVLaufArt::Lieferanten, 0, 3, {}, warnungen, heute);
        lesen += uhr.nsecsElapsed();
        uhr.start();
        ZahlungenVorschlagen(liste, ZVLaufArt::Lieferanten, heute.addDays(-60), heute.addDays(-60));
        vorschlag += uhr.nsecsElapsed();
        markiert = ZVSummenBilden(liste).markiert;
        if (liste.size() != state.range(0))
            state.SkipWithError("nicht alle Posten gelistet");
    }
    const double n = double(state.iterations());
    state.counters["Lesen_s"] = double(lesen) / n / 1e9;
    state.counters["Vorschlag_s"] = double(vorschlag) / n / 1e9;
    state.counters["Verhaeltnis"] = lesen > 0 ? double(vorschlag) / double(lesen) : 0.0;
    state.counters["markiert"] = markiert;
}

} // namespace

BENCHMARK(Zahllauf_Vorschlag)->Arg(10000)->Arg(25000)->Arg(250000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
