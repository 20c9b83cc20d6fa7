#pragma once
#include "cli/Befehle.h"
#include "common/Betrag.h"

namespace kivo::cli {

// Readers of option values, shared by every command. Each reads --name when
// it is given; a wrong value prints a German message naming the option and
// returns false, so nothing is stored with a value the user did not mean.
// Without the option the value keeps what it held (the default).

// A whole number from min to max.
bool GanzzahlLesen(const Argumente& a, const char* name, qint64 min, qint64 max, qint64& wert);
bool GanzzahlLesen(const Argumente& a, const char* name, int min, int max, int& wert);
// An account number: digits only, 1 to 99999999.
bool KontonummerLesen(const Argumente& a, const char* name, int& konto);
// An amount as typed in the program ("1.234,50"); ohneKomma says how a
// number without a comma counts.
bool BetragLesen(const Argumente& a, const char* name, OhneKomma ohneKomma, Betrag& wert);

struct Textregeln {
    int maxLaenge = 255;
    bool leerErlaubt = true;
    // ";" separates the fields of the lists and files the text goes into.
    bool semikolonErlaubt = true;
};
// A one-line text: no line breaks or other control characters, at most
// maxLaenge characters.
bool TextLesen(const Argumente& a, const char* name, const Textregeln& regeln, QString& wert);

} // namespace kivo::cli
