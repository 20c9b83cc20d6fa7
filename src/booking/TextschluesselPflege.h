#pragma once
#include "common/Betrag.h"
#include <QList>
#include <QString>

namespace kivo {

namespace storage { class TDataModule1; }
struct ProgrammStatus;
struct tKontenbereich;

// A text key as its form edits it.
struct tTextschluesselFormular {
    int ID = -1;                  // -1: new key
    QString TSName;
    QString Buchungstext;         // empty with "Stammtext:"
    bool Stammtext = false;       // the text is the account's name
    int Konto = 0;
    kivo::Betrag Betrag;
    int seiteIndex = 0;           // -1 none chosen, 0 "< nicht vorbelegt >", 1 "Einnahme", 2 "Ausgabe"
    QString steuerEintrag;        // the chosen tax entry as listed; empty: none chosen
    bool steuerGewaehlt = false;
    bool Oeffentlich = true;
    bool ArchivAufteilungskontenAnzeigen = true;
    bool ErstesAufteilungskontoHauptkonto = false;
    QList<int> Aufteilungskonten;
};

// The field a failed check marks.
enum class TSFeld { Keines, Name, Seite, Steuer, Konto };

struct TSPruefung {
    bool ok = true;
    TSFeld feld = TSFeld::Keines;
    QString fehler;
    // A cost-supplier key without cost account: ask before saving.
    bool kostenkontoFragen = false;
};

inline const QString kTSKostenkontoFrage = QStringLiteral(
    "Sie haben dem Textschlüssel für das Lieferantenkonto noch kein Kostenkonto hinterlegt!\r\r"
    "Möchten Sie dem Textschlüssel noch ein Kostenkonten zuweisen?");

// Whether another key than the edited one has that name.
bool TSNameVergeben(storage::TDataModule1& dm, const QString& name, int eigeneID);
// The checks of "OK"/"Anfügen": a name in use ends them; then the last
// failing of characters, empty name, side, tax key; then the account.
TSPruefung TextschluesselPruefen(storage::TDataModule1& dm, const QString& mnr, const tTextschluesselFormular& f);
// The key code of a tax entry: its text before the first blank.
QString SteuerAusEintrag(const QString& eintrag);
QString SeiteAusIndex(int index);
int IndexAusSeite(const QString& seite);
// Inserts or updates the key and writes its split accounts anew (order 0, 1,
// 2, ...), in one transaction. Returns the key's ID.
int TextschluesselSpeichern(storage::TDataModule1& dm, const QString& mnr, const tTextschluesselFormular& f);
// The key's form content; false when there is no key of that name.
bool TextschluesselFormularLesen(storage::TDataModule1& dm, const QString& name, tTextschluesselFormular& f);

// Learning entries that assign the key.
int LerneintraegeZumTextschluessel(storage::TDataModule1& dm, int tsID);
// The warning before deleting, naming the learning entries that go with it.
QString TextschluesselLoeschenFrage(const QString& name, int lerneintraege, int erfassungen = 0);
// Bookings (main rows) that carry the key's name.
int ErfassungenZumTextschluessel(storage::TDataModule1& dm, const QString& name);
// Deletes the key with its learning entries and split accounts.
void TextschluesselLoeschen(storage::TDataModule1& dm, int tsID);

// The list of the key maintenance.
enum class TSFilter { Alle, Lieferanten, KostenLieferanten, Kunden, Sonstige, OhneKonto };
struct TextschluesselZeile {
    int ID = 0;
    QString TSName;
    QString Erfassungstext;   // the key's text, or its account's name when empty
    kivo::Betrag Betrag;
    QString Buchungsseite;
    QString Steuer;
    int Konto = 0;
    int Konto2 = 0;
    bool Oeffentlich = false;
    bool Verwendet = false;
};
QList<TextschluesselZeile> TextschluesselPflegeliste(storage::TDataModule1& dm, const QString& mnr, TSFilter filter, bool nurVerwendete,
                                                     const QString& suche, const QList<tKontenbereich>& verborgeneBereiche);

// Whether the mask's list offers a key with this account: while a split is
// active only general-ledger keys, otherwise in goods-in, customer-invoice and
// cost areas only keys of suppliers, customers or cost suppliers.
bool TextschluesselInMaske(const ProgrammStatus& status, int bereichsart, bool aufteilungAktiv, int konto);

// The split accounts of a booking area in their order, and replacing them (order 1, 2, 3, ...).
QList<int> AufteilungskontenBereichLesen(storage::TDataModule1& dm, int bereichID);
void AufteilungskontenBereichSpeichern(storage::TDataModule1& dm, int bereichID, const QList<int>& konten);

} // namespace kivo
