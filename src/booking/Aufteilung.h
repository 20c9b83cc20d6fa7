#pragma once
#include "common/Betrag.h"
#include "common/Datentypen.h"

#include <QList>
#include <QString>

namespace kivo {
struct ProgrammStatus;
struct tTextschluessel;
namespace storage { class TDataModule1; }

// One row of the split list as the mask shows it: account, amount as text,
// tax key, text. Row 0 takes the remainder.
struct AufteilungsZeile {
    int Konto = 0;
    QString Betrag;
    QString Steuer;
    QString Text;
};

// A split started from the booking line.
struct AufteilungsStart {
    bool gestartet = false;          // false: the amount is unreadable or 0 (cursor to the amount)
    int nichtAufteilungskonto = 0;   // the account column when the split began
    bool kontoErsetzt = false;       // true: the account column (invoice areas), false: the counter account
    int verrechnungskonto = 0;       // what the replaced column now holds
    QList<AufteilungsZeile> zeilen;
};

// Starts a split (the completion of a loaded split is AufteilungskontenErgaenzen): row 0 takes the replaced account with the full amount and
// the line's tax key, the replaced column gets the clearing account, and the
// area's and the key's split accounts are offered. The line's tax key becomes "0".
AufteilungsStart AufteilungskontenLaden(storage::TDataModule1& dm, const ProgrammStatus& status, const tBuchungsbereich& bereich, int konto,
                                   int gkonto, const QString& betrag, const QString& steuer, const tTextschluessel* ts);

// Appends the area's split accounts (unless the key hides them) and the key's
// ones that the list does not hold yet; the list keeps at least two rows.
// gkonto is the booking line's counter account, named in invoice areas' texts.
void AufteilungskontenErgaenzen(storage::TDataModule1& dm, const tBuchungsbereich& bereich, int gkonto, const tTextschluessel* ts,
                                QList<AufteilungsZeile>& zeilen);

// Row 0 := the line's amount less the amounts of rows 1 to the last; unreadable
// amounts count 0. Returns the remainder (negative when the rows exceed the amount).
kivo::Betrag AufteilungDurchRechnen(const QString& betrag, QList<AufteilungsZeile>& zeilen);

// Gives every active booking area (or the one given) without split accounts
// the default ones of its chart and kind.
void AufteilungskontenBestuecken(storage::TDataModule1& dm, const ProgrammStatus& status, int bereichID = -1);

} // namespace kivo
