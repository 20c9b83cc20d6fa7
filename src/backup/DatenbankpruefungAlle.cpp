/*
 * Runs the database engine's quick check on one open connection and over a whole data tree.
 * SchnellpruefungBefund turns the check's row or error into text, and DatenbankBelegt tells a busy
 * or locked file apart from damage. DatenbestandPruefen opens each matching file read-only, calls
 * the quick check and writes one line per file. It counts damaged or unopenable files, but not
 * held ones.
 */
#include "backup/Datenbankpruefung.h"
#include "backup/Sicherungsarchiv.h"
#include "storage/Datenbank.h"
#include "storage/DbFehler.h"

#include <QDir>
#include <QDirIterator>

#include <algorithm>

namespace kivo {

QString SchnellpruefungBefund(storage::Datenbank& db)
{
    try {
        // quick_check(1) stops after the first problem it finds, so the result is either "ok" or a
        // single line describing that problem.
        const QString ergebnis = db.einzelwert(QStringLiteral("PRAGMA quick_check(1)")).toString();
        return ergebnis == QStringLiteral("ok") ? QString() : ergebnis;
    } catch (const storage::DbFehler& f) {
        // A page that fails its authentication stops the check with an error instead of a row.
        if (DatenbankBelegt(f))
            throw;
        return f.details().isEmpty() ? f.meldung() : f.meldung() + QStringLiteral(" (") + f.details() + QLatin1Char(')');
    }
}

bool DatenbankBelegt(const storage::DbFehler& f)
{
    // Only the low byte is compared, so an extended code whose low byte is 5 or 6 counts as busy
    // or locked too.
    const int code = f.code() & 0xff;
    return code == 5 /* busy */ || code == 6 /* locked */;
}

DatenbestandsBefund DatenbestandPruefen(const QString& root, const QString& passwort)
{
    QStringList pfade;
    // Hidden files count as well, and the .mdb pattern is matched in every subdirectory below
    // root.
    QDirIterator it(root, {QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        if (!IstEigeneArbeitsdatei(pfad))
            pfade << pfad;
    }
    // Sorting gives the report lines a stable order by path.
    std::sort(pfade.begin(), pfade.end());
    DatenbestandsBefund ergebnis;
    const QDir basis(root);
    for (const QString& pfad : pfade) {
        const QString name = basis.relativeFilePath(pfad);
        QString befund;
        try {
            auto db = storage::Datenbank::oeffnen(pfad, passwort, storage::Datenbank::Modus::NurOeffnen, false);
            befund = SchnellpruefungBefund(*db);
        } catch (const storage::DbFehler& f) {
            // Held by a long write elsewhere: not checked, but not damaged either.
            if (DatenbankBelegt(f)) {
                ergebnis.zeilen << QStringLiteral("Datenbank %1: nicht geprüft (%2)").arg(name, f.meldung());
                continue;
            }
            // Any other error, such as a wrong password or an unreadable file, counts as damaged,
            // with the error's message as the finding.
            befund = f.meldung();
        }
        if (befund.isEmpty()) {
            ergebnis.zeilen << QStringLiteral("Datenbank %1: in Ordnung").arg(name);
        } else {
            ergebnis.zeilen << QStringLiteral("Datenbank %1: Fehler: beschädigt oder nicht lesbar (%2)").arg(name, befund);
            ++ergebnis.beschaedigt;
        }
    }
    return ergebnis;
}

} // namespace kivo
