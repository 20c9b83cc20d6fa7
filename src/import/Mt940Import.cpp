/*
 * Analyses a parsed MT940 file per bank connection and writes one connection's rows for a month
 * into an area's import pool. Mt940Analyse groups transactions by bank code and account number,
 * counting all rows and those booked in the month and widening their date ranges. Mt940InPool
 * takes one of those connections, builds pool rows with Mt940Buchungstext as the booking text, and
 * records the file within the same transaction. Entries that carry only details are skipped in
 * both.
 */
#include "import/Mt940Import.h"
#include "import/Zeitraum.h"
#include "import/ImportSpeicher.h"
#include "storage/Datenbank.h"

namespace kivo {

namespace {
// An invalid booking date never counts as in the month.
bool imMonat(const QDate& d, int jahr, int monat) { return d.isValid() && d.year() == jahr && d.month() == monat; }

} // namespace

QList<Bankstatistik> Mt940Analyse(const Mt940Datei& datei, int jahr, int monat, const QString& eigenesKonto)
{
    QList<Bankstatistik> liste;
    for (const Mt940Umsatz& u : datei.umsaetze) {
        if (u.nurDetails)
            continue;
        // Connections are kept in the order they first appear in the file.
        auto it = std::find_if(liste.begin(), liste.end(), [&](const Bankstatistik& b) {
            return b.bankleitzahl == u.bankleitzahl && b.kontonummer == u.kontonummer;
        });
        if (it == liste.end()) {
            Bankstatistik neu;
            neu.bankleitzahl = u.bankleitzahl;
            neu.kontonummer = u.kontonummer;
            liste.append(neu);
            // The iterator is taken anew after append, since appending may invalidate the old one.
            it = liste.end() - 1;
        }
        ++it->gesamt;
        ZeitraumErweitern(it->von, it->bis, u.buchungstag);
        if (imMonat(u.buchungstag, jahr, monat)) {
            ++it->importierbar;
            ZeitraumErweitern(it->importVon, it->importBis, u.buchungstag);
        }
    }
    // Leading zeros are not part of an account number (an IBAN carries them, a typed number often not).
    QString eigenes = eigenesKonto;
    // Example: "0012345" becomes "12345", which "0012345" and "12345" in the file both contain; an
    // all-zero or empty setting filters nothing.
    while (eigenes.startsWith(QLatin1Char('0')))
        eigenes.remove(0, 1);
    if (eigenes.isEmpty())
        return liste;
    QList<Bankstatistik> eigene;
    for (const Bankstatistik& b : liste)
        if (b.kontonummer.contains(eigenes))
            eigene << b;
    return eigene;
}

QString Mt940Buchungstext(const Mt940Umsatz& u, int textwahl)
{
    // The name joins subfields 32 and 33 directly; purpose lines are joined with spaces.
    const QString name = u.feld(32) + u.feld(33);
    const QString vorgang = u.feld(0);
    const QString zweck = u.verwendung().join(QLatin1Char(' '));
    QString text;
    switch (textwahl) {
    case 1: text = zweck.isEmpty() ? vorgang : zweck; break;
    case 2: text = vorgang; break;
    // Blank parts vanish in the trim: an empty name leaves the purpose alone.
    case 3: text = (name.trimmed() + QLatin1Char(' ') + zweck).trimmed(); break;
    case 4: break;
    default: text = name.isEmpty() ? vorgang : name; break;
    }
    return text.left(255);
}

PoolErgebnis Mt940InPool(storage::Datenbank& daten, int bereichID, int geldkonto, const Mt940Datei& datei, const Bankstatistik& bank, int jahr,
                         int monat, int textwahl, const QString& kuerzel, const QFileInfo& quelle, bool erneut)
{
    ImportSpeicher speicher(daten);
    const QDateTime jetzt = QDateTime::currentDateTime();
    const storage::GrosserSeitencache cache(daten);
    // The rows and the record of the file stand together or not at all.
    storage::Transaktion t(daten);
    PoolErgebnis e;
    if (!erneut) {
        e.bereitsImportiert = speicher.importiertAm(quelle.fileName(), quelle.lastModified(), quelle.size(), monat, jahr);
        // Returning here skips bestaetigen, so nothing is confirmed and e.bereitsImportiert
        // carries the earlier import.
        if (e.bereitsImportiert.isValid())
            return e;
    }
    int geschrieben = 0;
    for (const Mt940Umsatz& u : datei.umsaetze) {
        // Only rows of the connection chosen from the analysis, matched on bank code and account
        // number.
        if (u.nurDetails || !imMonat(u.buchungstag, jahr, monat) || u.bankleitzahl != bank.bankleitzahl || u.kontonummer != bank.kontonummer)
            continue;
        ImportPoolZeile z;
        z.bereich = bereichID;
        z.konto = geldkonto;
        z.belegdatum = u.buchungstag;
        z.betrag = u.betrag;
        // "E" for income, "A" for expense, empty when the mark is neither.
        z.seite = u.einnahme() ? QStringLiteral("E") : u.ausgabe() ? QStringLiteral("A") : QString();
        z.buchungstext = Mt940Buchungstext(u, textwahl);
        // Non-numeric statement or sheet numbers become 0.
        z.auszug = u.auszugsnummer.toInt();
        z.blatt = u.blattnummer.toInt();
        z.bankleitzahl = u.feld(30).left(20);
        z.kontonummer = u.feld(31).left(40);
        z.vorgangstext = u.feld(0).left(255);
        z.empfaenger = (u.feld(32) + u.feld(33)).left(255);
        // In the pool the purpose lines are joined by newlines, in the booking text by spaces.
        z.verwendung = u.verwendung().join(QLatin1Char('\n'));
        z.saldo = u.saldo;
        z.erstelltAm = jetzt;
        z.erstelltVon = kuerzel;
        speicher.einfuegen(z);
        ++geschrieben;
    }
    if (geschrieben == 0)
        return e;   // a file that brought nothing is not recorded as imported
    // The file is recorded and the transaction confirmed only after at least one row was written;
    // e.zeilen stays 0 otherwise.
    speicher.dateiEintragen(quelle.fileName(), quelle.lastModified(), quelle.size(), monat, jahr, jetzt);
    t.bestaetigen();
    e.zeilen = geschrieben;
    return e;
}

} // namespace kivo
