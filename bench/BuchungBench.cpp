// Saving a booking with checks, history and one open item, against a bare
// one-row insert transaction on the same encrypted company file; the balance
// of an account over 1,000,000 bookings; the cash check of a cash account
// with 100,000 later rows.
//   build/bench/bench_buchung
#include "accounts/Firmendaten.h"
#include "accounts/Kontenbereiche.h"
#include "app/Ersteinrichtung.h"
#include "booking/Pruefungen.h"
#include "booking/Speichern.h"
#include "common/ProgrammStatus.h"
#include "common/SkriptDialoge.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "storage/Datenwurzel.h"
#include "storage/Pfade.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kivo;

namespace {

const QString kPasswort = QStringLiteral("bench-kennwort");

class KeineRueckfragen : public SpeicherRueckfragen {
public:
    bool neuesKonto(int, int, const QString&) override { return true; }
    bool opAusgleich(int, const QDate&, Betrag, tBuchung&) override { return true; }
};

// A company opened as after the login, with a cash area and a goods-in area.
struct Betrieb {
    QTemporaryDir dir;
    ProgrammStatus status;
    SkriptDialoge dialoge;
    std::unique_ptr<storage::TDataModule1> dm;

    Betrieb()
    {
        status.KivoVerzeichnis = dir.path() + QLatin1Char('/');
        status.DatenbankPasswort = kPasswort;
        storage::DatenwurzelEinrichten(status.KivoVerzeichnis, kPasswort);
        ErsteinrichtungsDaten d;
        d.bereich = QStringLiteral("b1");
        d.mnr = QStringLiteral("50240");
        d.firmenname = QStringLiteral("Bäckerei Korn");
        d.erfassungsBeginn = QDate(2026, 1, 1);
        d.benutzerName = QStringLiteral("Chefin");
        d.kuerzel = QStringLiteral("AK");
        d.passwort = d.passwortWiederholung = QStringLiteral("geheim");
        ErsteinrichtungAusfuehren(status.KivoVerzeichnis, kPasswort, d, QStringLiteral("1.0.0"));
        dm = std::make_unique<storage::TDataModule1>(status, dialoge);
        status.Bereich = d.bereich;
        status.MNr = d.mnr;
        status.BenutzerID = 1;
        status.Kuerzel = d.kuerzel;
        dm->ADOConnection_StammVerbinden();
        dm->ADOConnection_BereichVerbinden(storage::BereichDateiName(status.KivoVerzeichnis, status.Bereich), kPasswort, true);
        dm->ADOConnection_DatenVerbinden(storage::DatenDateiName(status.KivoVerzeichnis, status.Bereich, status.MNr), kPasswort, true);
        FirmendatenLaden(status, *dm);
        dm->ADOConnection_ArchivVerbinden(storage::ArchivDateiName(status.KivoVerzeichnis, status.Bereich, status.Kontenplan), kPasswort, true);
        KontenbereicheLaden(status, dm->Stamm());
        status.ArbeitsMonat = 3;
        status.ArbeitsJahr = 2026;
        status.Optionen.OPOS = true;
        dm->Daten().skriptAusfuehren(QStringLiteral(
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (1, 1600, 1, 'Kasse', -1, -1);"
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (3, 0, 3, 'WE', -1, -1);"));
        dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO Lieferanten (Konto, Bezeichnung, Oeffentlich) VALUES (94000, 'Mühle', -1)"));
    }

    // rows bookings of the cash account over tage days from start on, in the
    // order they are entered: day by day.
    void kassenbuchungen(int rows, const QDate& start, int tage)
    {
        storage::Datenbank& db = dm->Daten();
        storage::Transaktion t(db);
        storage::Abfrage einfuegen(db, QStringLiteral(
            "INSERT INTO Erfassungen (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, Buchungstext, Betrag, "
            "Buchungsseite, Steuer) VALUES (?, 1, ?, -1, 1600, 4400, 'Tageskasse', ?, ?, '3')"));
        for (int i = 0; i < rows; ++i) {
            einfuegen.zuruecksetzen();
            einfuegen.bindenAlle({i + 1, start.addDays(qint64(i) * tage / rows), 10.0 + i % 50, i % 3 == 0 ? QStringLiteral("A") : QStringLiteral("E")});
            einfuegen.ausfuehren();
        }
        t.bestaetigen();
    }
};

void Speichern_MitPruefungVerlaufUndOffenemPosten(benchmark::State& state)
{
    Betrieb b;
    KeineRueckfragen rueck;
    const PruefKontext k{b.status, *b.dm, b.dialoge, Ansicht::Erfassungen, 3};
    int n = 0;
    for (auto _ : state) {
        tBuchung buchung;
        tBuchungsListenEintrag z;
        z.BuchungsbereichID = 3;
        z.BelegDatum = QDate(2026, 3, 10);
        z.Konto = 5400;
        z.GKonto = 94000;
        z.Betrag = Cent(11900);
        z.Buchungsseite = QStringLiteral("A");
        z.Buchungstext = QStringLiteral("Mehl");
        z.Rechungsnummer = QStringLiteral("R%1").arg(++n);
        buchung.BuchungsListe << z;
        if (!BuchungPruefenRecord(k, buchung) || !AktuelleBuchungSpeichern(k, buchung, {}, rueck))
            state.SkipWithError("nicht gespeichert");
        // Editing it once writes the history copy and replaces the open item.
        buchung.BuchungsListe[0].Betrag = Cent(12000);
        AktuelleBuchungSpeichern(k, buchung, {}, rueck);
    }
}

void Speichern_NurEineZeile(benchmark::State& state)
{
    Betrieb b;
    storage::Datenbank& db = b.dm->Daten();
    int n = 0;
    for (auto _ : state) {
        // Two transactions, as the save and the edit above.
        for (int mal = 0; mal < 2; ++mal) {
            storage::Transaktion t(db);
            db.ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, "
                                         "Buchungstext, Betrag, Buchungsseite) VALUES (?, 3, ?, -1, 5400, 94000, 'Mehl', 119.0, 'A')"),
                          {++n, QDate(2026, 3, 10)});
            t.bestaetigen();
        }
    }
}

void KontoSaldo_EineMillionBuchungen(benchmark::State& state)
{
    Betrieb b;
    b.kassenbuchungen(1000000, QDate(2020, 1, 1), 2500);
    b.dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1600, ?, 5000.0)"), {QDate(2026, 3, 1)});
    // The cost follows the rows since the newest stored balance (400 a day
    // here), not the total: the argument is the day of the month asked for.
    const QDate tag(2026, 3, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(KontoSaldoErmitteln(*b.dm, 1600, tag, tag).Endsaldo());
}

void Kassenpruefung_HunderttausendSpaetereZeilen(benchmark::State& state)
{
    Betrieb b;
    b.kassenbuchungen(100000, QDate(2026, 3, 1), 300);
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
BENCHMARK(KontoSaldo_EineMillionBuchungen)->Arg(1)->Arg(2)->Arg(10)->Arg(31)->Unit(benchmark::kMillisecond);
BENCHMARK(Kassenpruefung_HunderttausendSpaetereZeilen)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
