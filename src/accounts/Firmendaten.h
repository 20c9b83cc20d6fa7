#pragma once
#include "common/Datentypen.h"

#include <QList>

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
// Branches offered in the contact frame ("ZNL", "NL", "RB"), ordered by name.
QList<tNiederlassung> NiederlassungenLesen(storage::Datenbank& stamm);

// Whether the start of recording / the fiscal-year start may still change.
bool ErfassungsbeginnAenderbar(storage::Datenbank& daten);   // no bookings yet
bool WirtschaftsbeginnAenderbar(storage::Datenbank& daten);  // no month closed yet

// Saves the company data frame: the texts, the start of recording (when it
// may change; monat 1..12 or 0 = none chosen) and the fiscal-year start.
// Empty on success (and status.Firma updated), else the message.
QString FirmendatenSpeichern(ProgrammStatus& status, storage::TDataModule1& dm, const tFirma& neu, int monat,
                             const QString& jahrText, int wirtschaftsbeginn);
// Saves the advisory-firm contacts and the branch; empty or the message.
// The branch must be one of the list, unless the list is empty.
QString ZHKDatenSpeichern(ProgrammStatus& status, storage::TDataModule1& dm, const tFirma& neu, int niederlassungID);
// Adds a branch of the advisory firm to the installation's list
// (administrators only); the new ID is set. Empty or the message.
QString NiederlassungAnlegen(const ProgrammStatus& status, storage::TDataModule1& dm, tNiederlassung& n);
// The numbers the firm's accounting system knows the company by: adviser
// 1001..9999999, client 1..99999, each empty or 0 for "not set". Empty or the message.
QString DatevNummernSpeichern(ProgrammStatus& status, storage::TDataModule1& dm, const QString& berater, const QString& mandant);

} // namespace kivo
