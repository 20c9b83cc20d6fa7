#pragma once
#include "reports/Bericht.h"

#include <optional>

namespace kivo {
struct ProgrammStatus;
namespace storage { class TDataModule1; }

// Customer or supplier list: one group per account with the address block
// (anzeigeArt 1), the payment block (2) or both (any other value).
Bericht PersonenkontenBericht(const ProgrammStatus& status, storage::TDataModule1& dm, int kontoArt, int anzeigeArt);
// General-ledger accounts; a tax key of 0 is printed invisibly.
Bericht SachkontenBericht(const ProgrammStatus& status, storage::TDataModule1& dm);
// Text keys grouped by their upper-cased first letter.
Bericht TextschluesselBericht(const ProgrammStatus& status, storage::TDataModule1& dm);
// The company data as label and value pairs.
Bericht FirmendatenBericht(const ProgrammStatus& status, storage::TDataModule1& dm);
// Open items of customers (kunden) or suppliers: name and account, invoice,
// dates, amounts, already paid and open; deleted items struck through and
// left out of the sum.
Bericht OPListeBericht(const ProgrammStatus& status, storage::TDataModule1& dm, bool kunden, const QDate& heute = QDate::currentDate());

// The proposal list of a payment run from the user's print buffer (ZVVorschlagslisten).
Bericht ZVVorschlagslisteBericht(const ProgrammStatus& status, storage::TDataModule1& dm, const QString& titel, const QString& bank,
                                 const QString& zusatz);

// The connections the SEPA conversion could not convert.
Bericht SepaInfoBericht(const ProgrammStatus& status, storage::TDataModule1& dm);

// The bank collector list of a payment run; nothing when the collector is gone.
std::optional<Bericht> BankensammlerBericht(const ProgrammStatus& status, storage::TDataModule1& dm, int sammlerID);

} // namespace kivo
