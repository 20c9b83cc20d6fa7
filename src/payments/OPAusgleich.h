#pragma once
#include "booking/Buchung.h"
#include "payments/OPAuswertung.h"

#include <QList>
#include <QString>

namespace kivo {

struct ProgrammStatus;
namespace storage { class TDataModule1; }

// An item checked in the settlement window with what the user lets stand.
struct OPAusgleichWahl {
    OPPosten posten;
    Betrag Zahlbetrag;     // signed like the item's balance
    Betrag SkontoBetrag;   // the discount taken, signed like the balance
    double SkontoSatz = 0.0;
};

// What "Ausgleichen" finds: the remainder must be 0, except that a customer
// who paid more names the invoice number of the surplus.
enum class OPAusgleichPruefung { Ok, RechnungsnummerNoetig, RestNichtNull };
Betrag OPRestzahlbetrag(Betrag betrag, const QList<OPAusgleichWahl>& wahl);
OPAusgleichPruefung OPAusgleichPruefen(int konto, Betrag betrag, Betrag rest);

// Rebuilds the booking as a split over the clearing account and fills its
// pending movements: discount movements and discount lines per item, a
// payment movement and line per item, the surplus of a customer. Without
// any item the booking stays as it is with one payment movement.
void OPAusgleichAufbauen(const ProgrammStatus& status, storage::TDataModule1& dm, tBuchung& buchung, int konto, Betrag betrag,
                         const QList<OPAusgleichWahl>& wahl, const QString& rechnungsnummerUeberzahlung);

} // namespace kivo
