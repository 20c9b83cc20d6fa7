#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

namespace kivo {
struct ProgrammStatus;
}

namespace kivo::storage {

class TDataModule1;
class Datenbank;

// One-time data corrections, recorded in UpdateTransaktionen of the area's
// users file so that each runs once per data area and account plan (each
// plan has its own archive).
// Transaction 1: customer accounts 30000 to 69998 become company-only.
// Runs the correction and its record in one step; returns true when it ran now.
bool UpdateTransaktionenArchivStarten(TDataModule1& dm, const ProgrammStatus& status,
                                      const QDateTime& programmDatum);

// Transaction 2: the account update from the central catalogue, once per catalogue date and plan.
qint64 KontenupdatesSeit(Datenbank& bereich, int kontenplan, const QDate& katalogDatum);
void KontenupdateMerken(Datenbank& bereich, const ProgrammStatus& status, const QDate& katalogDatum);

} // namespace kivo::storage
