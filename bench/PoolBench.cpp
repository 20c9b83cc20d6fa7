// Automatic posting of 10,000 and 100,000 complete bank lines from the pool
// (checks, duplicate search, save, in batches), against writing the same
// lines into the pool in the same run: "Verbuchen_ms_je_Zeile" is the
// posting, "Einlesen_ms_je_Zeile" the import of the MT940 file into the
// pool, "Verhaeltnis" the first over the second. Goal: posting at most
// 0.3 ms a line at 100,000 lines, and the same a line at 10,000 (flat in
// the pool size).
//   build/bench/bench_pool --benchmark_repetitions=5
#include "BenchBetrieb.h"
#include "Kontoauszugsdateien.h"
#include "import/Mt940Import.h"
#include "import/Verbuchung.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <benchmark/benchmark.h>

using namespace kivo;

namespace {

void Pool_VerbuchenJeZeile(benchmark::State& state)
{
    const int n = int(state.range(0));
    const Mt940Datei d = Mt940Lesen(bench::mt940Datei(n));
    QElapsedTimer uhr;
    qint64 einlesen = 0, verbuchen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::Betrieb b;
        b.dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert, "
                                                "BelegNrVergabe, BelegMaske) VALUES (2, 1800, 2, 'Bank', -1, -1, 1, 'BA-')"));
        tBuchungsbereich bank;
        bank.BereichID = 2;
        bank.Bereichsart = 2;
        bank.Konto = 1800;
        uhr.start();
        Mt940InPool(b.dm->Daten(), 2, 1800, d, Mt940Analyse(d, 2026, 3, QStringLiteral("532013000")).value(0), 2026, 3, 0,
                    QStringLiteral("AK"), QFileInfo(QStringLiteral("x.sta")));
        einlesen += uhr.nsecsElapsed();
        // Complete lines; the generated statement repeats day and amount every
        // 6,300 lines, so the duplicate search finds candidates of the day, and
        // the invoice numbers keep its question out of the measurement.
        b.dm->Daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET GKonto=4400, Steuer='3', mt940_Saldo=0, Rechnungsnummer='R' || ID"));
        bench::KeineRueckfragen rueck;
        state.ResumeTiming();
        uhr.start();
        const Verbuchungsstand v = PoolVerbuchen(b.status, *b.dm, b.dialoge, rueck, bank, true, true);
        verbuchen += uhr.nsecsElapsed();
        if (v.gebucht != n) {
            static std::string meldung;
            meldung = QStringLiteral("nicht alles verbucht: %1 von %2, %3").arg(v.gebucht).arg(n).arg(v.grund).toStdString();
            state.SkipWithError(meldung.c_str());
        }
    }
    const double zeilen = double(n) * double(state.iterations());
    state.counters["Verbuchen_ms_je_Zeile"] = double(verbuchen) / zeilen / 1e6;
    state.counters["Einlesen_ms_je_Zeile"] = double(einlesen) / zeilen / 1e6;
    state.counters["Verhaeltnis"] = einlesen > 0 ? double(verbuchen) / double(einlesen) : 0.0;
}

} // namespace

BENCHMARK(Pool_VerbuchenJeZeile)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
