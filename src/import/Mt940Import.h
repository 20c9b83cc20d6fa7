#pragma once
#include "import/Mt940Leser.h"
#include "import/ImportSpeicher.h"

#include <QFileInfo>

namespace kivo {
namespace storage { class Datenbank; }

// What the analysis shows per bank connection of the file.
struct Bankstatistik {
    QString bankleitzahl, kontonummer;
    int gesamt = 0;
    int importierbar = 0;         // booked in the open month
    QDate von, bis;               // all rows
    QDate importVon, importBis;   // the importable ones
    // Rows that block the import (accounts that do not fit the area), rows
    // with an account that may not be taken over, new accounts, and rows
    // that carry a receipt counter.
    int unpassend = 0, fehlerhaft = 0, neueSachkonten = 0, neuePersonenkonten = 0, belegnummern = 0;

    // "Import" may run: nothing unsuitable and something to import.
    bool importierbarOhneFehler() const { return unpassend == 0 && importierbar > 0; }
};

// The bank connections of the file whose account number contains the
// area's own (empty: all), each with its counts and date ranges.
QList<Bankstatistik> Mt940Analyse(const Mt940Datei& datei, int jahr, int monat, const QString& eigenesKonto);

// The booking text by the area's choice: 0 name (else posting text),
// 1 purpose lines (else posting text), 2 posting text, 3 name and purpose, 4 none; at most 255 characters.
QString Mt940Buchungstext(const Mt940Umsatz& u, int textwahl);

// Writes the open month's rows of the chosen bank connection into the pool
// of the area and records the file, all in one write transaction. Whether
// the file was imported for the month before is decided inside it, so two
// imports of one file at once cannot both pass: without erneut (the user's
// yes to importing it again) such a file writes nothing.
PoolErgebnis Mt940InPool(storage::Datenbank& daten, int bereichID, int geldkonto, const Mt940Datei& datei, const Bankstatistik& bank, int jahr,
                         int monat, int textwahl, const QString& kuerzel, const QFileInfo& quelle, bool erneut = false);

} // namespace kivo
