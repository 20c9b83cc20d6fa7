#pragma once
#include "payments/OPAuswertung.h"

#include <QString>

namespace kivo {

class Dialoge;

// One row of the settlement window's item list: the item with the discount
// rate, discount and payment amount the row shows (SkontoSatzZiehen,
// SkontoBetragZiehen, Zahlbetrag) and whether the user changed them.
struct OPAusgleichZeile {
    OPPosten posten;
    bool bearbeitet = false;
};

enum class OPAusgleichFeld { SkontoSatz, Skonto, Zahlbetrag };

// A typed cell, checked and applied by the edit rules of the payment run:
// a rate within 0..100, a discount between 0 and the balance, a payment that
// with its discount stays within the balance (a customer's positive entry is
// negated). Returns the German error, the row unchanged then; empty when applied.
QString OPAusgleichZelleSetzen(OPAusgleichZeile& z, OPAusgleichFeld feld, const QString& text);

// "Restbetrag ist Skonto" for the selected, checked row with the remaining
// amount to distribute: whether it is offered, and taking the remainder into
// the row's discount (asks when the rate reaches 5 %; false when declined).
bool OPAusgleichRestbetragMoeglich(const OPAusgleichZeile& z, bool markiert, Betrag rest);
bool OPAusgleichRestbetragIstSkonto(OPAusgleichZeile& z, Betrag rest, Dialoge& dialoge);

} // namespace kivo
