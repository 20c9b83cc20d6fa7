#pragma once
#include <QDate>
#include <QString>

namespace kivo {
struct ProgrammStatus;
struct AbschlussEintrag;
class Dialoge;
namespace storage { class TDataModule1; }

// Name of the database inside the month file.
inline constexpr char kMonatsdatenEintrag[] = "kivo-online-daten.mdb";

// Builds the month file for the advisory firm: a ZIP with one entry, an
// unencrypted copy of the company file holding the bookings, balances and
// daily sums of the fiscal year up to bis and the account master data of
// the area, deflated and encrypted with the installation's database
// password. The copy is made in a working folder of the run's own beside
// datei that only the user may enter (0700, the copy 0600) and that is gone
// afterwards; the finished archive replaces datei only once it is complete.
// Builds of the same file run one after the other (a second one waits for
// the first). False with the reason.
bool MonatsdatenErstellen(const ProgrammStatus& status, storage::TDataModule1& dm, const QString& datei, const QDate& von, const QDate& bis,
                          QString& fehler);

// Removes what killed builds left in a company's Abschluss folder: working
// folders whose run is gone (with their unencrypted copy) and the fixed
// working files of earlier versions. The number of entries removed.
int ArbeitsresteEntfernen(const QString& abschlussVerzeichnis);

// At sign-in: removes the leftovers of killed builds and builds the month
// file of every fiscal year whose newest closed month has none, or only one
// older than that closing (its build did not finish). A build running at
// another workstation is left to finish. Failures are warnings.
void MonatsdateienNachholen(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge);

// The month file of a listed closed month, with the program's message when
// it cannot be built (or when no month is chosen).
bool Datenexportieren(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const AbschlussEintrag* eintrag);

// "Daten kopieren": the (just built) month file to a place of the user's
// choice; an existing file is replaced only after the question. Messages
// through the dialogs; true when the copy stands.
bool MonatsdateiKopieren(Dialoge& dialoge, const QString& monatsdatei, const QString& ziel);

} // namespace kivo
