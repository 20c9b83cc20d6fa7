#pragma once
#include <QString>

namespace kivo::storage {

// Condition under which a row of the shared account master data is visible
// to a company: shared with all companies ("filialübergreifend"), or created
// by that company. Takes one bound parameter, the company's MNr.
// alias: table alias or name to qualify the columns with (may be empty).
QString SichtbarkeitsBedingung(const QString& alias = QString());

} // namespace kivo::storage
