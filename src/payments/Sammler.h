#pragma once
#include "booking/ErfassungenSpeicher.h"
#include "booking/ZahlungslaufSpeicher.h"
#include "common/Datentypen.h"
#include <QDateTime>
#include <QList>
#include <QString>

namespace kivo {

namespace storage { class TDataModule1; }

// The collectors, newest first; with nurUnverbucht only those waiting for their booking.
QList<SammlerZeile> SammlerLesen(storage::TDataModule1& dm, bool nurUnverbucht);
// Takes a collector out of the booking choice.
void SammlerEntfernen(storage::TDataModule1& dm, int id);
// Why a collector cannot be booked against the given amount; empty when it can.
// The collector's total may differ from the negated amount by one cent.
QString SammlerWahlPruefen(const SammlerZeile* sammler, bool mitBetrag, Betrag betrag);
// Caption of the collector booking window, the amount negated with thousands separators.
QString SammlerVerbuchungTitel(bool mitBetrag, Betrag betrag);

// The bank collector list's header line: "Ausdruck für die Zahlungen vom …"
// for a transfer collector (total above 0), "… Bankeinzüge vom …" otherwise.
QString BankensammlerKopfzeile(Betrag summe, const QDateTime& erstelltAm);
// The paying bank's name: the collector's area name; when it has none, the
// name of the active booking area whose money account's bank connection
// ends with the collector's bank code and account number.
QString BankensammlerBankname(storage::TDataModule1& dm, const QString& mnr, const QList<tBuchungsbereich>& bereiche,
                              const SammlerKopf& kopf);

// Whether a user sees a collector: every invoice booking it paid must be
// visible under the booking list's rule; one without such bookings only to a
// user who sees every account range.
bool SammlerSichtbar(storage::TDataModule1& dm, int sammlerID, const ListenSicht& sicht);

// The collector's payment files that still exist below the company folder.
QStringList SammlerDateien(const QString& betriebVerzeichnis, const SammlerKopf& kopf);

} // namespace kivo
