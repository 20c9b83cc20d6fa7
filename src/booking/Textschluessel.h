#pragma once
#include "common/Betrag.h"
#include "booking/Platzhalter.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kivo {
namespace storage { class TDataModule1; }

// A named booking template with its split accounts.
struct tTextschluessel {
    int ID = 0;
    QString TSName;
    QString Buchungstext;
    kivo::Betrag Betrag;
    QString Buchungsseite;
    QString Steuer;
    int Konto = 0;
    bool ArchivAufteilungsKontenAusblenden = false;
    bool ErstesAufteilungskontoHauptkonto = false;
    int Konto2 = 0;
    bool Oeffentlich = false;
    QString AngelegtVonMNr;
    bool Verwendet = false;
    bool geaendert = false;
    QList<int> Aufteilungskonten;   // in their order
};

// The text key of that exact name with its split accounts; false when there is none.
bool TextschluesselLesen(storage::TDataModule1& dm, const QString& name, tTextschluessel& ts);

// Whether applying the key puts its first split account into the account
// column: in cost areas (5), the cross-area view (-1), and in goods-in and
// customer-invoice areas (3, 4) when the key asks for it.
bool ErstesAufteilungskontoAlsKonto(const tTextschluessel& ts, int bereichsart);

// A typed entry read as a text key name (giving the key's account) or as an
// account number that is a general-ledger account or a personal account the
// company may use. False when it is neither.
struct TSKontoErgebnis {
    QString TSName;   // empty when the entry was an account number
    int Konto = 0;
};
bool TSKontoEingabe(storage::TDataModule1& dm, const QString& mnr, const QString& eingabe, TSKontoErgebnis& ergebnis);

struct MaskenInhalt;

// Applies a key to the booking line as leaving the "TS" column does: its
// account to the counter account (its first split account to the account
// where ErstesAufteilungskontoAlsKonto says so), for a new booking its
// amount, then side, tax key and the text with placeholders expanded.
void TextschluesselAnwenden(const tTextschluessel& ts, int bereichsart, bool neueBuchung, const QDate& belegdatum, MaskenInhalt& m,
                            const ManuelleEingabe& eingabe, const QDateTime& jetzt = QDateTime::currentDateTime());

// "Name  Buchungstext" of every text key that books on the account, by name.
QStringList TextschluesselZumKonto(storage::TDataModule1& dm, int konto);

} // namespace kivo
