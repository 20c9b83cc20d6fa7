#pragma once
#include "reports/Bericht.h"

namespace kivo {

// The report templates: columns, widths (as proportions), alignment and
// orientation. Builders fill rows; the renderer draws every template alike.
enum class VorlagenArt {
    Geldkonten,
    WE_RA_Kosten,
    Kontoblatt,
    OPListe,
    OffenePostenEinzeln,
    Bankensammler,
    Firmendaten,
    KundenLieferanten,
    Textschluessel,
    Sachkonten,
    DatevUnzugeordnet,
    SEPAInfo,
};

Berichtsvorlage Vorlage(VorlagenArt art);

} // namespace kivo
