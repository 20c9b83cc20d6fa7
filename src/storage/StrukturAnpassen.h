#pragma once
#include <memory>
#include <QString>
#include <QStringList>

namespace kivo::storage {

class Datenbank;
struct tMDBTable;

// What one structure update changed, for the administrator's report.
struct StrukturBericht {
    bool dateiAngelegt = false;
    QStringList aenderungen;   // one German line per change
};

// Applies a definition file to a database file: creates the file when it is
// missing, adds missing tables, columns and indexes, widens or narrows text
// columns whose size changed. Nothing is ever dropped. Returns false when the
// definition file does not exist (nothing done). Errors of single column
// changes are skipped; other engine errors are thrown as DbFehler.
bool StrukturAnpassen(const QString& definitionsDatei, const QString& datenbankDatei,
                      const QString& passwort, StrukturBericht* bericht = nullptr);
// The same, handing back the connection it worked on (the file is opened
// once); nullptr when the definition file is missing.
std::unique_ptr<Datenbank> StrukturAnpassenUndOeffnen(const QString& definitionsDatei, const QString& datenbankDatei,
                                                      const QString& passwort, StrukturBericht* bericht = nullptr);

// The same on an already open database with parsed definitions.
void StrukturAnwenden(Datenbank& db, const QList<tMDBTable>& definitionen, StrukturBericht* bericht);

} // namespace kivo::storage
