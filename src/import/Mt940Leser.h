#pragma once
#include "common/Betrag.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QStringList>
#include <QVarLengthArray>
#include <QString>

namespace kivo {

// One transaction of an MT940 statement as the import takes it.
struct Mt940Umsatz {
    QString bankleitzahl;        // of the statement's account (field 25)
    QString kontonummer;
    QString auszugsnummer;       // field 28C: statement and sheet
    QString blattnummer;
    QDate valuta;                // invalid when the date cannot be read (30 February, say)
    QDate buchungstag;
    QString kennzeichen;         // C, D, RC, RD (a funds code letter is not part of it)
    Betrag betrag;               // as written, never negative
    QString geschaeftsvorfall;   // the three digits before the first subfield of field 86
    QString details;             // field 86 as read, continuation lines joined
    Betrag saldo;                // running balance after this transaction
    bool nurDetails = false;     // made by details without a statement line before them; no transaction

    // A subfield of field 86 by its code (0 "posting text", 20..29 purpose,
    // 30 bank code, 31 account, 32 name, ...); the last of a code wins, and
    // unstructured details count as subfield 0. Empty when absent.
    QString feld(int code) const;
    // Appends a subfield (for statements read from other formats than MT940).
    void feldSetzen(int code, const QString& wert);

    // Credit, or reversal of a debit: a receipt. Debit, or reversal of a credit: a payment.
    bool einnahme() const { return kennzeichen == QLatin1String("C") || kennzeichen == QLatin1String("RD"); }
    bool ausgabe() const { return kennzeichen == QLatin1String("D") || kennzeichen == QLatin1String("RC"); }
    // Purpose lines 20 to 29 that are not empty, in code order.
    QStringList verwendung() const;

    // Where each subfield's value lies in details (kept as positions: a
    // statement of 100,000 transactions would otherwise allocate a map each).
    struct Spanne {
        quint8 code;
        quint16 anfang;
        quint16 laenge;
    };
    QVarLengthArray<Spanne, 12> spannen;
};

struct Mt940Datei {
    QList<Mt940Umsatz> umsaetze;
    int unlesbar = 0;            // :61: lines without a readable amount
    // Per statement with opening and closing balance: the closing balance the
    // bank states and the running balance the transactions give; they differ
    // when the file is incomplete or misread.
    struct Schlusssaldo {
        QString auszug;
        Betrag angegeben, errechnet;
    };
    QList<Schlusssaldo> schlusssalden;
};

// One line per statement whose balances do not add up ("Saldo der Datei
// stimmt nicht: ..."); such a file is imported, but never silently.
QStringList SaldoHinweise(const Mt940Datei& datei);

// The text of a statement file: UTF-8 when it is valid UTF-8, otherwise
// Windows-1252 (which holds ISO-8859-1's letters), so umlauts survive.
QString Mt940Text(const QByteArray& roh);

// Bank code and account number of field 25: "BLZ/Konto" (a currency suffix
// dropped), a German IBAN (alone, with a currency or after a BIC and "/"),
// else split at the first character that is not a digit.
std::pair<QString, QString> Mt940Konto(const QString& feld25);

// Reads every statement of the file (several statements and sheets, "-"
// between messages, continuation lines of 61 and 86, entry dates across the
// year end). Never throws; what cannot be read is counted or left invalid.
Mt940Datei Mt940Lesen(const QByteArray& roh);

} // namespace kivo
