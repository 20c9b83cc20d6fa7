#pragma once
#include "common/Betrag.h"
#include "import/Lernregeln.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>

namespace kivo {
namespace storage {
class Abfrage;
class Datenbank;
} // namespace storage

// A row of the import pool as a statement line fills it.
struct ImportPoolZeile {
    int bereich = 0;
    int konto = 0;                // the area's money account
    int gkonto = 0;               // 0: open
    QDate belegdatum;
    Betrag betrag;
    QString seite;                // "E" or "A"
    QString buchungstext;
    int auszug = 0, blatt = 0;
    QString bankleitzahl, kontonummer, empfaenger, verwendung, vorgangstext;
    Betrag saldo;
    QString belegnummer, rechnungsnummer;
    QString steuer = QStringLiteral("0");
    double skontosatz = 0.0;
    bool bankeinzug = false, zvAusImport = false;
    QDateTime erstelltAm;
    QString erstelltVon;
};

// What writing a file into the pool did. Nothing is written when the file
// was recorded for the month in the meantime and the user had not agreed to
// import it again (bereitsImportiert: when), when no row was there to write,
// or when the rows of the analysis were no longer complete (unvollstaendig).
struct PoolErgebnis {
    int zeilen = 0;
    QDateTime bereitsImportiert;
    bool unvollstaendig = false;
};

// The import pool's statement rows (Erfassungen_Import) and the record of
// imported files (ImportierteDateien).
class ImportSpeicher {
public:
    explicit ImportSpeicher(storage::Datenbank& daten);
    ~ImportSpeicher();
    // Inserts the row as its own booking (BuchungsID = its ID); returns the ID.
    // Call inside a write transaction, which the store's rows share.
    int einfuegen(const ImportPoolZeile& z);
    bool dateiImportiert(const QString& name, const QDateTime& geaendert, qint64 groesse, int monat, int jahr)
    {
        return importiertAm(name, geaendert, groesse, monat, jahr).isValid();
    }
    // When the file (name, time and size) was last imported for the month; invalid when never.
    QDateTime importiertAm(const QString& name, const QDateTime& geaendert, qint64 groesse, int monat, int jahr);
    // The area's pool rows of a month as the learning entries see them, in table order.
    QList<LernPoolZeile> lernZeilen(int bereichID, int monat, int jahr);
    bool lernZeile(int id, LernPoolZeile& z);
    // Writes what the learning entries assigned to a row.
    void lernErgebnisSchreiben(const LernPoolZeile& z);
    // The area's main pool rows of a month without counter account: ID, bank code and account of the other side.
    struct OffeneBankzeile {
        int ID = 0;
        QString bankleitzahl, kontonummer;
    };
    QList<OffeneBankzeile> zeilenOhneGegenkonto(int bereichID, int monat, int jahr);
    // The counter account found from the other side's bank connection (LernID -2), with the account's name as text when given.
    void gegenkontoAusBankverbindung(int id, int gkonto, const QString* text);
    // The pool's main rows of an area and month in posting order (date, then number): BuchungsID and stop mark.
    QList<std::pair<int, bool>> verbuchungsReihenfolge(int bereichID, int monat, int jahr);
    void stopMarkierungSetzen(int id, bool gesetzt);
    // The assignment chosen beside the mask: a rule's (infoArt 0) or by hand (infoArt 2, with text and,
    // when not empty, tax key).
    void zuordnungSchreiben(int id, const QString& tsName, int gkonto, int lernID, int infoArt, const QString* text, const QString* steuer);
    // Deletes the pool rows of the bookings, in one transaction.
    void loeschen(const QList<int>& buchungsIDs);
    // The lines are paid by a payment collector: booked against the clearing
    // account, and the booking they become books the collector (its
    // payment-printout link, which the mask also carries when a line is
    // posted there).
    void sammlerSetzen(const QList<int>& ids, int sammlerID, int verrechnungskonto);
    // The collector a pool booking pays (mt940_ZVID); 0 when none.
    int sammler(int buchungsID);
    // The collector may still be booked by a pool line: it waits for its
    // booking, or it is booked by another line posted from the pool with it.
    // False when the mask booked it meanwhile, or it was removed from the choice.
    bool sammlerBuchbar(int sammlerID);
    // Receipt-number marks: 0 standard, 1 "hier nicht vergeben", 2 "ab hier erhöhen", 3 "hier vergeben".
    void belegnummernMarkeSetzen(const QList<int>& ids, int marke);
    // The balance before the first pool row in posting order: its statement balance less its amount
    // (receipt) or plus it (payment); false when that row carries no balance.
    bool anfangssaldo(int bereichID, int monat, int jahr, Betrag& saldo);

    // Receipt numbers of the area's pool rows of a month: no rows, rows without numbers, rows with numbers.
    enum class Belegnummern { KeineZeilen, Leer, Vorhanden };
    Belegnummern belegnummernStand(int bereichID, int monat, int jahr);
    // Adds the file's row, or stamps the existing one with the new import time.
    void dateiEintragen(const QString& name, const QDateTime& geaendert, qint64 groesse, int monat, int jahr, const QDateTime& jetzt);
    // Statements (account, number and date as one text) imported into an
    // area for a month, whatever file brought them.
    bool auszugImportiert(int bereichID, const QString& auszug, int monat, int jahr);
    void auszugEintragen(int bereichID, const QString& auszug, int monat, int jahr, const QDateTime& jetzt);

private:
    storage::Datenbank& m_db;
    int m_naechsteId = 0;
    std::unique_ptr<storage::Abfrage> m_einfuegen;
};

} // namespace kivo
