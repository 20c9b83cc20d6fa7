/*
 * Writes and reads import staging rows in two tables: one for CSV and statement rows, one for
 * DATEV self-booker rows. Both tables share a column list, followed by each table's own columns.
 * einfuegen binds values in that order, and lesen reads positions 0 to 12 as shared and 13 onward
 * per table. gruppen counts a run's rows per area, year and month, taken from the Belegdatum text.
 * zeilen selects the same slices, which is what lets StagingInPool compare its row count with the
 * group's count. The blacklisted accounts and the account-range mapping are read from databases
 * passed in.
 */
#include "import/StagingSpeicher.h"
#include "storage/Abfrage.h"

namespace kivo {

namespace {
// Any table other than Csv maps to the DATEV self-booker table.
QString tabelle(StagingSpeicher::Tabelle t)
{
    return t == StagingSpeicher::Tabelle::Csv ? QStringLiteral("Erfassungen_CSV") : QStringLiteral("Erfassungen_DatevSelf");
}

// The columns both tables share, then each table's own; stated once.
const QString kGemeinsam = QStringLiteral(
    "BuchungsBereich, Belegdatum, Konto, GKonto, Betrag, Buchungsseite, Buchungstext, Steuer, Belegnummer, Rechnungsnummer, Bemerkung, "
    "BelegZaehler, SkontoSatz");
// The order must match the values einfuegen appends and lesen's positions 13 to 19.
const QString kCsv = QStringLiteral(
    "mt940_Auszug, mt940_Blatt, mt940_Empfaenger, mt940_Verwendung, mt940_Bankleitzahl, mt940_Kontonummer, mt940_Saldo");
const QString kDatevSelf = QStringLiteral("Faelligkeitsdatum, Skonto");

QString eigene(StagingSpeicher::Tabelle t) { return t == StagingSpeicher::Tabelle::Csv ? kCsv : kDatevSelf; }

QVariantList gemeinsameWerte(const StagingZeile& z)
{
    // Same order as kGemeinsam.
    return {z.bereich, z.belegdatum, z.konto, z.gkonto, QVariant::fromValue(z.betrag), z.seite, z.buchungstext, z.steuer, z.belegnummer,
            z.rechnungsnummer, z.bemerkung, z.belegzaehler, z.skontosatz};
}
} // namespace

void StagingSpeicher::einfuegen(Tabelle t, int benutzerID, int lauf, const StagingZeile& z)
{
    QVariantList werte = gemeinsameWerte(z);
    if (t == Tabelle::Csv)
        werte << z.auszug << z.blatt << z.empfaenger << z.verwendung << z.bankleitzahl << z.kontonummer << QVariant::fromValue(z.saldo);
    else
        werte << z.faelligkeit << QVariant::fromValue(z.skonto);
    // Prepending lauf first and benutzerID second leaves benutzerID at the front.
    werte.prepend(lauf);
    werte.prepend(benutzerID);
    // BenutzerID, Importlauf, then Hauptbuchung (always a main row), then the columns' values.
    QStringList fragen(werte.size(), QStringLiteral("?"));
    // For Csv there are 2 + 13 + 7 = 22 bound values; the literal -1 inserted at index 2 makes 23
    // entries, one per listed column, and is not bound.
    fragen.insert(2, QStringLiteral("-1"));
    storage::Abfrage a(m_db, QStringLiteral("INSERT INTO %1 (BenutzerID, Importlauf, Hauptbuchung, %2, %3) VALUES (%4)")
                                 .arg(tabelle(t), kGemeinsam, eigene(t), fragen.join(QStringLiteral(", "))));
    a.bindenAlle(werte);
    a.ausfuehren();
}

QList<StagingGruppe> StagingSpeicher::gruppen(Tabelle t, int lauf)
{
    // Year and month come from characters 1 to 4 and 6 to 7 of Belegdatum, so dates must be stored
    // as text of the form YYYY-MM-DD.
    storage::Abfrage a(m_db, QStringLiteral("SELECT BuchungsBereich, SUBSTR(Belegdatum, 1, 4) AS J, SUBSTR(Belegdatum, 6, 2) AS M, COUNT(*), "
                                            "MIN(Belegdatum), MAX(Belegdatum) FROM %1 WHERE Importlauf=? GROUP BY BuchungsBereich, "
                                            "SUBSTR(Belegdatum, 1, 4), SUBSTR(Belegdatum, 6, 2) ORDER BY BuchungsBereich, J, M")
                                 .arg(tabelle(t)));
    a.binden(1, lauf);
    QList<StagingGruppe> liste;
    while (a.naechste())
        liste << StagingGruppe{int(a.ganzzahl(0)), a.text(1).toInt(), a.text(2).toInt(), int(a.ganzzahl(3)), a.datum(4), a.datum(5)};
    return liste;
}

QList<StagingZeile> StagingSpeicher::lesen(Tabelle t, const QString& bedingung, const QVariantList& parameter)
{
    // bedingung is inserted as SQL text with placeholders; sorting by ID keeps insertion order
    // within a day.
    storage::Abfrage a(m_db, QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY Belegdatum, ID").arg(kGemeinsam, eigene(t), tabelle(t), bedingung));
    a.bindenAlle(parameter);
    QList<StagingZeile> liste;
    while (a.naechste()) {
        StagingZeile z;
        z.bereich = int(a.ganzzahl(0));
        z.belegdatum = a.datum(1);
        z.konto = int(a.ganzzahl(2));
        z.gkonto = int(a.ganzzahl(3));
        z.betrag = a.betrag(4);
        z.seite = a.text(5);
        z.buchungstext = a.text(6);
        z.steuer = a.text(7);
        z.belegnummer = a.text(8);
        z.rechnungsnummer = a.text(9);
        z.bemerkung = a.text(10);
        z.belegzaehler = int(a.ganzzahl(11));
        z.skontosatz = a.zahl(12);
        // Positions from 13 onward depend on the table, mirroring eigene.
        if (t == Tabelle::Csv) {
            z.auszug = int(a.ganzzahl(13));
            z.blatt = int(a.ganzzahl(14));
            z.empfaenger = a.text(15);
            z.verwendung = a.text(16);
            z.bankleitzahl = a.text(17);
            z.kontonummer = a.text(18);
            z.saldo = a.betrag(19);
        } else {
            z.faelligkeit = a.datum(13);
            z.skonto = a.betrag(14);
        }
        liste << z;
    }
    return liste;
}

QList<StagingZeile> StagingSpeicher::zeilen(Tabelle t, int lauf, const StagingGruppe& g)
{
    // The month is zero-padded (3 becomes "03") to equal the SUBSTR text that gruppen grouped by.
    return lesen(t, QStringLiteral("Importlauf=? AND BuchungsBereich=? AND SUBSTR(Belegdatum, 1, 4)=? AND SUBSTR(Belegdatum, 6, 2)=?"),
                 {lauf, g.bereich, QString::number(g.jahr), QStringLiteral("%1").arg(g.monat, 2, 10, QLatin1Char('0'))});
}

QList<StagingZeile> StagingSpeicher::unzugeordnet(Tabelle t, int lauf)
{
    // Rows without an area, or with an area of 0 or below, are treated as not yet assigned.
    return lesen(t, QStringLiteral("Importlauf=? AND (BuchungsBereich IS NULL OR BuchungsBereich<=0)"), {lauf});
}

// Reads from the archive database passed in, not from m_db.
QSet<int> StagingSpeicher::gesperrteKonten(storage::Datenbank& archiv)
{
    storage::Abfrage a(archiv, QStringLiteral("SELECT Konto FROM KontenImportBlackList"));
    QSet<int> konten;
    while (a.naechste())
        konten.insert(int(a.ganzzahl(0)));
    return konten;
}

// Reads from the reference database passed in, filtered to one chart of accounts.
QList<ImportKontenbereich> StagingSpeicher::importKontenbereiche(storage::Datenbank& stamm, int kontenplan)
{
    storage::Abfrage a(stamm, QStringLiteral("SELECT KontoVon, KontoBis, GKontoVon, GKontoBis, Bereichsart FROM ImportKontenbereichZuordnung "
                                             "WHERE Kontenplan=?"));
    a.binden(1, kontenplan);
    QList<ImportKontenbereich> liste;
    while (a.naechste())
        liste << ImportKontenbereich{int(a.ganzzahl(0)), int(a.ganzzahl(1)), int(a.ganzzahl(2)), int(a.ganzzahl(3)), int(a.ganzzahl(4))};
    return liste;
}

} // namespace kivo
