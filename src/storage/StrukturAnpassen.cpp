#include "storage/StrukturAnpassen.h"
#include "storage/Abfrage.h"
#include "storage/Datenbank.h"
#include "storage/Mdbdf.h"
#include "storage/TabellenUmbau.h"
#include "storage/Typabbildung.h"
#include "common/Texte.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace kivo::storage {

namespace {

void notieren(StrukturBericht* bericht, const QString& text)
{
    if (bericht)
        bericht->aenderungen << text;
}

QString schluesselIndexName(const QString& tabelle, const QString& spalte)
{
    return tabelle + QLatin1Char('_') + spalte;
}

// Table names are compared with the program's upper-casing rule.
QString vorhandeneTabelle(const QStringList& tabellen, const QString& name)
{
    const QString gesucht = GrossSchreiben(name);
    for (const auto& t : tabellen)
        if (GrossSchreiben(t) == gesucht)
            return t;
    return QString();
}

const SpaltenInfo* vorhandeneSpalte(const QList<SpaltenInfo>& spalten, const QString& name)
{
    const QString gesucht = GrossSchreiben(name);
    for (const auto& s : spalten)
        if (GrossSchreiben(s.name) == gesucht)
            return &s;
    return nullptr;
}

bool hatIndex(const QList<IndexInfo>& indizes, const QString& name)
{
    for (const auto& i : indizes)
        if (i.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void tabelleAnlegen(Datenbank& db, const tMDBTable& tabelle, StrukturBericht* bericht)
{
    QStringList klauseln;
    QSet<QString> gesehen;
    bool schluesselVergeben = false;
    for (const auto& feld : tabelle.Felder) {
        const QString gross = GrossSchreiben(feld.Name);
        if (gesehen.contains(gross))
            continue;   // a column named twice: the first line counts
        gesehen.insert(gross);
        const bool zaehler = feld.Typ == 4 && (feld.Attribute & kAttributAutoIncrement);
        klauseln << SpaltenKlausel(feld, zaehler && !schluesselVergeben);
        schluesselVergeben = schluesselVergeben || zaehler;
    }
    if (klauseln.isEmpty())
        return;
    db.ausfuehren(QStringLiteral("CREATE TABLE %1 (%2)")
                      .arg(Datenbank::Bezeichner(tabelle.Name), klauseln.join(QStringLiteral(", "))));
    notieren(bericht, QStringLiteral("Tabelle %1 angelegt").arg(tabelle.Name));
}

void spaltenAnpassen(Datenbank& db, const QString& name, const tMDBTable& tabelle, StrukturBericht* bericht)
{
    auto spalten = db.spalten(name);
    bool hatSchluessel = false;
    for (const auto& s : spalten)
        hatSchluessel = hatSchluessel || s.primaerschluessel;

    QHash<QString, QString> groessen;   // columns whose size changes
    QString neuerZaehler;
    for (const auto& feld : tabelle.Felder) {
        const SpaltenInfo* vorhanden = vorhandeneSpalte(spalten, feld.Name);
        if (vorhanden) {
            if (IstGroessenTyp(feld.Typ)
                && GroesseAusDeklaration(vorhanden->deklarierterTyp) != EffektiveGroesse(feld.Typ, feld.Groesse))
                groessen.insert(vorhanden->name, DeklarierterTyp(feld.Typ, feld.Groesse));
            continue;
        }
        try {
            const bool zaehler = feld.Typ == 4 && (feld.Attribute & kAttributAutoIncrement);
            db.ausfuehren(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                              .arg(Datenbank::Bezeichner(name), SpaltenKlausel(feld, false)));
            notieren(bericht, QStringLiteral("Spalte %1.%2 angelegt").arg(name, feld.Name));
            spalten = db.spalten(name);
            if (zaehler && !hatSchluessel && neuerZaehler.isEmpty()) {
                // A counter added later becomes the table's key on a rebuild;
                // existing rows keep their row numbers as values.
                db.ausfuehren(QStringLiteral("UPDATE %1 SET %2 = rowid").arg(Datenbank::Bezeichner(name), Datenbank::Bezeichner(feld.Name)));
                neuerZaehler = feld.Name;
            }
        } catch (const DbFehler&) {
            // one column that cannot be added does not stop the others
        }
    }

    if (!groessen.isEmpty() || !neuerZaehler.isEmpty()) {
        try {
            TabelleUmbauen(db, name, groessen, neuerZaehler);
            for (auto it = groessen.begin(); it != groessen.end(); ++it)
                notieren(bericht, QStringLiteral("Spalte %1.%2 geändert auf %3").arg(name, it.key(), it.value()));
        } catch (const DbFehler&) {
            // Several columns failed together: try them one by one so that a
            // single column that cannot be converted keeps only itself back.
            for (auto it = groessen.begin(); it != groessen.end(); ++it) {
                try {
                    TabelleUmbauen(db, name, {{it.key(), it.value()}});
                    notieren(bericht, QStringLiteral("Spalte %1.%2 geändert auf %3").arg(name, it.key(), it.value()));
                } catch (const DbFehler&) {
                    notieren(bericht, QStringLiteral("Spalte %1.%2 konnte nicht auf %3 geändert werden").arg(name, it.key(), it.value()));
                }
            }
        }
    }
}

void weitereIndizesAnlegen(Datenbank& db, const QString& name, const tMDBTable& tabelle, const QList<IndexInfo>& indizes,
                           StrukturBericht* bericht)
{
    for (const auto& index : tabelle.Indizes) {
        if (hatIndex(indizes, index.Name)) {
            // An index whose definition changed is built anew with its new columns.
            bool gleich = false;
            for (const auto& i : indizes)
                if (i.name.compare(index.Name, Qt::CaseInsensitive) == 0)
                    gleich = GrossSchreiben(i.spalten.join(QLatin1Char(','))) == GrossSchreiben(index.Spalten.join(QLatin1Char(',')));
            if (gleich)
                continue;
            db.ausfuehren(QStringLiteral("DROP INDEX %1").arg(Datenbank::Bezeichner(index.Name)));
            notieren(bericht, QStringLiteral("Index %1 geändert").arg(index.Name));
        }
        QStringList liste;
        for (const auto& s : index.Spalten)
            liste << Datenbank::Bezeichner(s);
        try {
            db.ausfuehren(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                              .arg(Datenbank::Bezeichner(index.Name), Datenbank::Bezeichner(name),
                                   liste.join(QStringLiteral(", "))));
            notieren(bericht, QStringLiteral("Index %1 angelegt").arg(index.Name));
        } catch (const DbFehler&) {
            // a column of the index is missing: the index follows once it exists
        }
    }
}

void indizesAnpassen(Datenbank& db, const QString& name, const tMDBTable& tabelle, StrukturBericht* bericht)
{
    const auto spalten = db.spalten(name);
    const auto indizes = db.indizes(name);
    for (const auto& feld : tabelle.Felder) {
        if (!feld.Primaerschluessel)
            continue;
        const SpaltenInfo* spalte = vorhandeneSpalte(spalten, feld.Name);
        if (!spalte || spalte->primaerschluessel)
            continue;   // a counter key is its own primary index
        const QString indexName = schluesselIndexName(name, feld.Name);
        if (hatIndex(indizes, indexName))
            continue;
        try {
            db.ausfuehren(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                              .arg(Datenbank::Bezeichner(indexName), Datenbank::Bezeichner(name),
                                   Datenbank::Bezeichner(spalte->name)));
            notieren(bericht, QStringLiteral("Primärindex %1 angelegt").arg(indexName));
        } catch (const DbFehler&) {
            // duplicate values: the index waits until they are cleaned up
        }
    }
    weitereIndizesAnlegen(db, name, tabelle, indizes, bericht);
}

} // namespace

void StrukturAnwenden(Datenbank& db, const QList<tMDBTable>& definitionen, StrukturBericht* bericht)
{
    for (const auto& tabelle : definitionen) {
        const QString vorhanden = vorhandeneTabelle(db.tabellen(), tabelle.Name);
        if (vorhanden.isEmpty()) {
            // Primary indexes of a table made in this run follow on the next run;
            // the further indexes are plain lookups and come at once.
            tabelleAnlegen(db, tabelle, bericht);
            if (db.tabelleVorhanden(tabelle.Name))
                weitereIndizesAnlegen(db, tabelle.Name, tabelle, {}, bericht);
            continue;
        }
        spaltenAnpassen(db, vorhanden, tabelle, bericht);
        indizesAnpassen(db, vorhanden, tabelle, bericht);
    }
}

bool StrukturAnpassen(const QString& definitionsDatei, const QString& datenbankDatei,
                      const QString& passwort, StrukturBericht* bericht)
{
    return StrukturAnpassenUndOeffnen(definitionsDatei, datenbankDatei, passwort, bericht) != nullptr;
}

std::unique_ptr<Datenbank> StrukturAnpassenUndOeffnen(const QString& definitionsDatei, const QString& datenbankDatei,
                                                      const QString& passwort, StrukturBericht* bericht)
{
    if (!QFileInfo::exists(definitionsDatei))
        return nullptr;
    tMDBDefinitions definitionen;
    if (!MdbdfLesen(definitionsDatei, definitionen))
        throw DbFehler(QStringLiteral("Die Strukturdatei \"%1\" kann nicht gelesen werden.").arg(definitionsDatei));
    // An existing file of 0 bytes is a lost company, not a new one: it is reported, never filled anew.
    if (QFileInfo::exists(datenbankDatei) && QFileInfo(datenbankDatei).size() == 0)
        throw DbFehler(QStringLiteral("Die Datei \"%1\" ist leer (0 Byte); sie wird nicht als neue Datei angelegt. "
                                      "Spielen Sie eine Datensicherung zurück.").arg(datenbankDatei));
    const bool neu = !QFileInfo::exists(datenbankDatei);
    auto db = Datenbank::oeffnen(datenbankDatei, passwort, Datenbank::Modus::OeffnenOderAnlegen);
    if (bericht) {
        bericht->dateiAngelegt = neu;
        if (neu)
            bericht->aenderungen << QStringLiteral("Datei %1 angelegt").arg(QFileInfo(datenbankDatei).fileName());
    }
    StrukturAnwenden(*db, definitionen, bericht);
    // A new file gets the indexes that wait for existing tables at once, so
    // that its first use has nothing left to write.
    if (neu)
        StrukturAnwenden(*db, definitionen, nullptr);
    return db;
}

} // namespace kivo::storage
