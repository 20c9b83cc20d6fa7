#pragma once
#include "booking/ErfassungenSpeicher.h"
#include "common/Datentypen.h"
#include "reports/Bericht.h"

#include <optional>

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// The common variables: user, company number, name and owner, print time.
Berichtskopf BerichtskopfFuer(const ProgrammStatus& status, const QString& berichtsname, const QStringList& zusatzzeilen = {});

// The account sheet of an account number or of the account of a text key
// (entry as typed); nothing after a message when neither leads to an account.
std::optional<Bericht> KontoblattErstellen(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const ListenSicht& sicht,
                                           const QString& eingabe, const QDate& von, const QDate& bis);

// One booking area of a period: money areas with the running balance from
// the account's opening balance at von (always by date), invoice areas in
// the chosen order (0..3) with the tax-class subtotals.
Bericht BereichsdruckErstellen(const ProgrammStatus& status, storage::TDataModule1& dm, const ListenSicht& sicht, const tBuchungsbereich& bereich,
                               const QDate& von, const QDate& bis, int sortierung);

// The account statistics of a group of account ranges; bereichsart selects
// the template as the last printed area did (0: money accounts).
std::optional<Bericht> StatistikErstellen(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const ListenSicht& sicht,
                                          int gruppeID, const QDate& von, const QDate& bis, int sortierung, int bereichsart = 0);

// The result of the booking search printed with the invoice template:
// "Erfassungssuche", or "Suche gelöschte Erfassungen" for deleted bookings.
Bericht SuchergebnisBericht(const ProgrammStatus& status, const QList<ErfassungsZeile>& treffer, bool geloeschte);

// The bookings the statistics list: rows, count, sums and the sums per month.
struct Statistik {
    QList<ErfassungsZeile> zeilen;
    Betrag einnahmen, ausgaben;
    QList<QPair<QDate, QPair<Betrag, Betrag>>> monate;   // first of month, receipts and payments
};
Statistik StatistikErmitteln(storage::TDataModule1& dm, const ListenSicht& sicht, const QList<QPair<int, int>>& bereiche, const QDate& von,
                             const QDate& bis, int sortierung);
// The statistics print of account ranges (a group's, or one account's).
Bericht StatistikBericht(const ProgrammStatus& status, storage::TDataModule1& dm, const ListenSicht& sicht, const QList<QPair<int, int>>& bereiche,
                         const QDate& von, const QDate& bis, int sortierung, int bereichsart);

// The month list of the printouts: every month from the first entry month
// to today's, as "MM/JJJJ".
QStringList BerichtsMonate(const QDate& erfassungsbeginn, const QDate& heute);

} // namespace kivo
