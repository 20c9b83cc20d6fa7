#pragma once
#include <QString>
#include <QStringList>

namespace kivo::storage {
class Datenbank;

// Writes an unencrypted copy of the whole database to ziel (a new file of
// mode 0600; the caller chooses a folder only the user may enter), read in
// one transaction, so the copy is consistent while others write.
void KlartextKopieSchreiben(Datenbank& quelle, const QString& ziel);

// Copies the tables (structure and rows) of an encrypted file into db,
// replacing tables of the same names there.
void TabellenUebernehmen(Datenbank& db, const QString& quellDatei, const QString& passwort, const QStringList& tabellen);

} // namespace kivo::storage
