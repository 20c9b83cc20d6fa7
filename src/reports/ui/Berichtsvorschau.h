#pragma once
#include "reports/Bericht.h"

class QWidget;

namespace kivo {

// Shows a report in a preview window of its own, for screens whose print
// command has no room for an embedded preview (lists and master data).
void BerichtsvorschauZeigen(const Bericht& bericht, QWidget* eltern);

} // namespace kivo
