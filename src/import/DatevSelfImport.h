#pragma once
#include "import/DatevSelfLeser.h"
#include "import/ImportKontext.h"
#include "import/StagingSpeicher.h"

namespace kivo {

// The staging rows of every booking data file the reader accepted: rows
// from the recording start on and of open months, the area found by the
// account pair, personal accounts turned to the counter side.
QList<StagingZeile> DatevSelfAnalyse(const ImportKontext& k, const DatevSelfLeser& leser);

// The first client number of a booking data file that differs from the
// company's; 0 when all agree.
int DatevSelfFremdeMandantennummer(const DatevSelfLeser& leser, int mandantennummer);
// The password a booking data file carries; empty when none.
QString DatevSelfPasswort(const DatevSelfLeser& leser);

} // namespace kivo
