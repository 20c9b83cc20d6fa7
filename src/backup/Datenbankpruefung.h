#pragma once
#include <QString>
#include <QStringList>

namespace kivo {
namespace storage { class Datenbank; class DbFehler; }

// The result of checking one database file.
struct DatenbankBefund {
    enum Art { InOrdnung, Beschaedigt, Unlesbar } art = InOrdnung;
    QString meldung;   // Unlesbar: why it did not open
};

// Opens the file read-only with the password and runs the engine's full
// integrity check.
DatenbankBefund DatenbankPruefen(const QString& pfad, const QString& passwort);

// The engine's quick check (every page read and decoded, no index
// lookups) on an open connection: empty when sound, else what it found.
QString SchnellpruefungBefund(storage::Datenbank& db);

// Whether the error means another connection holds the file (busy,
// locked), as opposed to a damaged file, a wrong key or a read error.
bool DatenbankBelegt(const storage::DbFehler& f);

// The quick check of every database file below the data root (the
// program's own leftover working files aside): one line per file, damage
// with the file's name and what was found; beschaedigt counts the files
// that are damaged or do not open (one held by a write elsewhere for longer
// than the engine waits is named as not checked).
struct DatenbestandsBefund {
    QStringList zeilen;
    int beschaedigt = 0;
};
DatenbestandsBefund DatenbestandPruefen(const QString& root, const QString& passwort);

// The same check in a process of its own (the helper program beside this
// one): the database library's cryptography takes locks for every page, so
// two checks in one process wait for each other, two processes do not.
// Runs it here when the helper is missing or cannot be started.
DatenbankBefund DatenbankPruefenGetrennt(const QString& pfad, const QString& passwort, const QString& hilfsprogramm);

// The helper beside the running program; empty when it is not there.
QString DatenbankPruefprogramm();

// The helper's own work: reads the password from standard input, checks the
// file and writes one line: "ok", "beschaedigt" or "unlesbar<TAB>reason".
int DatenbankPruefprogrammAusfuehren(const QString& pfad);

} // namespace kivo
