#pragma once
#include "booking/Buchung.h"

#include <QDate>
#include <QString>

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// What the checks read: program state (options, working month, ranges),
// the open files, the dialog interface, the mask's view and the kind of the
// selected area (-2: the recurring-entries pseudo-area).
struct PruefKontext {
    ProgrammStatus& status;
    storage::TDataModule1& dm;
    Dialoge& dialoge;
    Ansicht ansicht = Ansicht::Erfassungen;
    int bereichsart = 1;
};

bool KontenstellungPruefen(const ProgrammStatus& status, storage::TDataModule1& dm, int bereichsart, int konto, int gkonto);
bool BuchungsseitePruefen(const QString& seite);
int BereichsartLesen(storage::TDataModule1& dm, int bereichID);
bool MonatAbgeschlossen(storage::TDataModule1& dm, int monat, int jahr);
bool BelegnummerVorhanden(const ProgrammStatus& status, storage::TDataModule1& dm, int monat, int jahr, int belegNrNeuBeginnen,
                          const QString& nummer, const QString& maske);
// Rows of other bookings with the same date, accounts, amount and invoice
// number; the list text for the question. True when any.
bool DoppelteErfassungSuchen(storage::TDataModule1& dm, int buchungsID, int konto, int gkonto, const QString& rechnungsnummer,
                             Betrag betrag, const QDate& belegdatum, QString& liste);
// A general-ledger account, or a personal account the company may use.
bool SachOderPersonenkontoVorhanden(storage::TDataModule1& dm, const QString& mnr, int konto);
// Whether the account manages open items; without payment data it does.
bool KontoHatOPOS(storage::TDataModule1& dm, const QString& mnr, int konto);
bool TextschluesselVorhanden(storage::TDataModule1& dm, const QString& mnr, const QString& name);

struct KontoSaldo {
    Betrag Anfangssaldo;
    Betrag Zugaenge;
    Betrag Abgaenge;
    int Anzahl = 0;
    Betrag Endsaldo() const { return Anfangssaldo + Zugaenge - Abgaenge; }
};
// Balance of an account for a period: newest stored balance on or before
// von, plus the bookings after it.
KontoSaldo KontoSaldoErmitteln(storage::TDataModule1& dm, int konto, const QDate& von, const QDate& bis);

// Negative cash balance check; true means stop (the user refused).
bool StoppenWegenKassenMinusPruefung(const PruefKontext& k, const tBuchung& buchung, int bearbeitungsID, int loeschBuchungsID);

// The hard rules of a booking; the first failing one fills the error fields.
bool BuchungPruefenRecord(const PruefKontext& k, tBuchung& buchung);

} // namespace kivo
