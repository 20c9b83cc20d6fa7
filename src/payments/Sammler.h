#pragma once
#include "booking/ErfassungenSpeicher.h"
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

// Whether a user sees a collector: every invoice booking it paid must be
// visible under the booking list's rule; one without such bookings only to a
// user who sees every account range.
bool SammlerSichtbar(storage::TDataModule1& dm, int sammlerID, const ListenSicht& sicht);

// The collector's payment files that still exist below the company folder.
QStringList SammlerDateien(const QString& betriebVerzeichnis, const SammlerKopf& kopf);

} // namespace kivo
