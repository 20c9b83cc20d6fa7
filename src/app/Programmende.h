#pragma once
#include <QDate>
#include <QString>
#include <functional>

namespace kivo {
struct ProgrammStatus;
namespace storage { class TDataModule1; }

// File of the automatic backup at program end: one per weekday, replaced a
// week later: <dir>/AutoSicherung_<area>_<Mo..So>.dasi. The directory is the
// option's, else the data root's "Sicherungen/<area>".
QString AutoSicherungsDatei(const ProgrammStatus& status, const QDate& heute);

// The backup itself is made by the backup module, which registers itself
// here; without it nothing is written. Returns false when it failed.
using AutoSicherungsFunktion = std::function<bool(ProgrammStatus&, storage::TDataModule1&, const QString& datei)>;
void AutoSicherungRegistrieren(AutoSicherungsFunktion funktion);
bool AutoSicherungErstellen(ProgrammStatus& status, storage::TDataModule1& dm, const QString& datei);
bool AutoSicherungVerfuegbar();

} // namespace kivo
