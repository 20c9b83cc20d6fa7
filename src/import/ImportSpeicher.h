#pragma once
#include "common/Betrag.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }

// A row of the import pool as a statement line fills it.
struct ImportPoolZeile {
    int bereich = 0;
    int konto = 0;                // the area's money account
    QDate belegdatum;
    Betrag betrag;
    QString seite;                // "E" or "A"
    QString buchungstext;
    int auszug = 0, blatt = 0;
    QString bankleitzahl, kontonummer, empfaenger, verwendung, vorgangstext;
    Betrag saldo;
    QDateTime erstelltAm;
    QString erstelltVon;
};

// The import pool's statement rows (Erfassungen_Import) and the record of
// imported files (ImportierteDateien).
class ImportSpeicher {
public:
    explicit ImportSpeicher(storage::Datenbank& daten) : m_db(daten) {}
    // Inserts the row as its own booking (BuchungsID = its ID); returns the ID.
    int einfuegen(const ImportPoolZeile& z);
    bool dateiImportiert(const QString& name, const QDateTime& geaendert, qint64 groesse, int monat, int jahr);
    void dateiEintragen(const QString& name, const QDateTime& geaendert, qint64 groesse, int monat, int jahr, const QDateTime& jetzt);

private:
    storage::Datenbank& m_db;
};

} // namespace kivo
