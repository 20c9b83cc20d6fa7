#pragma once
#include "booking/Buchung.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

namespace kivo {
struct tKontenbereich;
namespace storage { class Datenbank; }

// One stored row of a booking. The booked table, its history, the deleted
// bookings, the recurring templates and their pool and the import pool all
// share these columns; the payment terms and the interval exist only in the
// tables that have them, the area's name and kind come from the area.
struct ErfassungsZeile {
    int ID = 0;
    int BuchungsID = 0;
    int BuchungsBereich = 0;
    QDate Belegdatum;
    bool Hauptbuchung = true;
    QString TSName;
    int Konto = 0;
    int GKonto = 0;
    QString Buchungstext;
    kivo::Betrag Betrag;
    QString Buchungsseite;
    QString Steuer;
    QString Belegnummer;
    QString BelegMaske;
    qint64 BelegZaehler = -1;          // -1: no counted receipt number (stored empty)
    QString Rechnungsnummer;
    QString Bemerkung;
    QDateTime ErstelltAm;
    QString ErstelltVon;
    QDateTime LetzteAenderung;
    QString AenderungVon;
    int AufteilungsSeite = 0;
    int NichtAufteilungskonto = 0;
    bool BuchungKlaeren = false;
    bool Festgeschrieben = false;
    bool Systembuchung = false;
    int Erfassungskennzeichen = 0;
    int ZVAusdruckID = -1;
    int AnzahlAenderungen = 0;
    bool AenderungSteuerRelevant = false;
    // Payment terms (templates, their pool, import pool) and interval (templates, pool).
    bool Bankeinzug = false;
    double SkontoSatz = 0.0;
    int SkontoTage = 0;
    int NettoTage = 0;
    int ValutaTage = 0;
    int IntervallOption = 3;
    int IntervallWert = 0;
    int Stichtag = 0;                  // day of the month a monthly template keeps (0: the current date's)
    // Import pool: how the learning entries assigned the line, and its stop mark.
    int LernID = 0;
    int AnzahlLerneintraege = 0;
    bool StopMarkierung = false;
    bool BelegnummerNichtVergeben = false, BelegnummerErhoehen = false, BelegnummerVergeben = false;
    QDateTime Loeschdatum;             // deleted bookings only
    // From the booking's area, in lists only.
    QString Bereichsname;
    int Bereichsart = -1;

    kivo::Betrag Einnahme() const;                  // the amount on side "E", else 0
    kivo::Betrag Ausgabe() const;                   // the amount on side "A", else 0
    kivo::Betrag Rechnung(int bereichsart) const;   // signed invoice amount; reversed in customer-invoice areas
};

// Which rows a user may see: a user of status 2 who lacks the right for a
// restricted account range sees other users' bookings only when neither
// account lies in such a range.
struct ListenSicht {
    QString kuerzel;
    QList<tKontenbereich> verborgeneBereiche;   // the restricted ranges the user lacks
    bool aufteilungenZeigen = false;
};

// The search over booked or deleted bookings; empty fields do not filter.
struct ErfassungsSuche {
    QDate von, bis;
    QString TSName;
    bool betragVonGesetzt = false, betragBisGesetzt = false;
    Betrag betragVon, betragBis;
    int konto = 0;
    QString Buchungstext, Belegnummer, Rechnungsnummer;
    bool geloeschte = false;
};

} // namespace kivo
// Every member moves by its bytes: lists of a month's rows grow without copying them.
Q_DECLARE_TYPEINFO(kivo::ErfassungsZeile, Q_RELOCATABLE_TYPE);
namespace kivo {

// Rows in the engine's order, for a list that sorts them itself: sorting a
// month in the query costs more than reading the rows.
constexpr int kUnsortiert = -1;

struct BereichsSumme {
    int Konto = 0;
    QString Steuer;
    QString Buchungsseite;
    bool Hauptbuchung = false;
    Betrag summe;
};

// Receipts and issues of an account in a period, from the stored rows.
struct KontoSummen {
    Betrag vorher;          // net movement from the start date to the day before the period
    Betrag zugaenge, abgaenge;
    int anzahl = 0;
};

// The one owner of the booking tables: every statement on Erfassungen, its
// history, the deleted bookings, the recurring templates and their pool and
// the import pool is here. Tables are named as the views name them; a name
// that is not a booking table is refused.
class ErfassungenSpeicher {
public:
    static const QString kGebucht, kVerlauf, kGeloescht, kVorlagen, kVorlagenPool, kImport;

    explicit ErfassungenSpeicher(storage::Datenbank& daten) : m_db(daten) {}

    // --- Rows of one booking ---
    // The row with this row number; false when it is gone.
    bool zeile(const QString& tabelle, int id, ErfassungsZeile& z);
    // All rows of a booking, the main row first, then in the order written.
    QList<ErfassungsZeile> zeilen(const QString& tabelle, int buchungsID);
    bool vorhanden(const QString& tabelle, int buchungsID);
    // A fixed booking, or one whose flag is missing, is never opened for editing.
    bool festgeschrieben(const QString& tabelle, int buchungsID);
    // Inserts a row; a row without a booking number (<= 0) becomes a booking
    // of its own. Returns the row number.
    int einfuegen(const QString& tabelle, const ErfassungsZeile& z);
    // Writes the main row of a booking in place (all columns but the numbers).
    // alt: the main row as it is stored, when the caller has just read it.
    void hauptzeileErsetzen(const QString& tabelle, const ErfassungsZeile& z, const ErfassungsZeile* alt = nullptr);
    void anzahlAenderungenSetzen(int buchungsID, int anzahl);
    void loeschen(const QString& tabelle, int buchungsID);
    void aufteilungszeilenLoeschen(const QString& tabelle, int buchungsID);
    // Copies the rows of a booking into another booking table, column by
    // column as far as both have them; zusatz sets further columns of the
    // copy. Copies into the templates leave the row number to the engine.
    void kopieren(const QString& quelle, const QString& ziel, int buchungsID, const QList<QPair<QString, QVariant>>& zusatz = {});
    QStringList gemeinsameSpalten(const QString& quelle, const QString& ziel, const QList<QPair<QString, QVariant>>& zusatz);
    // Keeps the current rows of a booked entry in its history before a
    // direct change and counts the change as a tax-relevant one.
    void standImVerlaufSichern(int buchungsID, const QString& kuerzel, const QDateTime& zeitpunkt);
    void belegdatumSetzen(const QString& tabelle, int id, const QDate& datum);
    void bemerkungLeeren(const QString& tabelle, int buchungsID);
    bool hatBemerkung(int buchungsID);

    // --- Checks over booked rows ---
    bool belegnummerVergeben(const QString& maske, qint64 zaehler, const QDate& von, const QDate& bis);
    // The highest counted receipt number of a mask (or of rows without one) in the period; 0 when none.
    qint64 hoechsterBelegzaehler(const QString& maske, const QDate& von, const QDate& bis);
    // The smallest counter from 1 that no booking of the mask (or without one) uses in the period; 0 when all up to hoechster are taken.
    qint64 ersterFreierBelegzaehler(const QString& maske, const QDate& von, const QDate& bis, qint64 hoechster);
    // Other bookings with the same day, accounts, invoice number and amount.
    QList<ErfassungsZeile> gleicheBuchungen(int ausserBuchungsID, const QDate& datum, int konto, int gkonto, const QString& rechnungsnummer,
                                           Betrag betrag);
    KontoSummen kontoSummen(int konto, const QDate& start, const QDate& von, const QDate& bis);
    // The same summed over the rows themselves (files whose daily sums are not kept, and the check).
    KontoSummen kontoSummenAusZeilen(int konto, const QDate& start, const QDate& von, const QDate& bis);
    // The rows of an account from a day on, by date and row number, until besuchen says stop.
    void kontoZeilenAb(int konto, const QDate& ab, const std::function<bool(const ErfassungsZeile&)>& besuchen, const QDate& bis = QDate());
    // Rows of an area in a period (without area name), for running totals.
    // The area's rows of a period summed by account, tax key, side and main row.
    QList<BereichsSumme> bereichssummen(int bereichID, const QDate& von, const QDate& bis);
    QDate letztesBelegdatum(int bereichID, const QDate& von, const QDate& bis);
    int anzahlZuKlaeren(const QDate& von, const QDate& bis);
    int anzahlImBereich(int bereichID);
    int anzahlMitKonto(int konto);
    // The bookings of an invoice: booked main rows on the counter account with its number, no system bookings.
    QList<int> rechnungsbuchungen(int gkonto, const QString& rechnungsnummer);
    bool leer();

    // --- Lists (with the area's name and kind) ---
    QList<ErfassungsZeile> listenzeilen(const QString& tabelle, int buchungsID);
    // Sort orders: 0 creation, 1 creation descending, 2 date then creation, 3 date descending then creation.
    QList<ErfassungsZeile> bereichsliste(const QString& tabelle, int bereichID, int sortierung, const QDate& von, const QDate& bis,
                                         const ListenSicht& sicht);
    // The same row by row, without holding the list (exports of any size).
    // One booking's rows as the area list would show them; none when it is not in that list.
    QList<ErfassungsZeile> bereichslisteBuchung(const QString& tabelle, int bereichID, const QDate& von, const QDate& bis,
                                                const ListenSicht& sicht, int buchungsID);
    void bereichslisteDurchgehen(const QString& tabelle, int bereichID, int sortierung, const QDate& von, const QDate& bis,
                                 const ListenSicht& sicht, const std::function<void(const ErfassungsZeile&)>& besuchen);
    QList<ErfassungsZeile> klaerliste(const QDate& von, const QDate& bis, const ListenSicht& sicht);
    // The named columns (as stored: NULL stays an invalid value) of a table's
    // rows of one area and period, in the order the file delivers them. Names
    // that are not columns of the table are refused.
    void rohzeilenDurchgehen(const QString& tabelle, const QStringList& spalten, int bereichID, const QDate& von, const QDate& bis,
                             const std::function<void(const QVariantList&)>& besuchen);
    qint64 rohzeilenAnzahl(const QString& tabelle, int bereichID, const QDate& von, const QDate& bis);
    // Booked rows (main and split) of a period on an account, as either
    // account, ordered by date, entry time and ID: the account sheet.
    void kontoDurchgehen(int konto, const QDate& von, const QDate& bis, const ListenSicht& sicht,
                         const std::function<void(const ErfassungsZeile&)>& besuchen);
    // Booked rows of a period whose account or counter account lies in any of
    // the ranges, in a list order (0..3): the account statistics.
    void kontenbereicheDurchgehen(const QList<QPair<int, int>>& bereiche, const QDate& von, const QDate& bis, int sortierung,
                                  const ListenSicht& sicht, const std::function<void(const ErfassungsZeile&)>& besuchen);
    // The booked bookings whose main row is dated in the period, booking by
    // booking in the order they were made, each with its main row first: the journal.
    void buchungenDurchgehen(const QDate& von, const QDate& bis, const std::function<void(const ErfassungsZeile&)>& besuchen);
    // Rows of a booking table (history, deleted bookings) dated in the period, in the order written.
    void zeilenDurchgehen(const QString& tabelle, const QDate& von, const QDate& bis,
                          const std::function<void(const ErfassungsZeile&)>& besuchen);
    // Templates (no period) or the due pool entries of a period, across areas, by date.
    QList<ErfassungsZeile> wiederkehrendListe(const QString& tabelle, const QDate& von, const QDate& bis, const ListenSicht& sicht);
    // The search finds only what the user may see in the lists.
    QList<ErfassungsZeile> suche(const ErfassungsSuche& s, const ListenSicht& sicht);
    int importAnzahl(int bereichID);

    // --- Recurring templates ---
    // Templates due up to the day (main rows).
    QList<ErfassungsZeile> faelligeVorlagen(const QDate& bis);
    // Copies a template into the pool for one date; returns the pool booking's number, 0 when the template has no rows.
    int vorlageInPool(int buchungsID, const QDate& datum);
    // Booked main rows that carry the text key's name.
    int mitTextschluessel(const QString& name);
    // The template's next due date as stored now; invalid when it is gone.
    QDate vorlagendatum(int buchungsID);
    void vorlagendatumSetzen(int buchungsID, const QDate& datum);
    int poolAnzahl(const QDate& von, const QDate& bis);
    // Removes the booked rows dated before ab or on/after vor (a cut-down copy of the file).
    void ausserhalbLoeschen(const QDate& ab, const QDate& vor);
    // Rows of the import pool (any row) dated in the period.
    int importAnzahlImZeitraum(const QDate& von, const QDate& bis);
    // The area's own-account rows per day of the period, receipts positive,
    // payments negative, in date order: the day balances of a cash book.
    QList<QPair<QDate, Betrag>> tagessummen(int bereichID, int konto, const QDate& von, const QDate& bis);

private:
    enum class Zeilen { Alle, Haupt, Aufteilung };
    // Accounts, day, side and amount of a booking's booked rows.
    QList<ErfassungsZeile> summenteile(int buchungsID, Zeilen welche);
    // Account and Julian day of each of those rows.
    QSet<QPair<int, qint64>> tageDerBuchung(int buchungsID, Zeilen welche);
    storage::Datenbank& m_db;
};

} // namespace kivo
