#pragma once
#include "common/Datentypen.h"

#include <QList>
#include <QString>

namespace kivo {
struct ProgrammStatus;
namespace storage { class TDataModule1; }

constexpr int kBereichKlaeren = -1;       // pseudo-area "Erfassungen klären"
constexpr int kBereichWiederkehrend = -2; // pseudo-area "Wiederk. Erfassungen"

QString BereichsartText(int bereichsart);

// The booking areas offered in the navigation for the working month, in
// navigation order, followed by the pseudo-areas. Fills status.Buchungsbereiche.
QList<tBuchungsbereich> BuchungsbereicheLaden(ProgrammStatus& status, storage::TDataModule1& dm);

// Number of bookings marked for clarification in the working month, and
// the caption of the navigation entry from it.
int AnzahlKlaerungen(ProgrammStatus& status, storage::TDataModule1& dm);
QString KlaerenBeschriftung(int anzahl);
// "Wiederk. Erfassungen (3 fällige für 3/2026)"
QString WiederkehrendBeschriftung(int anzahl, int monat, int jahr);

} // namespace kivo
