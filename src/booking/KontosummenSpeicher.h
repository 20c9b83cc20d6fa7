#pragma once
#include "common/Betrag.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSet>
#include <QHash>

namespace kivo {
namespace storage { class Datenbank; }
struct KontoSummen;
struct ErfassungsZeile;

// Daily sums per account (table Kontosummen), derived from the booked rows.
// The booking store brings the days a write touches up to date in the same
// transaction; balances and the cash check read days instead of rows. A
// file whose table is not marked complete (older files, or one that could
// only be read) is answered from the rows, as before.
class KontosummenSpeicher {
public:
    explicit KontosummenSpeicher(storage::Datenbank& daten) : m_db(daten) {}

    // The table is complete and kept.
    bool gefuehrt();
    // Builds the table anew from every booked row and marks it complete.
    void neuAufbauen();
    // Empties the table and its mark: the file is answered from its rows.
    void verwerfen();
    // Builds it when it is not marked complete; false when that could not be written.
    bool sicherstellen();
    // Compares every stored day with the rows and repairs it; the number of days that differed.
    int pruefenUndReparieren();

    // A day of an account a write touches.
    using Tag = QPair<int, qint64>;   // account, Julian day
    static void tageVon(const ErfassungsZeile& z, QSet<Tag>& tage);
    // A row just inserted (the highest number so far): its days move by it.
    void zeileHinzugefuegt(const ErfassungsZeile& z);
    // A row that kept its accounts and day but changed amount or side: the
    // account's day is recomputed, the counter account's day moves by the
    // difference. False (nothing done) when accounts or day changed.
    bool nurBetragGeaendert(const ErfassungsZeile& alt, const ErfassungsZeile& neu);
    // Recomputes the listed days from the rows (nothing when the table is not kept).
    void tageNeuRechnen(const QSet<Tag>& tage);

    // Sums as the balance needs them (see ErfassungenSpeicher::kontoSummen).
    KontoSummen summen(int konto, const QDate& start, const QDate& von, const QDate& bis);

    // Days from ab on with rows booked on the account itself: their net and
    // the lowest running total within the day (exact after a recompute, else
    // a bound below it), in date order.
    struct Kassentag {
        QDate tag;
        Betrag lauf;
        Betrag minimum;
    };
    QList<Kassentag> kassentageAb(int konto, const QDate& ab);

private:
    struct Summe {
        Betrag zugang, abgang, lauf, minimum;
        int anzahl = 0;
        bool eigene = false;   // rows booked on the account itself
        // A row booked on the account itself, in walking order.
        void eigeneZeile(bool einnahme, const Betrag& betrag);
    };
    Summe ausZeilen(int konto, const QDate& tag);
    // Every stored day.
    QHash<Tag, Summe> gespeicherteTage();
    void schreiben(int konto, const QDate& tag, const Summe& s);

    storage::Datenbank& m_db;
};

} // namespace kivo
