// Reading an MT940 file of 100,000 transactions (about 20 MB, statements of
// 500 transactions with German structured details) with the statement
// reader; goal 0.2 s.
//   build/bench/bench_mt940
#include "import/Mt940Leser.h"

#include <benchmark/benchmark.h>

using namespace kivo;

namespace {

QByteArray datei(int anzahl)
{
    QByteArray roh;
    roh.reserve(anzahl * 210);
    for (int i = 0; i < anzahl; ++i) {
        if (i % 500 == 0) {
            if (i > 0)
                roh += ":62F:C261231EUR1000,00\r\n-\r\n";
            roh += ":20:STARTUMS\r\n:25:DE89370400440532013000\r\n:28C:" + QByteArray::number(i / 500 + 1).rightJustified(5, '0')
                + "/001\r\n:60F:C260101EUR1000,00\r\n";
        }
        const QByteArray tag = QByteArray::number(1 + i % 28).rightJustified(2, '0');
        roh += ":61:2603" + tag + "03" + tag + (i % 3 ? "D" : "C") + QByteArray::number(10 + i % 900) + "," + QByteArray::number(i % 100).rightJustified(2, '0')
            + "NTRFNONREF\r\n:86:166?00SEPA-UEBERWEISUNG?109310?20EREF+" + QByteArray::number(i) + "?21SVWZ+Rechnung " + QByteArray::number(i)
            + " vom 0" + QByteArray::number(1 + i % 9) + ".03.2026?22Kundennummer 4711?30COBADEFFXXX?31DE02120300000000202051?32M\xFC"
            "hlenwerke Rhein GmbH\r\n";
    }
    roh += ":62F:C261231EUR1000,00\r\n-\r\n";
    return roh;
}

void Mt940_Lesen(benchmark::State& state)
{
    const QByteArray roh = datei(int(state.range(0)));
    for (auto _ : state) {
        const Mt940Datei d = Mt940Lesen(roh);
        if (d.umsaetze.size() != state.range(0))
            state.SkipWithError("falsche Anzahl");
        benchmark::DoNotOptimize(d.umsaetze.size());
    }
    state.counters["MB"] = double(roh.size()) / 1e6;
}

} // namespace

BENCHMARK(Mt940_Lesen)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
