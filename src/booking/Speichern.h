#pragma once
#include "booking/Pruefungen.h"
#include "booking/ErfassungenSpeicher.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kivo {

// One part of a due-date split of an invoice.
struct FaelligkeitsTeil {
    Betrag betrag;
    QDate datum;
};

// What the mask adds to the booking when it is saved.
struct SpeicherAuftrag {
    bool klaeren = false;                   // "klären": booking needs clarification
    int aufteilungsSeite = 0;               // split state of the mask
    int nichtAufteilungskonto = 0;
    bool wiederholung = false;              // repetition tab shown
    int intervallOption = 1;                // 1 daily, 2 weekly, 3 monthly
    int intervallWert = 0;
    QList<FaelligkeitsTeil> faelligkeiten;  // due-date split; empty when none
    int zvAusdruckID = -1;                  // payment printout the booking books
};

// The two forms saving may open; a test double answers them in tests.
class SpeicherRueckfragen {
public:
    virtual ~SpeicherRueckfragen() = default;
    // New personal account for a number that does not exist yet; true when created.
    virtual bool neuesKonto(int konto, int kontoArt, const QString& bezeichnung) = 0;
    // Settlement of open items by a cash or bank booking; false on cancel.
    // Fills the booking's pending movements (OPListe) and may rebuild its
    // lines as a split over the clearing account.
    virtual bool opAusgleich(int konto, const QDate& datum, Betrag betrag, tBuchung& buchung) = 0;
    // The one-time hint on importing customer invoices; true when it shall not come again.
    virtual bool hinweisImportKundenrechnungen() { return false; }
};

// Text of a stored booking row for logs; "n. v." when missing.
QString ErfassungBeschreiben(storage::TDataModule1& dm, int id);
QString ErfassungBeschreiben(const ErfassungsZeile& z);

// Inserts one open-item movement (the item's payment data carry its
// amounts and terms) when open items are managed, or when forced.
void OffenenPostenAnlegen(const PruefKontext& k, bool bearbeitung, int buchungsID, const tOffenerPosten& op, bool erzwingen);

// Whether an edit changes a tax-relevant field of the stored booking.
bool AenderungSteuerRelevantPruefen(const PruefKontext& k, const tBuchung& buchung);

// Saves a checked booking: its rows, the history copy of an edited booking,
// its open items, the recurring template and the log line, in one
// transaction of the company file. False when a form was cancelled (nothing
// written); a database error rolls everything back and is thrown.
bool AktuelleBuchungSpeichern(const PruefKontext& k, tBuchung& buchung, const SpeicherAuftrag& auftrag, SpeicherRueckfragen& rueckfragen);

} // namespace kivo
