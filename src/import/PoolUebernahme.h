#pragma once
#include "import/ImportKontext.h"
#include "import/StagingSpeicher.h"

#include <QFileInfo>

namespace kivo {
namespace storage { class Datenbank; }

// Moves the user's staging rows of the chosen groups (area and month) into
// the import pool and records the file for the open month, all in one
// transaction; returns the number of pool rows written.
int StagingInPool(storage::Datenbank& daten, const ImportKontext& k, StagingSpeicher::Tabelle tabelle, const QList<StagingGruppe>& gruppen,
                  const QFileInfo& quelle);

} // namespace kivo
