/*
 * Checks the fields of the bank-connection window and derives the IBAN shown from bank code and
 * account number. BankverbindungPruefen tests the fields in a fixed order and stops at the first
 * failure with one message, returning that field so the caller can focus it. Bank codes are looked
 * up through the bank directory, and the BIC message comes from BICFehler.
 */
#include "payments/Bankverbindung.h"
#include "common/Dialoge.h"
#include "payments/Bankdaten.h"
#include "payments/Sepa.h"

#include <QRegularExpression>

namespace kivo {

QString BICFehler(const QString& bic)
{
    // An empty BIC is accepted; only a non-empty one that fails BICGueltig yields a message.
    if (bic.trimmed().isEmpty() || BICGueltig(bic))
        return QString();
    // The quoted BIC is cut to 40 characters so that long input keeps the message short.
    return QStringLiteral("Die BIC \"%1\" ist ungültig: Sie hat 8 oder 11 Buchstaben und Ziffern, "
                          "darunter an fünfter und sechster Stelle das Länderkennzeichen.").arg(bic.trimmed().left(40));
}

BankFeld BankverbindungPruefen(storage::Datenbank& stamm, const QString& iban, const QString& kontonummer,
                               const QString& bankleitzahl, const QString& bic, Dialoge& dialoge)
{
    // Zero or more digits, so an empty account number or bank code passes the digit checks.
    static const QRegularExpression ziffern(QStringLiteral("^\\d*$"));
    const QString normal = IBANNormalisieren(iban);
    // Only a normalized IBAN starting with "DE" turns on the digit-only rules; the length limits
    // below hold for every country.
    const bool deutsch = normal.startsWith(QStringLiteral("DE"));
    if (normal.isEmpty()) {
        dialoge.fehler(QStringLiteral("Geben Sie bitte eine IBAN ein!"));
        return BankFeld::IBAN;
    }
    if (kontonummer.size() > 10) {
        dialoge.fehler(QStringLiteral("Eine Kontonummer darf maximal 10 Stellen lang sein!"));
        return BankFeld::Kontonummer;
    }
    if (deutsch && !ziffern.match(kontonummer).hasMatch()) {
        dialoge.fehler(QStringLiteral("Geben Sie bitte eine korrekte Kontonummer ein!"));
        return BankFeld::Kontonummer;
    }
    if (bankleitzahl.size() > 8) {
        dialoge.fehler(QStringLiteral("Eine Bankleitzahl darf maximal 8 Stellen lang sein!"));
        return BankFeld::Bankleitzahl;
    }
    if (deutsch && !ziffern.match(bankleitzahl).hasMatch()) {
        dialoge.fehler(QStringLiteral("Geben Sie bitte eine korrekte Bankleitzahl ein!"));
        return BankFeld::Bankleitzahl;
    }
    // An unknown bank code fails only when the user answers anything other than Ja. An empty code
    // skips the lookup entirely.
    if (!bankleitzahl.isEmpty() && BanknameZurBankleitzahl(stamm, bankleitzahl).isEmpty()
        && dialoge.frageJaNein(QStringLiteral("Die von Ihnen eingegebene Bankleitzahl ist nicht im Stamm vorhanden!\r\rTrotzdem übernehmen?"))
               != Antwort::Ja)
        return BankFeld::Bankleitzahl;
    if (const QString fehler = BICFehler(bic); !fehler.isEmpty()) {
        dialoge.fehler(fehler);
        return BankFeld::BIC;
    }
    return BankFeld::Keines;
}

QString IBANNachEingabe(const QString& ibanFeld, bool& automatisch, const QString& bankleitzahl, const QString& kontonummer)
{
    // A typed IBAN survives only while automatisch is false. Once the flag is true, each call
    // replaces the field, even if the user has typed in it since.
    if (!automatisch && !IBANNormalisieren(ibanFeld).isEmpty())
        return ibanFeld;
    // From here on the result is generated, and the flag tells the caller so.
    automatisch = true;
    if (bankleitzahl.isEmpty() || kontonummer.isEmpty())
        return QString();
    // The country is always DE, whatever the field held before.
    return IBANBerechnen(QStringLiteral("DE"), bankleitzahl, kontonummer);
}

} // namespace kivo
