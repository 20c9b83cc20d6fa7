#pragma once
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace kivo {
namespace storage { class Datenbank; }

// One link of the tamper-evident journal.
struct KettenEintrag {
    int Geschaeftsjahr = 0;
    int Laufnummer = 0;
    int BuchungsID = 0;
    int Art = 0;              // KettenArt
    QDateTime Zeitpunkt;
    QString Benutzer;
    int Formatversion = 0;
    QString Hash;             // SHA-256, lower-case hex
};

// Owner of the table Journalkette. Entries are only ever appended.
class JournalketteSpeicher {
public:
    explicit JournalketteSpeicher(storage::Datenbank& daten) : m_db(daten) {}

    // The entry with the highest number of the fiscal year; false when the year has none.
    bool letzter(int geschaeftsjahr, KettenEintrag& e);
    // The latest entry of a booking; false when the booking is not in the journal.
    bool letzterZuBuchung(int buchungsID, KettenEintrag& e);
    void anfuegen(const KettenEintrag& e);
    // The bookings of a fiscal year that have entries.
    QSet<int> buchungen(int geschaeftsjahr);
    // The hash of the entry before the numbered one ("" for the first).
    QString hashDavor(int geschaeftsjahr, int laufnummer);
    // The entries of a fiscal year by number.
    void durchgehen(int geschaeftsjahr, const std::function<void(const KettenEintrag&)>& besuchen);
    int anzahl(int geschaeftsjahr);

private:
    storage::Datenbank& m_db;
};

} // namespace kivo
