/*
 * Rebuilds a table with changed declared types. It creates a copy under a temporary name, copies
 * all rows into it, drops the original, renames the copy, recreates the indexes and restores the
 * auto-increment counter, all inside one Transaktion. Columns and indexes are read before anything
 * is dropped, because dropping the original table also removes its indexes. Column clauses come
 * from SpaltenKlausel, so length checks follow the new types.
 */
#include "storage/TabellenUmbau.h"
#include "storage/Abfrage.h"
#include "storage/Datenbank.h"
#include "storage/Typabbildung.h"

#include <QStringList>

namespace kivo::storage {

void TabelleUmbauen(Datenbank& db, const QString& tabelle, const QHash<QString, QString>& neueTypen,
                    const QString& neuerSchluessel)
{
    // Keys are upper-cased so the lookup below matches column names in any case; if two keys
    // differ only in case, one of them silently wins.
    QHash<QString, QString> typen;
    for (auto it = neueTypen.begin(); it != neueTypen.end(); ++it)
        typen.insert(it.key().toUpper(), it.value());

    const auto spalten = db.spalten(tabelle);
    const auto indizes = db.indizes(tabelle);
    // Any table already carrying this name is dropped before the copy is created.
    const QString neu = QStringLiteral("kivo_umbau_") + tabelle;

    QStringList klauseln;
    QStringList namen;
    for (const auto& s : spalten) {
        // A column missing from neueTypen keeps its current declared type, e.g. {"name":
        // "VARCHAR(80)"} changes only the column Name.
        const QString typ = typen.value(s.name.toUpper(), s.deklarierterTyp);
        const bool schluessel = s.primaerschluessel
            || (!neuerSchluessel.isEmpty() && s.name.compare(neuerSchluessel, Qt::CaseInsensitive) == 0);
        klauseln << SpaltenKlausel(s.name, typ, schluessel);
        // The same quoted list serves both INSERT and SELECT, so values are copied by column name
        // in the original order.
        namen << Datenbank::Bezeichner(s.name);
    }

    Transaktion transaktion(db);
    // Stays -1 when the file has no sqlite_sequence table, and then the counter is not restored.
    qint64 zaehler = -1;
    if (db.tabelleVorhanden(QStringLiteral("sqlite_sequence")))
        zaehler = db.einzelwert(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name=?"), {tabelle})
                      .toLongLong();

    db.ausfuehren(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Datenbank::Bezeichner(neu)));
    db.ausfuehren(QStringLiteral("CREATE TABLE %1 (%2)").arg(Datenbank::Bezeichner(neu), klauseln.join(QStringLiteral(", "))));
    const QString liste = namen.join(QStringLiteral(", "));
    db.ausfuehren(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                      .arg(Datenbank::Bezeichner(neu), liste, Datenbank::Bezeichner(tabelle)));
    db.ausfuehren(QStringLiteral("DROP TABLE %1").arg(Datenbank::Bezeichner(tabelle)));
    db.ausfuehren(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Datenbank::Bezeichner(neu), Datenbank::Bezeichner(tabelle)));
    // The indexes vanished with the original table and are replayed from their stored SQL; entries
    // without SQL are skipped.
    for (const auto& index : indizes)
        if (!index.sql.isEmpty())
            db.ausfuehren(index.sql);
    // Copying sets the counter only to the highest copied key. Example: old seq 120 and remaining
    // keys up to 100 give 100, and the UPDATE raises it back to 120. If no row for the table
    // exists, for example because the table was empty, the INSERT adds (tabelle, 120).
    if (zaehler > 0) {
        // Counters never hand out a number twice, even after the last rows were deleted.
        db.ausfuehren(QStringLiteral("UPDATE sqlite_sequence SET seq=? WHERE name=? AND seq<?"), {zaehler, tabelle, zaehler});
        db.ausfuehren(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, ? WHERE NOT EXISTS "
                                     "(SELECT 1 FROM sqlite_sequence WHERE name=?)"),
                      {tabelle, zaehler, tabelle});
    }
    transaktion.bestaetigen();
}

} // namespace kivo::storage
