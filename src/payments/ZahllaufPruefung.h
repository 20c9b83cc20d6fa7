#pragma once
#include "payments/Bankdaten.h"
#include "payments/Dtaus.h"
#include "payments/Zahllauf.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kivo {

struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// One row of the bank list: an active bank area with its connection and today's balance.
struct ZVBank {
    int BereichID = 0;
    int Konto = 0;
    QString Bezeichnung;
    QString ZVVerzeichnis;
    Betrag Saldo;
    bool saldoAnzeigen = false;
    bool standard = false;        // the standard payment bank
    tBankverbindung bank;
};
QList<ZVBank> ZahlbankenEintragen(const ProgrammStatus& status, storage::TDataModule1& dm, bool saldenAnzeigen,
                                  const QDate& heute = QDate::currentDate());
// The row selected at first: the standard payment bank, a single bank, else none (-1).
int ZVBankVorwahl(const QList<ZVBank>& banken);

// One checked item as the run pays it.
struct ZVPosten {
    int Konto = 0;
    QString Rechnungsnummer;
    QString Bankleitzahl, Kontonummer, IBAN, BIC;
    QDate Zahldatum;
    bool Bankeinzug = false;
    Betrag Skonto;
    double SkontoSatz = 0.0;
    Betrag Zahlbetrag;
    Betrag Saldo;                 // the balance the proposal was made on
};

// One payee of the run with the texts of its transfer.
struct ZVEmpfaenger {
    int Konto = 0;
    Betrag Summe;
    QString Bezeichnung;          // the account's name
    QString Name;                 // the different account holder, else the name
    QString Kundennummer, Mandatsreferenz;
    QDate Mandatsdatum;
    QString Bankleitzahl, Kontonummer, IBAN, BIC;
    QString DtausZweck;           // at most 27 characters
    tErweiterungen Erweiterungen;
    QString SepaZweck;
};

// Everything a run needs once the check has passed.
struct ZVLauf {
    ZVLaufArt art = ZVLaufArt::Lieferanten;
    ZVBank bank;
    QDate ausfuehrung;
    bool sepa = false;            // the SEPA conversion has been made
    bool sammelbuchung = true;
    QList<ZVPosten> posten;
    QList<ZVEmpfaenger> empfaenger;
    Betrag summe;
};

// The payee's purpose texts, invoice by invoice (a due-date part suffix "#01" is left out).
void ZVVerwendungszweckErgaenzen(ZVEmpfaenger& e, const QString& rechnungsnummer);

// What the caller is to open after a "yes" to a question of the check.
enum class ZVPruefAktion { Keine, SepaUmstellung, ZahlbankBearbeiten, KontoBearbeiten };
struct ZVPruefErgebnis {
    bool ok = false;
    ZVPruefAktion aktion = ZVPruefAktion::Keine;
    int konto = 0;
};

// The execution date a run proposes: for a direct debit the next business
// day of the TARGET2 calendar (the bank needs at least one), else today.
QDate ZVAusfuehrungVorschlag(ZVLaufArt art, const QDate& heute);
// The message for a collection date before the next business day; empty when it is fine.
QString ZVEinzugsdatumFehler(const QDate& datum, const QDate& heute);

// "Zahlung starten" up to the backup: rights, company name and the pre-run
// check. Fills lauf when it passes. formulare: whether a "yes" may open a
// form (the command line answers, but opens none and goes on without the conversion).
ZVPruefErgebnis ZahlungsLaufPruefen(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, ZVLaufArt art,
                                    const ZVBank* bank, const QDate& ausfuehrung, const QList<ZVEintrag>& liste, bool formulare,
                                    ZVLauf& lauf, const QDate& heute = QDate::currentDate());

} // namespace kivo
