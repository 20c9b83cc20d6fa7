#pragma once
#include <QDate>
#include <QStringList>

#include <functional>

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// What an export wrote and what it had to replace: a character that
// Windows-1252 cannot hold becomes "?" and is named here.
struct KassenexportErgebnis {
    bool ok = false;
    QStringList dateien;          // written, in step order
    QStringList ersetzt;          // characters replaced, each once
    int zeilen[3] = {0, 0, 0};    // data lines per file
};

// Progress of a step (1..3): rows written of rows in the step.
using ExportFortschritt = std::function<void(int schritt, qint64 position, qint64 anzahl)>;

// The cash journal of area 1 from von to bis with its deleted and earlier
// versions: kasse.csv, kasse_geloescht.csv and kasse_verlauf.csv in the
// target folder (semicolons, CR LF, Windows-1252), each written under a
// temporary name and renamed. Records the export in the log. Messages
// through the dialogs; only main users and administrators may export.
KassenexportErgebnis KassenDatenExportieren(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const QString& ziel,
                                           const QDate& von, const QDate& bis, const ExportFortschritt& fortschritt = {});

} // namespace kivo
