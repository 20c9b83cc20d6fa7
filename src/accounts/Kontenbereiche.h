#pragma once
#include "common/Datentypen.h"
#include "common/Kontenbereichsgrenzen.h"

#include <utility>

namespace kivo {
struct ProgrammStatus;
namespace storage { class Datenbank; }

// Loads the ranges of the company's plan into the program state (after login).
void KontenbereicheLaden(ProgrammStatus& status, storage::Datenbank& stamm);

} // namespace kivo
