#pragma once
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }

// The next free number for a new personal account (0 when the block is full):
// suppliers 94000.., cost suppliers 89000.., customers by the initial letters
// of the name (A 20100 ... Z 22800, "SCH" and "ST" before "S"), 29000.. for
// other initials, 10000.. without a name; a full customer block continues at 23000.
int NaechsteKontonummer(storage::Datenbank& archiv, int kontoArt, const QString& bezeichnung);

// Start of the customer block for a name (the allocation table).
int KundenblockStart(const QString& bezeichnung);

} // namespace kivo
