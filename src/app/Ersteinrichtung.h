#pragma once
#include <QDate>
#include <QString>

namespace kivo {

// What the first-run set-up asks for.
struct ErsteinrichtungsDaten {
    QString bereich;            // data area, becomes a directory name
    QString mnr;                // company number, becomes a directory name
    QString firmenname;
    QString inhaber;
    QDate erfassungsBeginn;     // first recording month (first day)
    int wirtschaftsbeginn = 1;  // first month of the fiscal year
    QString benutzerName;
    QString kuerzel;
    QString passwort;
    QString passwortWiederholung;
};

// Whether the data root has no data area yet (the first run).
bool ErsteinrichtungNoetig(const QString& root);

// The entry a failed check is about, for the cursor.
enum class ErsteinrichtungsFeld { Keines, Bereich, MNr, Firmenname, ErfassungsBeginn, Wirtschaftsbeginn, BenutzerName, Kuerzel,
                                  PasswortWiederholung };

// Checks the entries; empty when they are fine, else the German message and
// (when asked) the entry it is about.
QString ErsteinrichtungPruefen(const QString& root, const ErsteinrichtungsDaten& d, ErsteinrichtungsFeld* feld = nullptr);

// Creates the area, its users file with the main user (status 0), the
// company file with its Firmendaten row, and the archive of plan 77.
// Throws storage::DbFehler when a file cannot be written; a half-made area
// is removed again.
void ErsteinrichtungAusfuehren(const QString& root, const QString& passwort, const ErsteinrichtungsDaten& d,
                               const QString& version);

} // namespace kivo
