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
// unencrypted copy of the company file holding the bookings and balances
// of the fiscal year up to bis and the account master data of the area,
// deflated and encrypted with the installation's database password. The
// working files lie beside datei and are gone afterwards; the finished
// archive replaces datei only once it is complete. False with the reason.
bool MonatsdatenErstellen(const ProgrammStatus& status, storage::TDataModule1& dm, const QString& datei, const QDate& von, const QDate& bis,
                          QString& fehler);

// The month file of a listed closed month, with the program's message when
// it cannot be built (or when no month is chosen).
bool Datenexportieren(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const AbschlussEintrag* eintrag);

// "Daten kopieren": the (just built) month file to a place of the user's
// choice; an existing file is replaced only after the question. Messages
// through the dialogs; true when the copy stands.
bool MonatsdateiKopieren(Dialoge& dialoge, const QString& monatsdatei, const QString& ziel);

} // namespace kivo
