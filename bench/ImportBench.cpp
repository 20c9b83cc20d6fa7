// The whole import of an MT940 file of 100,000 transactions into the pool
// of a bank area (read, analyse, write with the file record in one
// transaction; goal 0.6 s), and reading a camt.053 file of 100,000 entries
// (goal: the order of the MT940 reader, 0.2 s); 500 learning entries applied
// to a pool of 10,000 lines (goal 0.5 s).
//   build/bench/bench_import
#include "BenchBetrieb.h"
#include "Kontoauszugsdateien.h"
#include "import/CamtLeser.h"
#include "import/LernBetrieb.h"
#include "import/LernSpeicher.h"
#include "import/Mt940Import.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

using namespace kivo;

namespace {

// The whole import; with nurSchreiben the file is read once beforehand and only the pool is written.
void importInDenPool(benchmark::State& state, bool nurSchreiben)
{
    bench::Betrieb b;
    b.dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) "
                                            "VALUES (2, 1800, 2, 'Bank', -1, -1)"));
    const QString pfad = b.dir.filePath(QStringLiteral("auszug.sta"));
    {
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(bench::mt940Datei(int(state.range(0))));
    }
    const QFileInfo quelle(pfad);
    auto lesen = [&] {
        QFile f(pfad);
        f.open(QIODevice::ReadOnly);
        return Mt940Lesen(f.readAll());
    };
    const Mt940Datei vorab = nurSchreiben ? lesen() : Mt940Datei();
    for (auto _ : state) {
        state.PauseTiming();
        b.dm->Daten().skriptAusfuehren(QStringLiteral("DELETE FROM Erfassungen_Import; DELETE FROM ImportierteDateien;"));
        state.ResumeTiming();
        const Mt940Datei d = nurSchreiben ? vorab : lesen();
        const QList<Bankstatistik> banken = Mt940Analyse(d, 2026, 3, QStringLiteral("532013000"));
        const int n = Mt940InPool(b.dm->Daten(), 2, 1800, d, banken.value(0), 2026, 3, 0, QStringLiteral("AK"), quelle);
        if (n != state.range(0))
            state.SkipWithError("falsche Anzahl");
    }
}

void Mt940_ImportInDenPool(benchmark::State& state) { importInDenPool(state, false); }
void Mt940_NurPoolSchreiben(benchmark::State& state) { importInDenPool(state, true); }

// 500 learning entries applied to the pool of 10,000 statement lines (read,
// match in memory, write the assignments in one transaction); goal 0.5 s.
void Lerneintraege_Anwenden(benchmark::State& state)
{
    bench::Betrieb b;
    b.dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) "
                                            "VALUES (2, 1800, 2, 'Bank', -1, -1)"));
    const Mt940Datei d = Mt940Lesen(bench::mt940Datei(int(state.range(0))));
    const QList<Bankstatistik> banken = Mt940Analyse(d, 2026, 3, QStringLiteral("532013000"));
    Mt940InPool(b.dm->Daten(), 2, 1800, d, banken.value(0), 2026, 3, 0, QStringLiteral("AK"), QFileInfo(QStringLiteral("x.sta")));
    {
        LernSpeicher regeln(b.dm->Archiv());
        storage::Transaktion t(b.dm->Archiv());
        for (int j = 0; j < 500; ++j) {
            LernEintrag r;
            r.AngelegtVonMNr = b.status.MNr;
            r.Suchart = j % 3 == 0 ? Suchfeld::Empfaenger : Suchfeld::Verwendung;
            r.Suchtext = j % 3 == 0 ? QStringLiteral("Lieferant %1").arg(j) : QStringLiteral("Rechnung %1 vom").arg(j * 20);
            r.Konto = 4400;
            r.Steuer = QStringLiteral("3");
            regeln.speichern(r);
        }
        t.bestaetigen();
    }
    for (auto _ : state) {
        state.PauseTiming();
        b.dm->Daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET GKonto=0, LernID=0, TSName=''"));
        state.ResumeTiming();
        const int n = LernEintraegeAnwenden(b.status, *b.dm, 2, 3, 2026);
        if (n == 0)
            state.SkipWithError("nichts zugeordnet");
        state.counters["zugeordnet"] = n;
    }
}

void Camt_Lesen(benchmark::State& state)
{
    const QByteArray xml = bench::camtDatei(int(state.range(0)));
    for (auto _ : state) {
        const Mt940Datei d = CamtLesen(xml);
        if (d.umsaetze.size() != state.range(0))
            state.SkipWithError("falsche Anzahl");
        benchmark::DoNotOptimize(d.umsaetze.size());
    }
    state.counters["MB"] = double(xml.size()) / 1e6;
}

} // namespace

BENCHMARK(Mt940_ImportInDenPool)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Mt940_NurPoolSchreiben)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Lerneintraege_Anwenden)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Camt_Lesen)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
