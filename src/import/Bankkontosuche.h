#pragma once
#include "booking/Kontensaetze.h"

#include <QList>
#include <QString>

#include <utility>

namespace kivo {
namespace storage { class Datenbank; }

// The account whose bank row names the other side of a statement line: by
// IBAN, or by bank code and account number (numbers compared with leading
// zeros to 8 and 10 digits; a German IBAN on either side also counts as its
// bank code and account number). 0 when no row fits, or when rows of
// different accounts fit: the line cannot say which is meant.
int KontoZurBankverbindung(const QList<std::pair<int, tBankzeile>>& zeilen, const QString& bankleitzahl, const QString& kontonummer);

// "Kontosuche anhand der Bankverbindung": every main pool row of the area and
// month that has no counter account yet gets the account of the company's
// customer or supplier whose bank row names its other side (LernID -2), and
// with kontonameAlsText that account's name as booking text. Rows assigned
// by a rule, by hand or to a payment collector keep their account. Returns
// the number of rows assigned; call inside the import's write transaction.
int GegenKontoAusBankverbindungHolen(storage::Datenbank& daten, storage::Datenbank& archiv, const QString& mnr, int bereichID, int monat,
                                     int jahr, bool kontonameAlsText);

} // namespace kivo
