#pragma once
#include "storage/Datenbank.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace kivo {

// Copies the rows of a booking from one table into another, column by column
// as far as both have them; zusatz sets further columns of the copy. Copies
// into the recurring templates leave the row number to the engine.
void ZeilenKopieren(storage::Datenbank& db, const QString& quelle, const QString& ziel, int buchungsID,
                    const QList<QPair<QString, QVariant>>& zusatz = {});

} // namespace kivo

namespace kivo {

// Keeps the current rows of a booked entry in its history before a direct
// change (moving, clearing the remark) and counts the change as a
// tax-relevant one by the given user; the caller holds the transaction.
void StandImVerlaufSichern(storage::Datenbank& db, int buchungsID, const QString& kuerzel, const QDateTime& zeitpunkt);

} // namespace kivo
