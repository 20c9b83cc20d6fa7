#pragma once
#include "common/Betrag.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kivo {

struct ProgrammStatus;
namespace storage { class TDataModule1; class Datenbank; }

// One open item: all movements of an account and invoice number, evaluated.
struct OPPosten {
    int BuchungsID = 0;          // the largest of its movements
    int Konto = 0;
    QString Bezeichnung;         // the account's name
    QString Rechnungsnummer;
    QString Belegnummer;         // the largest receipt number of its bookings
    Betrag Rechnungsbetrag;
    Betrag Saldo;
    double SkontoSatz = 0.0;
    Betrag SkontoBetrag;
    double SkontoSatzZiehen = 0.0;     // the discount to apply
    Betrag SkontoBetragZiehen;
    Betrag Zahlbetrag;
    QDate Belegdatum;
    int ValutaTage = 0, NettoTage = 0, SkontoTage = 0;
    QDate Nettofaelligkeit;
    QDate Skontofaelligkeit;           // invalid when no discount applies
    bool Bankeinzug = false;           // the first movement's flag
    bool SkontoSaetzeVerschieden = false;
    bool alleGeloescht = false;
};

// The values a row of an open-item list shows, on the screen and in print:
// the balance is what is open; the discount that applies comes off the payment only.
struct OPZeilenwerte {
    Betrag gezahlt;      // what the movements took off the invoice amount
    Betrag offen;        // the balance
    QDate skontoBis;     // invalid when no discount applies
    double skontoSatz = 0.0;
    Betrag skonto;
    Betrag zahlbetrag;
};
struct OPPosten;
OPZeilenwerte OPZeilenwerteBilden(const OPPosten& p);

// Which items a list shows.
struct OPFilter {
    enum Bereich { Alle, Lieferanten, Kunden } bereich = Alle;   // 80000-99999 / 10000-69999
    bool mitEinzug = true;        // items with a direct-debit movement
    bool ohneEinzug = true;       // items with a movement without it
    int vorzeichen = 0;           // 1 only positive, -1 only negative balances
    QDate faelligBis;             // invalid: no due-date filter
    int konto = 0;                // 0: all; a regulator brings its partners
    QString rechnungsnummer;      // contained in the invoice number
    bool ausgeglichene = false;   // "ausgeglichene OPs anzeigen"
    bool geloeschte = false;      // "gelöschte OPs anzeigen"
    bool ausgleichsfenster = false;   // settlement: the discount always applies
};

// Sort orders of ZVSortierung: 0 discount/due date, 1 document date, 2 due date, 3 account, date, invoice.
QList<OPPosten> OffenePostenVorschlagen(const ProgrammStatus& status, storage::TDataModule1& dm, const OPFilter& filter, int sortierung,
                                        const QDate& heute = QDate::currentDate());

// One movement of an item, for the list below the items.
struct OPBewegung {
    int ID = 0;
    int BuchungsID = 0;
    QString Rechnungsnummer;
    QString Belegnummer;
    QDate Belegdatum;
    QDate Faelligkeit;
    Betrag RechBetrag;
    Betrag ZahlBetrag;
    QDate Skontofaelligkeit;
    double SkontoSatz = 0.0;
    Betrag Skonto;
    QString Bemerkung;
    bool Geloescht = false;
};
// The name of a customer or supplier the company may use.
QString OPKontoname(storage::TDataModule1& dm, const QString& mnr, int konto);
QList<OPBewegung> OPBewegungenLesen(storage::TDataModule1& dm, int konto, const QString& rechnungsnummer);

// Items due for the payment run: suppliers without direct debit, or
// customers with it, due by net date within ZVFaelligkeitstage or by
// discount date within ZVSkontoTage.
struct OPFaelligkeit {
    int offen = 0;
    int faellig = 0;
    QStringList zeilen;   // "account invoice" per due item
};
OPFaelligkeit FaelligeOffenePosten(const ProgrammStatus& status, storage::TDataModule1& dm, bool lieferanten,
                                   const QDate& heute = QDate::currentDate());

// The user's sort order of payment lists; 1 (document date) when none or none valid is stored.
int ZVSortierungLesen(storage::Datenbank& bereich, int benutzerID);
void ZVSortierungSpeichern(storage::Datenbank& bereich, int benutzerID, int sortierung);

} // namespace kivo
