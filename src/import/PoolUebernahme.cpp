/*
 * Turns a run's staging rows into import-pool rows and writes them, together with the record that
 * the file was imported, inside one write transaction. poolZeile settles each row's account order,
 * booking side and positive amount before it is copied. StagingInPool checks the earlier-import
 * record, reads each group's rows through StagingSpeicher and hands each converted row to
 * ImportSpeicher. It confirms the transaction only when the rows written match the groups' counts
 * and are more than zero; every other path returns without confirming.
 */
#include "import/PoolUebernahme.h"
#include "import/ImportSpeicher.h"
#include "storage/Datenbank.h"

namespace kivo {

namespace {
// Any side other than "A" becomes "A", so "E" gives "A" and an empty side also gives "A".
QString gedreht(const QString& seite) { return seite == QLatin1String("A") ? QStringLiteral("E") : QStringLiteral("A"); }

// The staging row is taken by value, so its swaps and sign changes stay local. DATEV self-booker
// rows carry direction in the amount's sign, while the other rows carry it in the side.
ImportPoolZeile poolZeile(const ImportKontext& k, StagingSpeicher::Tabelle tabelle, StagingZeile s, const QDateTime& jetzt)
{
    const bool datevSelf = tabelle == StagingSpeicher::Tabelle::DatevSelf;
    ImportPoolZeile z;
    z.bereich = s.bereich;
    z.belegdatum = s.belegdatum;
    // The money account belongs in Konto.
    if (k.geldkontoBereich(s.gkonto)) {
        std::swap(s.konto, s.gkonto);
        // Here the sign is flipped instead of the side, because the side is derived from the sign
        // just below.
        if (datevSelf)
            s.betrag = -s.betrag;
        else
            s.seite = gedreht(s.seite);
    }
    if (datevSelf) {
        // A DATEV amount of -12.50 gives side "A" and amount 12.50. Zero counts as a receipt, "E".
        s.seite = s.betrag >= Betrag() ? QStringLiteral("E") : QStringLiteral("A");
        if (s.betrag < Betrag())
            s.betrag = -s.betrag;
    }
    // This runs after the money-account swap, so a Konto that is not a Sachkonto is swapped back
    // out, with the side turned again.
    if (!k.sachkonto(s.konto)) {
        std::swap(s.konto, s.gkonto);
        s.seite = gedreht(s.seite);
    }
    z.konto = s.konto;
    z.gkonto = s.gkonto;
    z.betrag = s.betrag;
    z.seite = s.seite;
    z.buchungstext = s.buchungstext;
    z.vorgangstext = s.buchungstext;
    // A delimited statement names the payee in its own column; the booking text stands in otherwise.
    z.empfaenger = s.empfaenger.isEmpty() ? s.buchungstext : s.empfaenger;
    z.rechnungsnummer = s.rechnungsnummer;
    // DATEV self-booker rows have no statement data, so these pool fields keep their defaults.
    if (!datevSelf) {
        z.auszug = s.auszug;
        z.blatt = s.blatt;
        z.verwendung = s.verwendung;
        z.saldo = s.saldo;
        z.bankleitzahl = s.bankleitzahl;
        z.kontonummer = s.kontonummer;
        z.belegnummer = s.belegnummer;
    }
    z.bankeinzug = k.bankeinzug(z.gkonto);
    z.zvAusImport = k.bankeinzugAusDatei;
    z.skontosatz = s.skontosatz;
    // An empty tax code leaves the pool row's own default in place.
    if (!s.steuer.isEmpty())
        z.steuer = s.steuer;
    z.erstelltAm = jetzt;
    z.erstelltVon = k.kuerzel;
    return z;
}
} // namespace

PoolErgebnis StagingInPool(storage::Datenbank& daten, const ImportKontext& k, StagingSpeicher::Tabelle tabelle, const QList<StagingGruppe>& gruppen,
                           const QFileInfo& quelle, bool erneut)
{
    StagingSpeicher staging(daten);
    ImportSpeicher pool(daten);
    const QDateTime jetzt = QDateTime::currentDateTime();
    const storage::GrosserSeitencache cache(daten);
    // The rows and the record of the file stand together or not at all.
    storage::Transaktion t(daten);
    PoolErgebnis e;
    // erneut is the user's consent to a repeat import, so the earlier-import check is skipped.
    if (!erneut) {
        // A file counts as imported when its name, modification time and size match for the month
        // and year.
        e.bereitsImportiert = pool.importiertAm(quelle.fileName(), quelle.lastModified(), quelle.size(), k.monat, k.jahr);
        if (e.bereitsImportiert.isValid())
            return e;
    }
    int geschrieben = 0, erwartet = 0;
    for (const StagingGruppe& g : gruppen) {
        erwartet += g.anzahl;
        for (const StagingZeile& s : staging.zeilen(tabelle, k.importlauf, g)) {
            pool.einfuegen(poolZeile(k, tabelle, s, jetzt));
            ++geschrieben;
        }
    }
    // Rows deleted since the analysis (say 40 counted, 38 read) make the whole transfer fail, with
    // nothing confirmed.
    if (geschrieben != erwartet) {
        e.unvollstaendig = true;
        return e;
    }
    if (geschrieben == 0)
        return e;   // a file that brought nothing is not recorded as imported
    // The file record is written in the same transaction as the rows, so neither can persist
    // without the other.
    pool.dateiEintragen(quelle.fileName(), quelle.lastModified(), quelle.size(), k.monat, k.jahr, jetzt);
    t.bestaetigen();
    e.zeilen = geschrieben;
    return e;
}

} // namespace kivo
