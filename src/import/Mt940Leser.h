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
    // Purpose lines 20 to 29 and 60 to 63 that are not empty, in code order.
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
    int unlesbar = 0;            // :61: lines without a readable amount or date
    QStringList unlesbareZeilen; // each of them, named by its line
    // Why the file cannot be taken at all (an amount beyond the money type, a
    // foreign currency, a statement cut off before its closing balance), each
    // naming its line; a file with any is refused whole.
    QStringList fehler;
    bool zwischenmeldung = false; // holds an MT942 interim report with transactions: no final statement
    int doppelt = 0;             // statements the file held more than once, taken once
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

// The text of a statement file, line by line: a line that is valid UTF-8 as
// UTF-8, any other in the file's single-byte code page (CP850 when its
// umlauts are those of CP850, else Windows-1252, which holds ISO-8859-1's
// letters), so one stray byte does not spoil the umlauts of the whole file.
QString Mt940Text(const QByteArray& roh);

// Bank code and account number of field 25: "BLZ/Konto" (a currency suffix
// dropped), a German IBAN (alone, with a currency or after a BIC and "/")
// split into both; any other IBAN, and an account number without bank code,
// as account number with an empty bank code; else split at the first
// character that is not a digit.
std::pair<QString, QString> Mt940Konto(const QString& feld25);

// Reads every statement of the file (several statements and sheets, "-"
// between messages, continuation lines of 61 and 86, entry dates across the
// year end, MT942 interim reports). Never throws; what cannot be read is
// counted and named, what makes the file unusable is listed in fehler.
// With kennungen: per transaction the statement it belongs to (account,
// statement and sheet number, date and balances), so that a statement
// imported before from another file can be left out.
Mt940Datei Mt940Lesen(const QByteArray& roh, QStringList* kennungen = nullptr);

} // namespace kivo
