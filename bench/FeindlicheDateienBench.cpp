// Hostile or huge statement files, each read once with its time and the
// process's peak memory during the reading (goal: under 5 s and 200 MiB
// each). The inputs are made here, before the measurement:
//   - a ZIP of one XML comment of 200 MB, and a ZIP bomb of 1 GiB unpacked;
//   - one camt entry of 40,000 purpose lines, one batch of 40,000
//     transaction details, 1,000,000 nested entries;
//   - a DATEV self-booker medium of 20,000 records in one data file, read
//     alone and imported from the file to the pool.
//   build/bench/bench_feindlich
#include "BenchBetrieb.h"
#include "import/CamtLeser.h"
#include "import/DatevSelfLeser.h"
#include "import/Importlauf.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <zip.h>

using namespace kivo;

namespace {

// The process's peak resident memory since the last reset, in MiB.
double spitzeMiB()
{
    // The kernel reports VmHWM in kB, so the value is divided by 1024: a line "VmHWM:   204800 kB"
    // is cut after the six-character key, trimmed to "204800 kB", split at the space, and gives
    // 204800 / 1024 = 200 MiB.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& z : f.readAll().split('\n'))
        if (z.startsWith("VmHWM:"))
            return z.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    // Also reached when no VmHWM line is present, so 0 can mean either an unreadable file or a
    // missing key.
    return 0;
}

void spitzeZuruecksetzen()
{
    // If the file cannot be opened, nothing is written and the next spitzeMiB reading keeps any
    // earlier, higher peak.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Bytes made as the archive library asks for them: a head, a piece
// repeated, a tail (a gigabyte is never held).
struct Erzeuger {
    // The file is the head, then the piece repeated wiederholungen times, then the tail; pos is
    // the read offset into that sequence and is set back to zero by each open.
    QByteArray kopf, stueck, ende;
    qint64 wiederholungen = 0;
    qint64 pos = 0;
    qint64 groesse() const { return kopf.size() + stueck.size() * wiederholungen + ende.size(); }
    // Maps an offset into the sequence. With the four-byte head "<!--" and a 4097-byte piece,
    // an(4) is stueck[0], an(4101) is stueck[0] again, and an(4 + 4097 * wiederholungen) is
    // ende[0].
    char an(qint64 i) const
    {
        if (i < kopf.size())
            return kopf[i];
        i -= kopf.size();
        if (i < stueck.size() * wiederholungen)
            return stueck[i % stueck.size()];
        return ende[i - stueck.size() * wiederholungen];
    }
};

// Callback for a libzip function source: the library calls it to open, read, stat and close the
// data while zip_close compresses the entry.
zip_int64_t erzeugen(void* ud, void* daten, zip_uint64_t laenge, zip_source_cmd_t cmd)
{
    auto* e = static_cast<Erzeuger*>(ud);
    switch (cmd) {
    case ZIP_SOURCE_OPEN: e->pos = 0; return 0;
    case ZIP_SOURCE_READ: {
        // Never hands out more than remains, so at the end the read returns 0, which ends the data
        // for the library.
        const qint64 n = qMin<qint64>(qint64(laenge), e->groesse() - e->pos);
        auto* p = static_cast<char*>(daten);
        qint64 i = 0;
        // The repeated piece in whole copies where it can.
        while (i < n) {
            const qint64 q = e->pos + i - e->kopf.size();
            // A whole piece is copied only when the offset lies on a piece boundary and the whole
            // piece fits. With an 8192-byte buffer starting at the first piece, 4097 bytes are
            // copied at once; the other 4095 fit no whole piece and go byte by byte, and so does
            // the next read, until it reaches the next boundary.
            if (q >= 0 && q < e->stueck.size() * e->wiederholungen && q % e->stueck.size() == 0 && n - i >= e->stueck.size()) {
                std::memcpy(p + i, e->stueck.constData(), size_t(e->stueck.size()));
                i += e->stueck.size();
            } else {
                p[i] = e->an(e->pos + i);
                ++i;
            }
        }
        e->pos += n;
        return n;
    }
    case ZIP_SOURCE_CLOSE: return 0;
    // Reports the full size up front, so the library knows the length of the entry before reading
    // it.
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(daten);
        zip_stat_init(st);
        st->size = zip_uint64_t(e->groesse());
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    // Both error values the library asks for are set to zero.
    case ZIP_SOURCE_ERROR: std::memset(daten, 0, 2 * sizeof(int)); return 2 * sizeof(int);
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_SUPPORTS:
        // Lists the commands this callback handles; the list ends with -1, and any other command
        // gets -1 from the default branch.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
                                              ZIP_SOURCE_FREE, -1);
    default: return -1;
    }
}

// Writes one entry "auszug.xml" whose bytes come from e during zip_close, so e must stay alive
// until zip_close returns; returns false if opening, the source, adding or closing fails.
bool zipSchreiben(const QString& pfad, Erzeuger& e)
{
    int code = 0;
    zip_t* za = zip_open(pfad.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    zip_source_t* q = za ? zip_source_function(za, erzeugen, &e) : nullptr;
    return q && zip_file_add(za, "auszug.xml", q, 0) >= 0 && zip_close(za) == 0;
}

const QByteArray kDokument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">"
                             "<BkToCstmrStmt><Stmt><ElctrncSeqNb>1</ElctrncSeqNb><Acct><Id><IBAN>DE17370501980012071953</IBAN></Id></Acct>\n";
const QByteArray kDokumentEnde = "</Stmt></BkToCstmrStmt></Document>\n";

// One reading: its time and peak memory as counters; the result checked.
template <typename F>
void messen(benchmark::State& state, F lesen)
{
    // Each pass resets the peak first, so MiB_Spitze covers only this reading; the counters are
    // overwritten on every pass and, with one iteration, hold that single reading.
    for (auto _ : state) {
        spitzeZuruecksetzen();
        QElapsedTimer t;
        t.start();
        const QString fehler = lesen();
        state.counters["s"] = double(t.nsecsElapsed()) / 1e9;
        state.counters["MiB_Spitze"] = spitzeMiB();
        // The reader's error text, cut to 90 characters, shows as the label of the result.
        state.SetLabel(fehler.left(90).toStdString());
    }
}

void Zip_Kommentar200MB(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("kommentar.zip"));
    // 200,000,000 / 4097 gives 48,816 pieces, so the file is 4 + 199,999,152 + 4 = 199,999,160
    // bytes, all of it inside one XML comment.
    Erzeuger e{"<!--", QByteArray(4096, 'x') + "\n", "-->\n", 200'000'000 / 4097};
    if (!zipSchreiben(pfad, e))
        return state.SkipWithError("ZIP nicht geschrieben");
    messen(state, [&] {
        QString fehler;
        // Passes only if the file is rejected: no transactions and a non-empty error.
        if (!CamtZipLesen(pfad, &fehler).umsaetze.isEmpty() || fehler.isEmpty())
            state.SkipWithError("nicht abgelehnt");
        return fehler;
    });
}

void Zip_Bombe(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("bombe.zip"));
    // 1024 pieces of 1 MiB of spaces give 1 GiB of whitespace between a valid head and tail;
    // spaces pack well, so KB_ZIP records how small the archive on disk is.
    Erzeuger e{kDokument, QByteArray(1024 * 1024, ' '), kDokumentEnde, 1024};
    if (!zipSchreiben(pfad, e))
        return state.SkipWithError("ZIP nicht geschrieben");
    state.counters["KB_ZIP"] = double(QFile(pfad).size()) / 1024.0;
    messen(state, [&] {
        QString fehler;
        if (!CamtZipLesen(pfad, &fehler).umsaetze.isEmpty() || fehler.isEmpty())
            state.SkipWithError("nicht abgelehnt");
        return fehler;
    });
}

QByteArray eintrag(const QByteArray& details)
{
    // One booked credit entry of 10.00 whose details are spliced in as given.
    return "<Ntry><Amt Ccy=\"EUR\">10.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts><BookgDt><Dt>2026-03-02</Dt></BookgDt>"
           "<NtryDtls>" + details + "</NtryDtls></Ntry>\n";
}

void Camt_Zweckzeilen40000(benchmark::State& state)
{
    QByteArray zweck;
    for (int i = 0; i < 40000; ++i)
        zweck += "<Ustrd>Verwendungszweck Zeile " + QByteArray::number(i) + " Rechnung 4711</Ustrd>\n";
    const QByteArray xml = kDokument + eintrag("<TxDtls><RmtInf>" + zweck + "</RmtInf></TxDtls>") + kDokumentEnde;
    messen(state, [&] {
        QString fehler;
        // All 40,000 purpose lines belong to one entry, so exactly one transaction must come out.
        if (CamtLesen(xml, &fehler).umsaetze.size() != 1)
            state.SkipWithError("nicht gelesen");
        return fehler;
    });
}

void Camt_Transaktionen40000(benchmark::State& state)
{
    QByteArray tx;
    for (int i = 0; i < 40000; ++i)
        tx += "<TxDtls><RltdPties><Dbtr><Pty><Nm>Zahler " + QByteArray::number(i) + "</Nm></Pty></Dbtr><DbtrAcct><Id><IBAN>DE89370400440532013000"
              "</IBAN></Id></DbtrAcct></RltdPties><RmtInf><Ustrd>Rechnung " + QByteArray::number(i) + "</Ustrd></RmtInf></TxDtls>\n";
    // The batch and its 40,000 transaction details sit in a single entry, so here too exactly one
    // transaction is expected.
    const QByteArray xml = kDokument + eintrag("<Btch><NbOfTxs>40000</NbOfTxs></Btch>" + tx) + kDokumentEnde;
    messen(state, [&] {
        QString fehler;
        if (CamtLesen(xml, &fehler).umsaetze.size() != 1)
            state.SkipWithError("nicht gelesen");
        return fehler;
    });
}

void Camt_Verschachtelt1000000(benchmark::State& state)
{
    // One million unclosed Ntry openings before their closings; the reader must fail with an error
    // rather than return entries.
    const QByteArray xml = kDokument + QByteArray("<Ntry>").repeated(1'000'000) + QByteArray("</Ntry>").repeated(1'000'000) + kDokumentEnde;
    messen(state, [&] {
        QString fehler;
        if (!CamtLesen(xml, &fehler).umsaetze.isEmpty() || fehler.isEmpty())
            state.SkipWithError("nicht abgelehnt");
        return fehler;
    });
}

// Pads with spaces to breite and cuts longer input, so feld("", 4) is four spaces and every record
// has a fixed width.
QByteArray feld(QByteArray t, int breite) { return t.leftJustified(breite, ' ', true); }

void Ev01_20000Saetze(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString ev01 = dir.filePath(QStringLiteral("EV01"));
    {
        QFile f(ev01);
        f.open(QIODevice::WriteOnly);
        // The administration file's second record; together with the first, each padded to 128
        // bytes, it is what VerwaltungsdateiLesen reads.
        const QByteArray v = "V00001" "11" "  " "1234567" + feld("50240", 5) + QByteArray(10, ' ') + "010326" "310326" "   " + feld("", 4);
        f.write(feld(QByteArray(6, ' ') + "1234567" + "Berater  " + " " + "00001", 128) + feld(v, 128));
    }
    {
        QFile f(dir.filePath(QStringLiteral("ED00001")));
        f.open(QIODevice::WriteOnly);
        // The data file starts with a 90-byte head and a line end; each of the 20,000 records then
        // differs only in the number 100+i, the suffix i and the two-digit day 1 + i % 28.
        f.write(feld(QByteArray(10, ' ') + "1234567" + feld("50240", 5) + QByteArray(6, ' ') + "010326" "310326" "   " "    ", 90) + "\r\n" "x1y" "x2y");
        for (int i = 0; i < 20000; ++i)
            f.write("+" + QByteArray::number(100 + i) + "a8400\xBDRE-" + QByteArray::number(i) + "\x1C" "d" + QByteArray::number(1 + i % 28).rightJustified(2, '0')
                    + "03e1600\x1C\x1E" "Barverkauf " + QByteArray::number(i) + "\x1C\xB3" "EUR\x1Cy\r\n");
    }
    if (state.range(0) == 0)
        return messen(state, [&] {
            DatevSelfLeser l;
            if (!l.VerwaltungsdateiLesen(ev01) || l.BuchungenLesen(0).size() != 20000)
                state.SkipWithError("nicht gelesen");
            return QString();
        });
    // From the file to the pool of the cash area.
    bench::Betrieb b;
    messen(state, [&] {
        Importlauf lauf(b.status, *b.dm, b.dialoge, ImportBereich{1, 1, 1600, QStringLiteral("Kasse")}, 3, 2026, QList<int>{1, 3});
        // Any failing step, or a count other than 20,000 imported bookings, marks the run as
        // failed.
        if (!lauf.oeffnen() || !lauf.formatWaehlen(4) || !lauf.analysieren(ev01) || lauf.importieren(0, lauf.gruppen) != 20000)
            state.SkipWithError("nicht importiert");
        return QString();
    });
}

} // namespace

// Each input is read only once, because repeating a reading of these sizes adds no information and
// multiplies the run time.
BENCHMARK(Zip_Kommentar200MB)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Zip_Bombe)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Camt_Zweckzeilen40000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Camt_Transaktionen40000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Camt_Verschachtelt1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
// Reading alone (0), and from the file to the pool (1).
BENCHMARK(Ev01_20000Saetze)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
