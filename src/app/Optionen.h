#pragma once
#include <QDate>
#include <QString>

namespace kivo {
struct ProgrammStatus;
namespace storage { class TDataModule1; class Datenbank; }

// Reads the installation settings file optionen.ini of the data root into
// the options. A missing file switches Online off; the other keys keep
// their values. Unreadable values fall back to off / no period.
void SystemEinstellungenLesen(ProgrammStatus& status);

// Loads all company options (company file, archive, optionen.ini).
// app256Farben: the screen shows 256 colours or fewer (the screen knows).
void OptionenLaden(ProgrammStatus& status, storage::TDataModule1& dm, bool app256Farben = false);
// Writes Optionen and OptionenKommunikation (a new row when empty, else the row there is).
void OptionenSpeichern(ProgrammStatus& status, storage::TDataModule1& dm);
void KommunikationsOptionenSpeichern(ProgrammStatus& status, storage::TDataModule1& dm);

// Size of a file as the administration page shows it: "1.234,50 kb"; 0 when missing.
QString DateiGroesseText(const QString& datei);
QString GroesseAlsKb(qint64 bytes);

// "Programmupdate:" combo: position <-> days between update checks.
int UpdateIntervallPosition(int tage);
int UpdateIntervallAusPosition(int position);

// The day updates were last looked for; invalid when never.
} // namespace kivo
