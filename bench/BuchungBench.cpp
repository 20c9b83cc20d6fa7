// Saving a booking with checks, history and one open item, against a bare
// one-row insert transaction on the same encrypted company file, and the
// same save with 1,000 and 1,000,000 bookings in the file (in the cash area
// and in the invoice area the save books into); the balance of an
// account over 1,000,000 bookings with only the opening balance stored; the
// cash check of a booking early in a month of 100,000 bookings. The last two
// run with the daily account sums and, as the reference, without them (a
// file that is answered from its rows).
//   build/bench/bench_buchung
#include "BenchBetrieb.h"
#include "booking/Belegnummern.h"
#include "booking/Pruefungen.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

using namespace kivo;
using namespace kivo::bench;

namespace {

// One invoice checked, saved and edited once (history copy, open item replaced).
void rechnungSpeichern(Betrieb& b, KeineRueckfragen& rueck, int n, benchmark::State& state)
{
    const PruefKontext k{b.status, *b.dm, b.dialoge, Ansicht::Erfassungen, 3};
    tBuchung buchung;
    tBuchungsListenEintrag z;
    z.BuchungsbereichID = 3;
    z.BelegDatum = QDate(2026, 3, 10);
    z.Konto = 5400;
    z.GKonto = 94000;
    z.Betrag = Cent(11900);
    z.Buchungsseite = QStringLiteral("A");
    z.Buchungstext = QStringLiteral("Mehl");
    z.Rechungsnummer = QStringLiteral("R%1").arg(n);
    buchung.BelegMaske = QStringLiteral("26_03_");
    z.Belegnummer = NaechsteBelegnummer(b.dm->Daten(), 2026, 3, 0, 2, 1, 0, buchung.BelegMaske, 0, 1);
    buchung.BuchungsListe << z;
    if (!BuchungPruefenRecord(k, buchung) || !AktuelleBuchungSpeichern(k, buchung, {}, rueck))
        state.SkipWithError("nicht gespeichert");
    buchung.BuchungsListe[0].Betrag = Cent(12000);
    AktuelleBuchungSpeichern(k, buchung, {}, rueck);
}

// The bare reference: the booking's row in two one-row transactions, as the save and the edit.
void blankEinfuegen(storage::Datenbank& db, int buchungsID)
{
    for (int mal = 0; mal < 2; ++mal) {
        storage::Transaktion t(db);
        db.ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, "
                                     "Buchungstext, Betrag, Buchungsseite) VALUES (?, 3, ?, -1, 5400, 94000, 'Mehl', 119.0, 'A')"),
                      {buchungsID * 2 + mal, QDate(2026, 3, 10)});
        t.bestaetigen();
    }
}

void Speichern_MitPruefungVerlaufUndOffenemPosten(benchmark::State& state)
{
    Betrieb b;
    KeineRueckfragen rueck;
    int n = 0;
    for (auto _ : state)
        rechnungSpeichern(b, rueck, ++n, state);
}

// Saving against the bare insert of the same rows, interleaved in one run so
// that the machine's ups and downs hit both alike: the counter "Verhaeltnis"
// is the time of the save over the time of two bare one-row transactions.
// Argument 1: with the daily account sums kept, 0: without (their share).
void Speichern_GegenBlankesEinfuegen(benchmark::State& state)
{
    Betrieb b;
    b.tagessummen(state.range(0) != 0);
    KeineRueckfragen rueck;
    storage::Datenbank& db = b.dm->Daten();
    QElapsedTimer uhr;
    qint64 speichern = 0;
    qint64 einfuegen = 0;
    int n = 0;
    for (auto _ : state) {
        uhr.start();
        rechnungSpeichern(b, rueck, ++n, state);
        speichern += uhr.nsecsElapsed();
        uhr.start();
        blankEinfuegen(db, 1000000 + n);
        einfuegen += uhr.nsecsElapsed();
    }
    state.counters["Verhaeltnis"] = einfuegen > 0 ? double(speichern) / double(einfuegen) : 0.0;
    state.counters["Speichern_ms"] = n > 0 ? double(speichern) / n / 1e6 : 0.0;
    state.counters["Einfuegen_ms"] = n > 0 ? double(einfuegen) / n / 1e6 : 0.0;
}

// The same save with 1,000 or 1,000,000 bookings already in the file, in
// the cash area (1) or in the invoice area the save books into (3), on the
// same expense and supplier account, so that the indexes the save and its
// checks use grow with the file.
void Speichern_BeiBestand(benchmark::State& state)
{
    Betrieb b;
    if (state.range(1) == 3)
        b.zeilen(int(state.range(0)), QDate(2023, 1, 1), 1200, 3, 5400, 94000, QStringLiteral("WE-"));
    else
        b.kassenbuchungen(int(state.range(0)), QDate(2023, 1, 1), 1200);
    b.tagessummen(true);
    KeineRueckfragen rueck;
    int n = 0;
    for (auto _ : state)
        rechnungSpeichern(b, rueck, ++n, state);
}

void Speichern_NurEineZeile(benchmark::State& state)
{
    Betrieb b;
    storage::Datenbank& db = b.dm->Daten();
    int n = 0;
    for (auto _ : state)
        blankEinfuegen(db, ++n);
}

// 1,000,000 bookings since 2020 and only the opening balance stored (no
// month closed yet). Argument 1: with the daily sums, 0: from the rows.
void KontoSaldo_EineMillionOhneAbschluss(benchmark::State& state)
{
    Betrieb b;
    b.kassenbuchungen(1000000, QDate(2020, 1, 1), 2500);
    b.tagessummen(state.range(0) != 0);
    b.dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1600, ?, 5000.0)"), {QDate(2020, 1, 1)});
    const QDate tag(2026, 3, 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(KontoSaldoErmitteln(*b.dm, 1600, tag, tag).Endsaldo());
}

// A cash booking on the 1st of a month with 100,000 cash bookings: every
// later row (or day) is walked. Argument 1: with the daily sums, 0: from the rows.
void Kassenpruefung_MonatMitHunderttausend(benchmark::State& state)
{
    Betrieb b;
    b.kassenbuchungen(100000, QDate(2026, 3, 1), 31);
    b.tagessummen(state.range(0) != 0);
    // Enough cash that the balance never runs negative: every later row is read.
    b.dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1600, ?, 1000000.0)"), {QDate(2026, 2, 1)});
    const PruefKontext k{b.status, *b.dm, b.dialoge, Ansicht::Erfassungen, 1};
    tBuchung buchung;
    tBuchungsListenEintrag z;
    z.BuchungsbereichID = 1;
    z.BelegDatum = QDate(2026, 3, 1);
    z.Konto = 1600;
    z.GKonto = 6815;
    z.Betrag = Cent(100);
    z.Buchungsseite = QStringLiteral("A");
    buchung.BuchungsListe << z;
    b.dialoge.setzeErsatzAntwort(Antwort::Ja);
    for (auto _ : state)
        benchmark::DoNotOptimize(StoppenWegenKassenMinusPruefung(k, buchung, -1, -1));
}

} // namespace

BENCHMARK(Speichern_MitPruefungVerlaufUndOffenemPosten)->Unit(benchmark::kMillisecond);
BENCHMARK(Speichern_NurEineZeile)->Unit(benchmark::kMillisecond);
BENCHMARK(Speichern_GegenBlankesEinfuegen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(Speichern_BeiBestand)->Args({1000, 1})->Args({1000000, 1})->Args({1000000, 3})->ArgNames({"Bestand", "Bereich"})->Unit(benchmark::kMillisecond);
BENCHMARK(KontoSaldo_EineMillionOhneAbschluss)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Kassenpruefung_MonatMitHunderttausend)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
