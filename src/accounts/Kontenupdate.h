#pragma once
#include "booking/Kontensaetze.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace kivo {

struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// The account update from the central catalogue of the reference file: missing
// general-ledger accounts, customers and suppliers (with their text key and
// bank rows) added, changed names taken over, missing text keys added; with
// protokoll every change is logged. One transaction for the whole plan.
// fortschritt(step 0..5, text).
bool KontenAktualisieren(const ProgrammStatus& status, storage::TDataModule1& dm, bool protokoll, const QDate& katalogDatum,
                         const std::function<void(int, const QString&)>& fortschritt = {});

// Decides whether the update is due (an empty archive, or a catalogue date not
// yet done for this plan) and runs it; true when it ran. Errors go through dialoge.
bool KontenUpdatePruefen(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge,
                         const std::function<void(int, const QString&)>& fortschritt = {});

// The log of one catalogue date, by account descending; the dates newest first.
QList<QDate> KontenUpdateDaten(storage::TDataModule1& dm);
QList<KontenUpdateZeile> KontenUpdateProtokoll(storage::TDataModule1& dm, const QDate& datum);
// The log page's filter: 0 all, 1 text key failed, 2 changed names, 3 new suppliers (90000-99999),
// 4 new customers (10000-69999), 5 other new accounts.
bool KontenUpdateFilter(const KontenUpdateZeile& z, int filter);
// "Bemerkung" of a log line.
QString KontenUpdateBemerkung(const KontenUpdateZeile& z);

} // namespace kivo
