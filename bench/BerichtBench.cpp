// Reports to PDF: the account sheet of 20,000 bookings against the bare
// reference (the same query through the store plus QPdfWriter drawing the
// same text lines at fixed places, without layout logic), interleaved in one
// run so the counter "Verhaeltnis" compares like with like; and the area
// printout of a month of 10,000 bookings. "RSS_MiB" is the resident memory
// a run added: pages are drawn one at a time, so it follows the rows, not
// the pages.
//   build/bench/bench_bericht
#include "BenchBetrieb.h"
#include "reports/Auswertungen.h"
#include "reports/PdfAusgabe.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

using namespace kivo;
using namespace kivo::bench;

namespace {

// The reference: rows read, their texts drawn line by line, 60 to a page.
void blankeAusgabe(Betrieb& b, const QString& pfad, const QDate& von, const QDate& bis)
{
    QPdfWriter pdf(pfad);
    pdf.setResolution(300);
    QPainter p(&pdf);
    p.setFont(QFont(QStringLiteral("Arial"), 8));
    const double zeile = 4.2 * 300 / 25.4;
    int n = 0;
    ErfassungenSpeicher(b.dm->Daten()).kontoDurchgehen(1600, von, bis, ListenSicht{}, [&](const ErfassungsZeile& z) {
        if (n > 0 && n % 60 == 0)
            pdf.newPage();
        const double y = 120 + (n % 60) * zeile;
        p.drawText(QPointF(120, y), z.Belegdatum.toString(QStringLiteral("dd.MM.yyyy")));
        p.drawText(QPointF(400, y), QString::number(z.GKonto));
        p.drawText(QPointF(600, y), z.Betrag.text());
        p.drawText(QPointF(900, y), z.Belegnummer);
        p.drawText(QPointF(1200, y), z.Buchungstext);
        ++n;
    });
}

void Kontoblatt_GegenBlankeAusgabe(benchmark::State& state)
{
    Betrieb b;
    const int anzahl = int(state.range(0));
    b.kassenbuchungen(anzahl, QDate(2026, 1, 1), 300);
    b.tagessummen(true);
    const QDate von(2026, 1, 1), bis(2026, 12, 31);
    const QString ziel = b.dir.filePath(QStringLiteral("k.pdf"));
    QElapsedTimer uhr;
    qint64 bericht = 0, blank = 0;
    double zuwachs = 0;
    for (auto _ : state) {
        const double vorher = rssMiB();
        uhr.start();
        const auto k = KontoblattErstellen(b.status, *b.dm, b.dialoge, ListenSicht{}, QStringLiteral("1600"), von, bis);
        QString fehler;
        if (!k || !BerichtAlsPdf(*k, ziel, fehler))
            state.SkipWithError("kein PDF");
        bericht += uhr.nsecsElapsed();
        zuwachs = qMax(zuwachs, rssMiB() - vorher);
        uhr.start();
        blankeAusgabe(b, ziel, von, bis);
        blank += uhr.nsecsElapsed();
    }
    state.counters["Verhaeltnis"] = blank > 0 ? double(bericht) / double(blank) : 0.0;
    state.counters["Bericht_ms"] = double(bericht) / state.iterations() / 1e6;
    state.counters["Blank_ms"] = double(blank) / state.iterations() / 1e6;
    state.counters["RSS_MiB"] = zuwachs;
}

void Bereichsdruck_Monat(benchmark::State& state)
{
    Betrieb b;
    b.kassenbuchungen(int(state.range(0)), QDate(2026, 3, 1), 31);
    b.tagessummen(true);
    tBuchungsbereich kasse;
    kasse.BereichID = 1;
    kasse.Konto = 1600;
    kasse.Bereichsart = 1;
    kasse.Bezeichnung = QStringLiteral("Kasse");
    const QString ziel = b.dir.filePath(QStringLiteral("b.pdf"));
    for (auto _ : state) {
        QString fehler;
        if (!BerichtAlsPdf(BereichsdruckErstellen(b.status, *b.dm, ListenSicht{}, kasse, QDate(2026, 3, 1), QDate(2026, 3, 31), 2), ziel, fehler))
            state.SkipWithError("kein PDF");
    }
}

} // namespace

BENCHMARK(Kontoblatt_GegenBlankeAusgabe)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Bereichsdruck_Monat)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
