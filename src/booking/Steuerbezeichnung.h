#pragma once
#include <QDate>
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }

// Description of a tax key valid at a date: "ohne Steuer" for "0" (also for
// an empty or non-numeric key), empty when the chart has no row for that day.
QString SteuerBezeichnungLesen(storage::Datenbank& stamm, int kontenplan, const QString& steuer, const QDate& datum);

} // namespace kivo
