#pragma once
#include "payments/ZahllaufPruefung.h"

#include <QDateTime>
#include <QStringList>

namespace kivo {

struct ProgrammStatus;
namespace storage { class TDataModule1; }

// Records a run inside the caller's transactions: per item its payment
// booking on the clearing account, its payment movement, its transfer line
// with the links to the invoice bookings it pays, and with a discount the
// discount movement and discount lines spread over the invoice's rows; in
// a direct-debit run the collected mandates. hinweise gets "RestSkonto verbuchen"
// when the discount lines had to be corrected to add up.
void ZVLaufBuchen(const ProgrammStatus& status, storage::TDataModule1& dm, const ZVLauf& lauf, int sammlerID, const QDateTime& jetzt,
                  QStringList& hinweise);

// The discount lines of an invoice: each row (split rows, or the main row)
// times the rate; the last line takes what is missing to the discount. A row
// that runs against the item (a credit note under the invoice's number)
// gives a line against it: its amount comes out below 0 here, and the line is
// booked with the other side.
struct ZVSkontoZeile {
    int Konto = 0;          // the row's account
    QString Steuer;
    int Bereichsart = 0;
    kivo::Betrag betrag;
    bool gegenlaeufig = false;
};
bool ZVSkontoVerteilen(QList<ZVSkontoZeile>& zeilen, double satz, kivo::Betrag skonto);

} // namespace kivo
