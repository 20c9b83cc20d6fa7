#pragma once
#include "common/Datentypen.h"

#include <QString>

namespace kivo::storage {

// The start settings file beside the program: "zhk.KIVO_Online.ini",
// section "System". It names the data root and holds the installation's
// database password, so the data folder alone never carries its own key.
struct StartEinstellungen {
    QString startDatei;          // path of the settings file
    QString kivoVerzeichnis;     // data root with trailing "/"
    QString datenbankPasswort;
    QString opLoeschCode;        // access code (hash) for deleting several open items; empty: not allowed
    QString serviceGeheimnis;    // [System] ServiceGeheimnis: the secret the daily service code is derived from
    tEndpunkte endpunkte;        // section "Kanzlei": the advisory firm's service addresses
};

inline constexpr const char* kProgrammName = "zhk.KIVO_Online";
inline constexpr const char* kSchluesselVerzeichnis = "KIVO-Verzeichnis";
inline constexpr const char* kSchluesselPasswort = "Datenbankkennwort";
inline constexpr const char* kSchluesselOPLoeschCode = "OPLoeschCode";
inline constexpr const char* kStandardPasswort = "velktor2861";

// Start settings file name for a program directory.
QString StartDateiName(const QString& programmVerzeichnis);

// Reads the settings. A missing file or an empty "KIVO-Verzeichnis" makes the
// program directory the data root; a relative value is taken relative to the
// program directory. A missing password key gives the installation default.
StartEinstellungen StartEinstellungenLesen(const QString& programmVerzeichnis);

// The data root alone (reads the same file).
QString KivoVerzeichnisErmitteln(const QString& programmVerzeichnis);

} // namespace kivo::storage
