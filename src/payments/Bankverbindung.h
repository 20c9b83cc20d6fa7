#pragma once
#include <QString>

namespace kivo {
class Dialoge;
namespace storage { class Datenbank; }

// Fields of the bank connection window the checks can point at.
enum class BankFeld { Keines, IBAN, Kontonummer, Bankleitzahl, BIC };

// The checks on "OK": empty when the connection may be taken over, else the
// field to focus. Messages and the question go through dialoge.
BankFeld BankverbindungPruefen(storage::Datenbank& stamm, const QString& iban, const QString& kontonummer,
                               const QString& bankleitzahl, const QString& bic, Dialoge& dialoge);

// The message for a BIC that may not be stored; empty when it is empty or well-formed.
QString BICFehler(const QString& bic);

// The IBAN shown after a change of bank code or account number: kept when the
// user typed one (automatic off and not empty), else computed from both
// fields (empty while one of them is empty). automatisch tells the result's kind.
QString IBANNachEingabe(const QString& ibanFeld, bool& automatisch, const QString& bankleitzahl, const QString& kontonummer);

} // namespace kivo
