#pragma once
#include "booking/Pruefungen.h"

#include <QDate>
#include <QList>

namespace kivo {

struct Monat {
    int monat = 0;
    int jahr = 0;
    bool operator==(const Monat&) const = default;
};

// The months bookings can be moved to: every month not yet closed from the
// first entry month up to the month of heute.
QList<Monat> OffeneZielMonate(storage::TDataModule1& dm, const QDate& erfassungsBeginn, const QDate& heute);

// The same day in another month; the month's last day where that day does not exist.
QDate DatumImMonat(const QDate& datum, const Monat& ziel);

// Moves the selected bookings (all their rows) into the target month after
// the checks and the question. Booked entries keep their earlier state in
// their history. True when moved.
bool ErfassungenVerschieben(const PruefKontext& k, const QList<int>& buchungsIDs, const Monat& ziel);

} // namespace kivo
