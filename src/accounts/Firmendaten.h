#pragma once
#include "common/Datentypen.h"

namespace kivo {
struct ProgrammStatus;
namespace storage { class Datenbank; class TDataModule1; }

// Reads the company's Firmendaten row (empty record when there is none);
// the account plan 0 or NULL reads as 77.
tFirma FirmendatenLesen(storage::Datenbank& daten);

// Loads the company data of the open company file into the program state
// and sets the current account plan from it.
void FirmendatenLaden(ProgrammStatus& status, storage::TDataModule1& dm);

// A branch office of the advisory firm (reference file).
struct tNiederlassung {
    int ID = 0;
    QString Bezeichnung;
    QString Kennzeichen;
    QString Strasse;
    QString PLZ;
    QString Ort;
    QString Telefonnummer;
    bool gefunden = false;
};
tNiederlassung NiederlassungLesen(storage::Datenbank& stamm, int id);

} // namespace kivo
