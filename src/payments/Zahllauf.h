#pragma once
#include "booking/ZahlungslaufSpeicher.h"
#include "payments/OPAuswertung.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace kivo {

struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// The three runs: supplier transfers, customer direct debits, customer refunds.
enum class ZVLaufArt { Lieferanten, Kunden, Rueckzahlung };

// A direct-debit run collects; the others transfer.
bool ZVLastschrift(ZVLaufArt art);
// Runs for customers (debits and refunds) as against suppliers.
bool ZVKundenlauf(ZVLaufArt art);
// Which items a run lists.
OPFilter ZVFilter(ZVLaufArt art);
// "OP-Liste (Lieferantenüberweisungen)" and the like.
QString ZVUeberschrift(ZVLaufArt art);

// One listed item with what the user decided about it.
struct ZVEintrag {
    OPPosten posten;
    bool markiert = false;
    bool bearbeitet = false;   // kept through a re-evaluation
};

// The evaluation of a run. nurBankID > 0 leaves out accounts assigned to
// another payment bank; accounts that do not exist are never listed.
// Entries the user edited keep their state; an edited item that is no longer
// listed, or whose balance moved, adds its "hat sich geändert" text to warnungen.
QList<ZVEintrag> ZVAuswerten(const ProgrammStatus& status, storage::TDataModule1& dm, ZVLaufArt art, int nurBankID, int sortierung,
                             const QList<ZVEintrag>& bearbeitete, QStringList& warnungen, const QDate& heute = QDate::currentDate());
// "Der offene Posten der Rechnung "R1" hat sich geändert! ..."
QString ZVGeaendertText(const QString& rechnungsnummer);

// Checks the due items as a run proposes them (two passes; edited entries stay).
void ZahlungenVorschlagen(QList<ZVEintrag>& liste, ZVLaufArt art, const QDate& faelligBis, const QDate& skontoBis);

// Counts and totals of the list.
struct ZVSummen {
    int markiert = 0;
    int gesamt = 0;
    Betrag summe;                     // the checked payment amounts
    QHash<int, Betrag> gruppensummen; // index of the last entry of each run of one account -> its sum
};
ZVSummen ZVSummenBilden(const QList<ZVEintrag>& liste, bool nurMarkierte = true);

// The print buffer rows of the proposal list: the checked entries, numbered from 1,
// with each account's sum on its last row. geloescht: one of them is deleted.
QList<tZVVorschlag> ZVVorschlagslisteZeilen(const QList<ZVEintrag>& liste, bool& geloescht);

// Editing an entry; each returns the German error or empty (then the entry changed).
QString ZVSkontoSatzSetzen(ZVEintrag& e, double satz);
QString ZVSkontoBetragSetzen(ZVEintrag& e, Betrag skonto);
QString ZVZahlbetragSetzen(ZVEintrag& e, Betrag zahlbetrag);
// "Restbetrag ist Skonto": the remainder goes into the discount; asks above 5 %. False when declined.
bool ZVRestbetragIstSkonto(ZVEintrag& e, Betrag rest, Dialoge& dialoge);
// Whether "Restbetrag ist Skonto" applies to the entry.
bool ZVRestbetragMoeglich(const ZVEintrag& e, Betrag rest);

} // namespace kivo
