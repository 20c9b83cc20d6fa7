#pragma once
#include "payments/ZahllaufPruefung.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace kivo {

struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// What the screen (or the command line) contributes to a run.
struct ZVAblauf {
    // The folder dialog for a bank without payment-file folder; empty cancels the run.
    std::function<QString()> verzeichnisWaehlen;
    // Replaces the backup before the run (tests); without it the backup is written.
    std::function<void(const QString& datei)> sicherung;
    // Hosted installation: the file-sending window with the run's files.
    std::function<void(const QStringList& dateien)> versand;
    // Option "Bankensammler drucken": the new collector's list.
    std::function<void(int sammlerID)> bankensammler;
};

struct ZVErgebnis {
    bool ok = false;
    int sammlerID = 0;
    QString verzeichnis;
    QString sepaDatei, dtausDatei;   // final paths; empty when not written
};

// "Zahlung starten" after the check: the backup, then the run.
ZVErgebnis ZahlungStarten(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const ZVLauf& lauf, const ZVAblauf& ablauf,
                          const QDateTime& jetzt = QDateTime::currentDateTime());

// The run, all or nothing: after the confirmation the files are built under
// temporary names; then, in one transaction, every checked item's balance is
// read again (a changed one stops the run), the collector, its lines, the
// mandate sequences, the payment and discount bookings and the movements are
// written, the files are put in place and the transaction is committed. Any
// failure rolls back and leaves no new file in place (a file moved aside
// gets its name back).
ZVErgebnis ZahlungsdateiErstellen(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const ZVLauf& lauf,
                                  const ZVAblauf& ablauf, const QDateTime& jetzt = QDateTime::currentDateTime());

// The name an existing payment file is kept under before a new one takes its place.
QString ZVAlterDateiname(const QString& ziel, const QString& mnr, const QDateTime& geaendert);

// The payment commands are available with the right and either the option
// to keep open items or open items of suppliers to pay or customers to collect.
bool ZahlungsverkehrVerfuegbar(const ProgrammStatus& status, storage::TDataModule1& dm, bool recht);

} // namespace kivo
