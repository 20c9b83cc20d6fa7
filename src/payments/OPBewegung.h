#pragma once
#include "common/Betrag.h"

#include <QDate>
#include <QString>

namespace kivo {

struct ProgrammStatus;
namespace storage { class TDataModule1; }

// Kinds of movements the open-item window writes.
enum class OPArt { Keine = -1, Rechnung = 0, Gutschrift, Bezahlung, GezahlteGutschrift };

// What the open-item window holds.
struct tOPFormular {
    int ID = -1;               // -1: new movement
    int BuchungsID = -1;
    int Konto = 0;
    OPArt Art = OPArt::Keine;
    bool Bankeinzug = false;
    QDate Belegdatum;
    QString Rechnungsnummer;
    kivo::Betrag Betrag;       // positive, the sign follows from kind and account
    int ValutaTage = 0, SkontoTage = 0, NettoTage = 0;
    double SkontoSatz = 0.0;
    kivo::Betrag SkontoBetrag; // positive like Betrag
};

// Invoice and payment amounts with their signs: suppliers positive, customers negative.
struct OPBetraege {
    Betrag RechBetrag;
    Betrag ZahlBetrag;
    Betrag Skonto;
};
OPBetraege OPVorzeichen(int konto, OPArt art, Betrag betrag, Betrag skonto);
// The kind a stored movement shows in the window.
OPArt OPArtAusBetraegen(int konto, Betrag rechBetrag, Betrag zahlBetrag);

// The checks of "Anlegen"; empty when the movement may be written.
QString OPFormularPruefen(const tOPFormular& f);
// Writes a new movement (BuchungsID -1); returns its ID.
int OPAnlegen(const ProgrammStatus& status, storage::TDataModule1& dm, const tOPFormular& f);
// Reads a movement by its ID, or the first of a booking (id -1); false when there is none.
bool OPLesen(storage::TDataModule1& dm, int id, int buchungsID, tOPFormular& f);
// Writes a changed movement; false when it vanished meanwhile. Payments keep their stored discount.
bool OPAendern(storage::TDataModule1& dm, const tOPFormular& f);
// Marks one movement deleted and logs it.
void OPLoeschen(const ProgrammStatus& status, storage::TDataModule1& dm, int id);
// Marks all movements of an item deleted and logs them; returns their number.
int OPPostenLoeschen(const ProgrammStatus& status, storage::TDataModule1& dm, int konto, const QString& rechnungsnummer,
                     const QDate& heute = QDate::currentDate());

} // namespace kivo
