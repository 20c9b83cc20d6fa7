// Structure update of a daten.mdb holding 100,000 bookings: once when the
// definition matches (the cost every login pays) and once when one text
// column is widened (the table is rebuilt).
//   build/bench/bench_struktur
#include "storage/Abfrage.h"
#include "storage/Datenbank.h"
#include "storage/StrukturAnpassen.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kivo::storage;

namespace {

// The one password used for creating and opening every database in this benchmark.
const QString kPasswort = QStringLiteral("velktor2861");

// A fixture shared by both benchmarks. It holds a temporary directory with a database of 100,000
// bookings, the path of the real definition, and a copy of that definition with one text column
// widened.
struct Vorlage {
    QTemporaryDir dir;
    QString datei;
    QString definition;
    QString verbreitert;

    Vorlage()
    {
        definition = QStringLiteral(KIVO_MDBDFS "/daten.mdbdf");
        datei = dir.filePath(QStringLiteral("daten.mdb"));
        // Runs before any rows exist, so the tables are in place when the file is opened for the
        // inserts.
        StrukturAnpassen(definition, datei, kPasswort);
        auto db = Datenbank::oeffnen(datei, kPasswort);
        // All 100,000 inserts run in one transaction, which is committed once after the loop.
        Transaktion t(*db);
        Abfrage einfuegen(*db, QStringLiteral(
            "INSERT INTO Erfassungen (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, Buchungstext, "
            "Betrag, Buchungsseite, Steuer, Belegnummer, ErstelltAm, ErstelltVon) VALUES (?, ?, ?, -1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const QDate start(2024, 1, 1);
        for (int i = 1; i <= 100000; ++i) {
            // The prepared statement is reset before each new set of bound values.
            einfuegen.zuruecksetzen();
            // The values cycle: area 1..4, a date within 365 days of the start, account
            // 1600..1602, counter account 4400..4406, 50 text variants. For example, i = 400 gives
            // area 1, 2024-02-05, 1601 and 4401.
            einfuegen.bindenAlle({i, 1 + i % 4, start.addDays(i % 365), 1600 + i % 3, 4400 + i % 7,
                                  QStringLiteral("Tageseinnahme Filiale %1").arg(i % 50), 10.0 + (i % 1000) / 7.0,
                                  QStringLiteral("E"), QStringLiteral("3"), QStringLiteral("K-%1").arg(i),
                                  QDateTime::currentDateTime(), QStringLiteral("Kasse")});
            einfuegen.ausfuehren();
        }
        t.bestaetigen();
        StrukturAnpassen(definition, datei, kPasswort);   // indexes of the first run

        QFile def(definition);
        def.open(QIODevice::ReadOnly);
        QString text = QString::fromUtf8(def.readAll());
        // Only Buchungstext changes, from width 255 to 300. The match must be exact: if the
        // definition text differs, nothing is replaced and the widening benchmark reports its
        // error.
        text.replace(QStringLiteral("[Erfassungen]\nID=$4;0;17\nBuchungsID=4;0;0\nBuchungsBereich=4;0;0\nBelegdatum=8;0;0\nHauptbuchung=1;0;0\nTSName=10;20;0\nKonto=4;0;0\nGKonto=4;0;0\nBuchungstext=10;255;0"),
                     QStringLiteral("[Erfassungen]\nID=$4;0;17\nBuchungsID=4;0;0\nBuchungsBereich=4;0;0\nBelegdatum=8;0;0\nHauptbuchung=1;0;0\nTSName=10;20;0\nKonto=4;0;0\nGKonto=4;0;0\nBuchungstext=10;300;0"));
        verbreitert = dir.filePath(QStringLiteral("verbreitert.mdbdf"));
        QFile aus(verbreitert);
        aus.open(QIODevice::WriteOnly);
        aus.write(text.toUtf8());
    }
};

// The function-local static builds the fixture on the first call, before any timing loop starts,
// and both benchmarks then reuse it.
Vorlage& vorlage()
{
    static Vorlage v;
    return v;
}

// Times a run in which the definition and the file already agree. Any reported change fails the
// run.
void StrukturAnpassen_OhneAenderung(benchmark::State& state)
{
    Vorlage& v = vorlage();
    for (auto _ : state) {
        StrukturBericht bericht;
        StrukturAnpassen(v.definition, v.datei, kPasswort, &bericht);
        if (!bericht.aenderungen.isEmpty())
            state.SkipWithError("unexpected change");
    }
}

void StrukturAnpassen_TextspalteVerbreitern(benchmark::State& state)
{
    Vorlage& v = vorlage();
    const QString arbeit = v.dir.filePath(QStringLiteral("arbeit.mdb"));
    for (auto _ : state) {
        // Each iteration gets a fresh copy of the unwidened file outside the timing. Without the
        // copy, later iterations would find nothing left to widen.
        state.PauseTiming();
        QFile::remove(arbeit);
        QFile::copy(v.datei, arbeit);
        state.ResumeTiming();
        StrukturBericht bericht;
        StrukturAnpassen(v.verbreitert, arbeit, kPasswort, &bericht);
        // Exactly one change is expected: the widened column.
        if (bericht.aenderungen.size() != 1)
            state.SkipWithError("widening did not happen");
    }
}

} // namespace

BENCHMARK(StrukturAnpassen_OhneAenderung)->Unit(benchmark::kMillisecond);
// Only three iterations, since each one rebuilds the table holding 100,000 rows.
BENCHMARK(StrukturAnpassen_TextspalteVerbreitern)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
