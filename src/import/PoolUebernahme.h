#pragma once
#include "import/ImportSpeicher.h"
#include "import/ImportKontext.h"
#include "import/StagingSpeicher.h"

#include <QFileInfo>

namespace kivo {
namespace storage { class Datenbank; }

// Moves the run's staging rows of the chosen groups (area and month) into
// the import pool and records the file for the open month, all in one write
// transaction. Inside it the file must not have been imported for the month
// meanwhile (unless erneut, the user's yes to importing it again), and every
// row the groups counted at the analysis must still be there; otherwise
// nothing is written.
PoolErgebnis StagingInPool(storage::Datenbank& daten, const ImportKontext& k, StagingSpeicher::Tabelle tabelle, const QList<StagingGruppe>& gruppen,
                           const QFileInfo& quelle, bool erneut = false);

} // namespace kivo
