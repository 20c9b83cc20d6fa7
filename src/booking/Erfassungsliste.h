#pragma once
#include <functional>
#include "booking/Buchung.h"
#include "booking/ErfassungenSpeicher.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kivo {
struct ProgrammStatus;
struct tKontenbereich;
namespace storage { class TDataModule1; }

// All rows of one booking in a table, the main row first.
QList<ErfassungsZeile> ErfassungszeilenLesen(storage::TDataModule1& dm, const QString& tabelle, int buchungsID);

// Sort orders of the list: 0 creation, 1 creation descending (the entry
// views), 2 date then creation, 3 date descending then creation,
// kUnsortiert the engine's order (for a list that sorts itself).
QList<ErfassungsZeile> ErfassungenEintragenBereich(storage::TDataModule1& dm, Ansicht ansicht, int bereichID, int sortierung, int jahr,
                                                   int monat, const ListenSicht& sicht);
// One booking's rows as the area's month list shows them; none when it is not in it.
QList<ErfassungsZeile> ErfassungenEinerBuchung(storage::TDataModule1& dm, Ansicht ansicht, int bereichID, int jahr, int monat,
                                               const ListenSicht& sicht, int buchungsID);
// The same row by row, for output that must not hold the whole month.
void ErfassungenBereichDurchgehen(storage::TDataModule1& dm, Ansicht ansicht, int bereichID, int sortierung, int jahr, int monat,
                                  const ListenSicht& sicht, const std::function<void(const ErfassungsZeile&)>& besuchen);

// Bookings to clarify across all areas in a date range.
QList<ErfassungsZeile> ErfassungenZumKlaeren(storage::TDataModule1& dm, const QDate& von, const QDate& bis, const ListenSicht& sicht);

// The receipt-number cell of an import-pool line while numbers are drawn
// automatically: an imported number as it is, else the expanded mask with what
// posting will do ("< auto >", "< +1 >", "< schleppend >", or nothing where
// the line's mark says no number) by the area's numbering kind.
QString ImportBelegnummerAnzeige(const ErfassungsZeile& z, int belegNrVergabe, const QString& maskeAufgeloest);

// Lines of an area waiting in the import pool.
int ImportPoolAnzahl(storage::TDataModule1& dm, int bereichID);

// The due recurring entries of a month (pool) or all templates, across areas, by date.
QList<ErfassungsZeile> ErfassungenEintragenWiederkehrend(storage::TDataModule1& dm, Ansicht ansicht, int jahr, int monat, const ListenSicht& sicht);

// The search over booked or deleted bookings; empty fields do not filter.
// Only what the user may see (the same rule as the lists).
QList<ErfassungsZeile> ErfassungenEintragenSuche(storage::TDataModule1& dm, const ErfassungsSuche& suche, const ListenSicht& sicht);

} // namespace kivo
