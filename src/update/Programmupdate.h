#pragma once
#include "update/Updateplan.h"

#include <QStringList>
#include <functional>

namespace kivo {

struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// What the screen shows of a check: the heading of each step and the transfer.
struct UpdateAblauf {
    std::function<void(const QString& ueberschrift)> schritt;
    std::function<void(qint64 geladen, qint64 gesamt)> fortschritt;
};

struct UpdateErgebnis {
    bool infoGeladen = false;          // the update information arrived with a valid signature
    std::optional<UpdVersion> version; // the version offered
    QStringList geladen;               // packages fetched
    bool installiert = false;
    bool beenden = false;              // the program ends so that the new files take effect
};

// The build number and version text of the running program ("1.2.3.120").
int ProgrammBuild(const QString& programmVersion);
QString ProgrammVersionstext(const QString& programmVersion);

// The update check: fetches the update information with its signature from
// [Kanzlei] UpdateInfoAdresse, records the check, offers the newest version
// the program may move to, fetches the needed packages (each with its
// signature; a missing or wrong one stops before anything is installed),
// unpacks them safely and copies their files into the data root.
// nurPruefen: stop after telling which version is offered.
UpdateErgebnis UpdateStarten(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, bool nurPruefen, const UpdateAblauf& ablauf = {});

// The date of the last check; a first call records today (so the first
// automatic check comes one interval after the first start).
QDate LetzteUpdatePruefung(const ProgrammStatus& status, storage::TDataModule1& dm, const QDate& heute = QDate::currentDate());
// Whether the start of the program runs the check: an update address, not the
// hosted installation, an interval set and passed since the last check.
bool UpdatePruefungFaellig(const ProgrammStatus& status, storage::TDataModule1& dm, const QDate& heute = QDate::currentDate());

} // namespace kivo
