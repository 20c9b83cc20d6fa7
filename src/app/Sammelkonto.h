#pragma once

namespace kivo {
struct ProgrammStatus;
namespace storage { class TDataModule1; }

constexpr int kSammelkontoKunden = 69999;

// The collective customer account "Sammelkonto Kunden" is created, visible
// to all companies and with open-item management, when the archive has no
// account 69999 of any kind. Returns true when it was created now.
bool SammelkontoKundenSicherstellen(ProgrammStatus& status, storage::TDataModule1& dm);

} // namespace kivo
