#pragma once
#include "common/Datentypen.h"

#include <QString>

namespace kivo {

// The state every screen and algorithm shares for one run of the program.
// Passed by reference; nothing of it lives in globals.
struct ProgrammStatus {
    QString KivoVerzeichnis;      // data root, always with trailing "/"
    QString DatenbankPasswort;    // installation's database password
    QString OPLoeschCode;
    QString ServiceGeheimnis;     // the daily service code for restoring old backups is derived from it         // hashed access code for deleting several open items
    bool Online = false;          // hosted mode
    tEndpunkte Endpunkte;         // the advisory firm's service addresses

    QString Bereich;              // data area (directory below daten/)
    QString MNr;                  // company
    int Kontenplan = 77;          // account plan of the company

    int BenutzerID = 0;
    QString BenutzerName;
    QString Kuerzel;
    int UserStatus = 0;
    bool NurLesen = false;
    bool HinweisImportKundenRechnungen = false;

    tFirma Firma;
    tOptionen Optionen;
    QList<tBuchungsbereich> Buchungsbereiche;
    QList<tKontenbereich> Kontenbereiche;   // ranges of the company's account plan

    int LetzteDruckBereichsart = 0;   // kind of the area printed last: the statistics print takes its template

    int ArbeitsMonat = 0;
    int ArbeitsJahr = 0;

    QString ProgrammVersion;      // four-part version of the program file
    QString ProgrammVerzeichnis;  // folder of the program file (updates go there); may differ from the data root
};

} // namespace kivo
