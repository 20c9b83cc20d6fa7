#pragma once
#include "booking/Journalkette.h"

namespace kivo {
struct ProgrammStatus;
namespace storage { class TDataModule1; }

// The journal chain of the fiscal year that begins in jahr: recomputed, and
// every booking of the year's closed months must be in it.
KettenBefund KettenstandPruefen(const ProgrammStatus& status, storage::TDataModule1& dm, int jahr);

} // namespace kivo
