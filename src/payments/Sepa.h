#pragma once
#include <QString>

namespace kivo {

// Texts and identifiers of SEPA payment files.
//
// SEPATextBereinigen: umlauts transliterated (Ä->Ae ... ß->ss), other Latin
// letters with diacritics by their base letter (é->e, ł->l), every
// character outside the SEPA set (space ' ( ) + , - . / 0-9 : ? A-Z a-z)
// removed, then cut to maxLaenge (0: no limit).
QString SEPATextBereinigen(const QString& text, int maxLaenge);
// Mandate references: the identifier set (no space, no apostrophe), at most 35.
bool MandatsreferenzPruefen(const QString& text);
QString MandatsreferenzBilden(const QString& text);

// ISO 7064 MOD 97-10 over digits and capital letters; throws std::invalid_argument
// "Modulo97PruefZiffer(<s>): invalid data" for any other character.
int Modulo97PruefZiffer(const QString& s);
// IBAN from country, bank code and account number (account padded to 10 digits);
// empty when the country code does not have two characters.
QString IBANBerechnen(const QString& laenderkennzeichen, const QString& bankleitzahl, const QString& kontonummer);
// Whether an IBAN (blanks allowed) is well-formed: known country and length,
// national structure where known, check digits 02-98 and MOD 97 = 1.
bool IBANGueltig(const QString& iban);
// Blanks removed, capitals.
QString IBANNormalisieren(const QString& iban);
// Whether the IBAN's country takes part in the SEPA scheme.
bool IBANImSepaRaum(const QString& iban);
// BIC: 8 or 11 letters and digits, bank code of letters, a known country;
// case and blanks do not matter (normalised: capitals, no blanks).
QString BICNormalisieren(const QString& bic);
bool BICGueltig(const QString& bic);
// Creditor identifier: country, two check digits (ISO 7064 MOD 97-10 over the
// national part and the country), three characters of business code, the
// national part (German: 11 digits); blanks do not matter.
bool GlaeubigerIDGueltig(const QString& id);

} // namespace kivo
