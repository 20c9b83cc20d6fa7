// Reading an MT940 file of 100,000 transactions (about 20 MB, statements of
// 500 transactions with German structured details) with the statement
// reader; goal 0.2 s.
//   build/bench/bench_mt940
#include "import/Mt940Leser.h"
#include "Kontoauszugsdateien.h"

#include <benchmark/benchmark.h>

using namespace kivo;

namespace {

void Mt940_Lesen(benchmark::State& state)
{
    const QByteArray roh = bench::mt940Datei(int(state.range(0)));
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
