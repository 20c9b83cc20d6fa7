#pragma once
#include "booking/ZahlungslaufSpeicher.h"
#include <QList>
#include <QString>

namespace kivo {

namespace storage { class TDataModule1; }

// The collectors, newest first; with nurUnverbucht only those waiting for their booking.
QList<SammlerZeile> SammlerLesen(storage::TDataModule1& dm, bool nurUnverbucht);
// Takes a collector out of the booking choice.
void SammlerEntfernen(storage::TDataModule1& dm, int id);
// Why a collector cannot be booked against the given amount; empty when it can.
QString SammlerWahlPruefen(const SammlerZeile* sammler, bool mitBetrag, Betrag betrag);

} // namespace kivo
