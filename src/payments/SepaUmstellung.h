#pragma once
#include "payments/SepaSpeicher.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <functional>

namespace kivo {

struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// How a customer's empty mandate reference is filled.
enum class MandatsreferenzWahl { Kundennummer = 0, Kundenname = 1 };

// Only administrators convert; false after the message for everybody else.
bool SepaUmstellungErlaubt(const ProgrammStatus& status, Dialoge& dialoge);

// Whether an unchecked connection still has a bank code and account number
// but no valid IBAN.
bool SepaUmstellungNoetig(storage::TDataModule1& dm);
// The conversion is offered until it has been made, and afterwards only while
// a connection still needs it; false after the message.
bool SepaUmstellungAnbieten(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge);

// The conversion: IBAN and BIC of every unchecked connection from its bank
// code and account number; a connection whose bank code has no BIC keeps a
// valid IBAN of its own (else it is left without one) and is listed in the
// protocol either way; payment data for every customer in every company, empty
// mandate references and signature dates filled. Each step runs in one
// transaction, so an interrupted conversion is simply run again.
// fortschritt(done, total) after every step.
void SepaUmstellen(storage::TDataModule1& dm, MandatsreferenzWahl wahl, const QStringList& betriebe, const QDate& heute,
                   const std::function<void(int, int)>& fortschritt = {});

// Closing the protocol: the conversion counts as made (SEPAInfo and the settings in memory).
void SepaUmstellungAbschliessen(ProgrammStatus& status, storage::TDataModule1& dm, MandatsreferenzWahl wahl,
                                const QDateTime& jetzt = QDateTime::currentDateTime());

// The two lists of the protocol window.
struct SepaProtokoll {
    QList<SepaProtokollZeile> fehlerhaft;
    QList<SepaProtokollZeile> umgestellt;
};
SepaProtokoll SepaProtokollLesen(storage::TDataModule1& dm);
// "SEPA Umstellung (Protokoll)": false after the message while the conversion has not been made.
bool SepaProtokollAnzeigbar(storage::TDataModule1& dm, Dialoge& dialoge);

} // namespace kivo
