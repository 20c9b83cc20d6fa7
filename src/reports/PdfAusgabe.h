#pragma once
#include "reports/Bericht.h"

namespace kivo {

// Writes the report as a PDF file. The file appears complete or not at all
// (written under a temporary name, then renamed); false with a German
// message when the target cannot be written.
bool BerichtAlsPdf(const Bericht& bericht, const QString& pfad, QString& fehler);

} // namespace kivo
