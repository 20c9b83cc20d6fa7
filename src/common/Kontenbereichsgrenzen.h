#pragma once
#include <utility>

namespace kivo {
struct ProgrammStatus;

// Range IDs the program uses.
namespace Bereich {
constexpr int Sachkonten = 100;
constexpr int Kasse = 102;
constexpr int Bank = 103;
constexpr int Privatkonten = 104;
constexpr int Personalkonten = 105;
constexpr int Kostenkonten = 107;
constexpr int KostenbereichKonten = 108;
constexpr int Verrechnungskonto = 109;
}

// KontoVon and KontoBis of the first row with that ID; (0, 0) when none.
std::pair<int, int> KontenbereichGrenzen(const ProgrammStatus& status, int id);
// Any row with that ID contains the number.
bool IstImKontenbereich(const ProgrammStatus& status, int konto, int id);
// Cash or bank range.
bool IstGeldkonto(const ProgrammStatus& status, int konto);

} // namespace kivo
