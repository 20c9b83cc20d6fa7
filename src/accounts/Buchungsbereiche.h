#pragma once
#include "common/Betrag.h"
#include "accounts/KontoFormular.h"

#include <QDate>
#include <functional>
#include <QList>
#include <QPair>
#include <QString>

namespace kivo {
struct ProgrammStatus;
namespace storage { class TDataModule1; }

QString BereichsartName(int bereichsart);

// One line of the area list of the master data.
struct GeldkontoZeile {
    int BereichID = 0;
    int Konto = 0;
    int Bereichsart = 0;
    QString Bezeichnung;
    bool Aktiv = false;
    QDate Aktivierung;          // opening balance date (money accounts)
    Betrag Saldo;
    bool saldoAnzeigen = false; // money account with opening balance and the right to see it
    bool standardZahlbank = false;
};
// bereichErlaubt: the user's area right (right 0) for a BereichID;
// saldenErlaubt: the right to see money-account balances.
QList<GeldkontoZeile> GeldkontenEintragen(const ProgrammStatus& status, storage::TDataModule1& dm,
                                          const std::function<bool(int)>& bereichErlaubt, bool saldenErlaubt);

// The content of the area editor.
struct tGeldkontoFormular {
    int BereichID = -1;         // -1 = new area
    int Bereichsart = 1;
    int Konto = 0;
    QString Bezeichnung;
    bool Aktiv = false;
    int Monat = 1;
    int Jahr = 2000;
    Betrag Saldo;
    int BelegNrVergabe = 1;     // 1 automatisch, 2 schleppend, 3 keine (+-Taste), 0 none chosen
    int BelegNrNeuBeginnen = 1; // 1 nie, 2 Kalenderjahr, 3 Wirtschaftsjahr, 4 Monat, 0 none chosen
    QString BelegMaske = QStringLiteral("ww_mm_");
    bool BelegMaskeAendern = false;
    bool BNrAlsRNr = false;
    bool KeinHinweisDoppelteBNr = false;
    QString ZVVerzeichnis;
    tBankzeile Zahlungsbank;     // bank areas: the company's payment connection
    tBankzeile Alternative;      // second connection recognised on import
    bool StammAenderbar = true;  // number, first month and balance: only while no booking exists
};

tGeldkontoFormular GeldkontoNeu(const ProgrammStatus& status, int bereichsart);
// Loads an area; message when it is missing.
QString GeldkontoLaden(const ProgrammStatus& status, storage::TDataModule1& dm, int bereichID, tGeldkontoFormular& f);
// Checks in the editor's order; empty or the message (error or information box).
struct GeldkontoPruefung {
    QString meldung;
    bool information = false;
};
GeldkontoPruefung GeldkontoPruefen(const ProgrammStatus& status, storage::TDataModule1& dm, const tGeldkontoFormular& f);
// Saves area, opening balance and bank row in one step; empty or the message.
QString GeldkontoSpeichern(const ProgrammStatus& status, storage::TDataModule1& dm, tGeldkontoFormular& f);
int NaechsteBereichID(storage::Datenbank& daten);

// Mask rules of the editor.
bool BelegNeustartWaehlbar(const QString& maske);   // no WW, JJ, M in the mask
bool BelegAbstimmungsHinweis(const QString& maske); // note shown unless the mask is WW_MM_

// Deleting, standard paying bank and month status; empty or the message.
QString BuchungsbereichLoeschen(storage::TDataModule1& dm, int bereichID);
QString StandardZahlbankSetzen(ProgrammStatus& status, storage::TDataModule1& dm, int bereichID);
void BuchungsbereichStatusSetzen(const ProgrammStatus& status, storage::TDataModule1& dm, int bereichID, int wert);

// The active bank areas (kind 2) as ID and name, for choosing a paying bank.
QList<QPair<int, QString>> AktiveBankbereiche(storage::TDataModule1& dm);

} // namespace kivo
