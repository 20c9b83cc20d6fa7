#pragma once
#include "common/Betrag.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kivo {

// A selected statement line for a collector booking.
struct SammlerZeileAuswahl {
    QDate belegdatum;
    QString seite;
    Betrag betrag;
};

// The signed sum of the lines (receipts add, payments subtract); the
// message that refuses them (none selected, several days), else empty.
QString SammlerSummePruefen(const QList<SammlerZeileAuswahl>& zeilen, Betrag& summe);

} // namespace kivo
