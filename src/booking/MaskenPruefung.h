#pragma once
#include "booking/Pruefungen.h"
#include "common/Datentypen.h"

#include <QList>
#include <QString>

namespace kivo {

// One row of the split list as typed.
struct AufteilungsEingabe {
    QString Konto;
    QString Steuer;
    QString Betrag;
    QString Buchungstext;
};

// The entry mask's content as typed: the ten cells of the booking line,
// the payment tab, the split rows, the remark and the area.
struct MaskenInhalt {
    const tBuchungsbereich* bereich = nullptr;   // selected (or substitute) area; null: none
    QString Datum, TSName, Konto, GKonto, Betrag, Seite, Steuer, Bel, Nr, Buchungstext;
    bool NrVorgeschlagen = false;       // Nr is the area's proposal, not typed
    QString Rechnungsnummer;
    QString Bemerkung;
    bool Bankeinzug = false;
    QString Valutatage, SkontoTage, Nettotage, SkontoSatz, SkontoBetrag;
    bool aufteilungAktiv = false;
    QList<AufteilungsEingabe> aufteilung;
    bool wiederholung = false;          // repetition tab shown
    int intervallWert = 0;
    QList<kivo::Betrag> faelligkeiten;  // amounts of the due-date split, empty when none
};

// Where the mask puts the cursor when the check refuses.
enum class MaskenFokus { Keiner, Zelle, Intervall, Skontosatz, Skontotage, Zahlungsreiter, Nr };

struct MaskenErgebnis {
    bool speichern = false;
    QString fehlerLabel;                 // text for the mask's error label
    MaskenFokus fokus = MaskenFokus::Keiner;
};

// Turns the mask into the booking and checks it: month lock, right, the
// record rules, then the questions the user may override. speichern true
// means: save now.
MaskenErgebnis BuchungPruefenMaske(const PruefKontext& k, const MaskenInhalt& m, int buchungsID, tBuchung& b);

// Loads one stored row into the booking and runs the record check.
bool BuchungPruefenBuchungsID(const PruefKontext& k, const QString& tabelle, int id, tBuchung& b);

} // namespace kivo
