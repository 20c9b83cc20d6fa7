#pragma once
#include "common/Betrag.h"

#include <QString>

namespace kivo {
class Dialoge;
class SpeicherRueckfragen;
struct ProgrammStatus;
struct tBuchungsbereich;
namespace storage { class TDataModule1; }

// How a posting pass ended.
struct Verbuchungsstand {
    int gebucht = 0;               // rows saved as bookings
    int wartet = -1;               // BuchungsID of the row left for the user; -1 when none
    QString grund;                 // "Halte-Markierung", the check's error text, or why the pass stopped
    bool abgebrochen = false;      // the user said No to a question
    int verbleibend = 0;           // rows still in the pool
};

// Posts the pool rows of the area's working month in date order through the
// booking checks and saving: with sofortSpeichern every complete row is
// saved at once, with weiter the pass goes on after each saved row. A row
// with a stop mark, a row that fails its checks, or (without sofortSpeichern)
// the next row waits for the user; a No to a question stops the pass. In a
// bank area the statement's opening balance is compared with the account's
// balance first.
Verbuchungsstand PoolVerbuchen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, SpeicherRueckfragen& rueckfragen,
                               const tBuchungsbereich& bereich, bool sofortSpeichern, bool weiter);

} // namespace kivo
