#pragma once
#include "cli/Befehle.h"
#include "common/KonsolenDialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"

#include <memory>

namespace kivo::cli {

// A signed-in session of the command-line program: the same login as the
// program's dialog (data area, company, user, password from standard input).
class Sitzung {
public:
    // Signs in from --bereich, --mnr and --benutzer and checks the command's
    // right (Befehlsrechte); prints the reason and returns false when that fails.
    bool anmelden(const Argumente& a);
    // The signed-in user's right for the company (0 = no area); prints the
    // program's message and returns false without it.
    bool rechtPruefen(int recht, int bereichID = 0);

    ProgrammStatus status;
    KonsolenDialoge dialoge;
    std::unique_ptr<storage::TDataModule1> dm;
};

// Signs in and finds the booking area of --erfassungsbereich among the
// areas the user may work in; 0 or the exit code.
int anmeldenMitBereich(const Argumente& a, Sitzung& s, QList<tBuchungsbereich>& bereiche, const tBuchungsbereich*& bereich);
// The same, and the month of --monat MM.JJJJ (its first day).
int anmeldenMitBereichUndMonat(const Argumente& a, Sitzung& s, QList<tBuchungsbereich>& bereiche, const tBuchungsbereich*& bereich, QDate& monat);

} // namespace kivo::cli
