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
#include "import/Verbuchung.h"
#include "booking/Belegnummern.h"
#include "booking/Pruefungen.h"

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
        const int n = Mt940InPool(b.dm->Daten(), 2, 1800, d, banken.value(0), 2026, 3, 0, QStringLiteral("AK"), quelle).zeilen;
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

// Automatic posting of a pool of 2,000 complete bank lines (Arg 1), against
// saving the same 10,000 bookings typed through the record interface (Arg 0);
// goal: at most 1.5 times as long. (The closing of the company's files at
// the end of an iteration counts in both.)
void Pool_Verbuchen(benchmark::State& state)
{
    const int n = 10000;
    for (auto _ : state) {
        state.PauseTiming();
        bench::Betrieb b;
        b.dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert, "
                                                "BelegNrVergabe, BelegMaske) VALUES (2, 1800, 2, 'Bank', -1, -1, 1, 'BA-')"));
        tBuchungsbereich bank;
        bank.BereichID = 2;
        bank.Bereichsart = 2;
        bank.Konto = 1800;
        const Mt940Datei d = Mt940Lesen(bench::mt940Datei(n));
        Mt940InPool(b.dm->Daten(), 2, 1800, d, Mt940Analyse(d, 2026, 3, QStringLiteral("532013000")).value(0), 2026, 3, 0,
                    QStringLiteral("AK"), QFileInfo(QStringLiteral("x.sta")));
        // The generated statement repeats day and amount every 6,300 lines; invoice
        // numbers keep the duplicate question out of the measurement.
        b.dm->Daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET GKonto=4400, Steuer='3', mt940_Saldo=0, Rechnungsnummer='R' || ID"));
        bench::KeineRueckfragen rueck;
        state.ResumeTiming();
        if (state.range(0) == 1) {
            const Verbuchungsstand v = PoolVerbuchen(b.status, *b.dm, b.dialoge, rueck, bank, true, true);
            if (v.gebucht != n) {
                static std::string meldung;
                meldung = QStringLiteral("nicht alles verbucht: %1 von %2, %3").arg(v.gebucht).arg(n).arg(v.grund).toStdString();
                state.SkipWithError(meldung.c_str());
            }
        } else {
            const PruefKontext k{b.status, *b.dm, b.dialoge, Ansicht::Erfassungen, 2};
            for (const Mt940Umsatz& u : d.umsaetze) {
                tBuchung buchung;
                tBuchungsListenEintrag z;
                z.BuchungsbereichID = 2;
                z.BelegDatum = u.buchungstag;
                z.Konto = 1800;
                z.GKonto = 4400;
                z.Betrag = u.betrag;
                z.Buchungsseite = u.einnahme() ? QStringLiteral("E") : QStringLiteral("A");
                z.Steuer = QStringLiteral("3");
                z.Buchungstext = Mt940Buchungstext(u, 0);
                buchung.BelegMaske = QStringLiteral("BA-");
                z.Belegnummer = NaechsteBelegnummer(b.dm->Daten(), 2026, 3, 0, 0, 1, 0, buchung.BelegMaske, 0, 1);
                buchung.BuchungsListe << z;
                if (!BuchungPruefenRecord(k, buchung) || !AktuelleBuchungSpeichern(k, buchung, {}, rueck))
                    state.SkipWithError("nicht gespeichert");
            }
        }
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
BENCHMARK(Pool_Verbuchen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Camt_Lesen)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
