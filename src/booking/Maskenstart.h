#pragma once
#include "booking/Buchung.h"
#include "booking/Maskenspalten.h"

#include <QDate>
#include <QStringList>

namespace kivo {

struct ProgrammStatus;
struct tBuchungsbereich;
namespace storage { class TDataModule1; }

// What the cleared mask shows: the ten cells, which of them take input, and
// which parts of the mask are offered.
struct MaskenStart {
    QStringList zellen = QStringList(Spalte::Anzahl, QString());
    QList<bool> editierbar = QList<bool>(Spalte::Anzahl, true);
    bool zeileAktiv = true;
    bool zvReiter = true;             // tab "ZV-Daten"
    bool wiederholungsReiter = false; // tab "Wiederholungen"
    bool rechnungsnummerEditierbar = true;
};

// The values of a cleared mask for the area (null: none selected) in the
// working month. With datumSetzen the date is the area's newest receipt
// date of the month (the 1st without bookings), never after heute.
MaskenStart BuchungsmaskeLeerenWerte(const ProgrammStatus& status, storage::TDataModule1& dm, const tBuchungsbereich* bereich,
                                     Ansicht ansicht, bool datumSetzen, const QDate& heute);

// The first month the mask offers: the month of the recording start, January
// of this year when the company has none.
QDate ErsterWaehlbarerMonat(const QDate& erfassungsBeginn, const QDate& heute);
// Whether the mask offers the month: from the first one above to the current month.
bool MonatWaehlbar(const QDate& erfassungsBeginn, int monat, int jahr, const QDate& heute);

// The fixed tax key of a general-ledger account, "0" without one.
QString FesterSteuerschluessel(storage::TDataModule1& dm, int konto);

// The next receipt number of an area for the working month (the "+" in "Nr.").
QString NaechsteBelegnummerBereich(const ProgrammStatus& status, storage::TDataModule1& dm, const tBuchungsbereich& bereich);

} // namespace kivo
