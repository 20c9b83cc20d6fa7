#pragma once
#include "cli/Befehle.h"

namespace kivo {
struct ProgrammStatus;
namespace storage { class Datenbank; }
}

namespace kivo::cli {

// What a signed-in command needs. Every command that signs in has its row
// here, and the session checks it right after the sign-in, so a command
// cannot forget its right: a command without a row is refused.
struct Befehlsrecht {
    const char* befehl;
    // Right (RID1 of Benutzerrechte) the command needs; kKeinRecht when
    // signing in is enough, kNurAdmin for administrators only. The booking
    // area right is the area of --erfassungsbereich.
    int recht;
    // Whether the right is also needed to only read (else only to change).
    bool rechtZumLesen;
    // Whether this call changes data: then read-only users are refused.
    bool (*aendert)(const Argumente&);
};

constexpr int kKeinRecht = -1;
constexpr int kNurAdmin = -2;

const QList<Befehlsrecht>& Befehlsrechte();

// Empty when the signed-in user may run the command as called, else the
// program's message ("Sie haben hierfür keine Berechtigung!").
QString BefehlsrechtPruefen(const Argumente& a, const ProgrammStatus& status, storage::Datenbank& bereich);

} // namespace kivo::cli
