#pragma once
#include "booking/Erfassungsliste.h"

namespace kivo {
struct ProgrammStatus;
namespace storage { class TDataModule1; }

// What the signed-in user may see in the booking lists: a user of status 2
// without "Privatkonten anzeigen" or "Personalkonten anzeigen" does not see
// other users' bookings on private (104) or staff (105) accounts.
ListenSicht ListenSichtErmitteln(const ProgrammStatus& status, storage::TDataModule1& dm);

} // namespace kivo
