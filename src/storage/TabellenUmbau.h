#pragma once
#include <QHash>
#include <QString>

namespace kivo::storage {

class Datenbank;

// Rebuilds a table with new declared types for some of its columns, keeping
// column order, values, indexes and the counter position. Runs in one
// transaction: on any error the table is left exactly as it was and the
// error is thrown.
// neueTypen: column name (any case) -> new declared type.
// neuerSchluessel: a column that becomes the auto-increment key (may be empty).
void TabelleUmbauen(Datenbank& db, const QString& tabelle, const QHash<QString, QString>& neueTypen,
                    const QString& neuerSchluessel = QString());

} // namespace kivo::storage
