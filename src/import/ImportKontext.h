#pragma once
#include <QDate>
#include <QSet>
#include <QString>

#include <functional>

namespace kivo {
struct ProgrammStatus;
namespace storage { class TDataModule1; }

// What an import run needs to know about the company beside the file: the
// open area and month, the user's choices, and the account look-ups. The
// look-ups are functions so that the rules can be tested without files.
struct ImportKontext {
    int bereichID = 0;
    int bereichsart = 0;
    int geldkonto = 0;            // the area's money account
    QString sollHaben;            // the area's debit/credit setting (S_H)
    int monat = 0, jahr = 0;
    int benutzerID = 0;
    int importlauf = 0;           // the run whose staging rows are moved
    QString kuerzel;
    QDate erfassungsbeginn;
    bool belegnummerImportieren = true;
    int textwahl = 0;
    bool textwahlSichtbar = false;
    bool bankeinzugAusDatei = false;   // "Bankeinzug aus WW übernehmen"

    std::function<bool(int monat, int jahr)> monatAbgeschlossen = [](int, int) { return false; };
    // The account exists for the company (general-ledger or personal).
    std::function<bool(int konto)> kontoVorhanden = [](int) { return true; };
    QSet<int> gesperrteKonten;         // KontenImportBlackList
    // The area for an account pair (0: none); inactive, not activated and bank areas give 0.
    std::function<int(int konto, int gkonto)> bereichFuerKonten = [](int, int) { return 0; };
    std::function<int(int bereichID)> bereichsartVon = [](int) { return 0; };
    // Both accounts fit the kind of area.
    std::function<bool(int bereichsart, int konto, int gkonto)> kontenPassen = [](int, int, int) { return true; };
    std::function<bool(int konto)> geldkontoBereich = [](int) { return false; };
    std::function<bool(int konto)> sachkonto = [](int k) { return k > 0 && k < 10000; };
    std::function<bool(int konto)> bankeinzug = [](int) { return false; };
};

// The context for an area and month of the signed-in company.
ImportKontext ImportKontextLaden(const ProgrammStatus& status, storage::TDataModule1& dm, int bereichID, int monat, int jahr);

} // namespace kivo
