#pragma once
#include "common/Betrag.h"

#include <QHash>
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }
struct ErfassungsZeile;

// The area of the program's own bookings: payment runs and their discount lines.
constexpr int kSystembereich = 99;

// What a stored side means. "E"/"A" is income or expense of the business.
// In money areas (kinds 1 and 2) Konto is the money account and "E" debits
// it. In invoice and cost areas (kinds 3, 4, 5) and in the system bookings
// of area 99 Konto is the revenue, expense or clearing account and "E"
// credits it. The counter account GKonto always takes the other side. Rows
// of any other area (the pseudo-areas) are read like money areas.
// This is the one place that says so: every reader of sides asks here.
bool KontoImSoll(int bereichID, int bereichsart, const QString& seite);
// The same rule as an SQL condition on a row of Erfassungen: true where
// "E" debits Konto (and credits GKonto). The invoice and cost areas are read
// from the company file and written into the condition as numbers.
QString KontoImSollSql(storage::Datenbank& daten);
// The same rule in words, for readers of exported journals.
QString SeitenregelText();

// The row's amount as it moves konto: positive when konto is debited,
// negative when it is credited, 0 when the row does not touch it (or books
// it against itself). The row's Bereichsart must be the area's kind.
Betrag SollBetrag(const ErfassungsZeile& z, int konto);

// The same for rows that do not carry their area's kind: each area's kind
// is read from the company file once and kept.
class Seitenregel {
public:
    explicit Seitenregel(storage::Datenbank& daten) : m_db(daten) {}
    int bereichsart(int bereichID);
    bool kontoImSoll(int bereichID, const QString& seite) { return KontoImSoll(bereichID, bereichsart(bereichID), seite); }
    // Signed debit of konto (see SollBetrag) for a row with these values.
    Betrag soll(int bereichID, const QString& seite, int kontoDerZeile, int gkontoDerZeile, const Betrag& betrag, int konto);

private:
    storage::Datenbank& m_db;
    QHash<int, int> m_arten;
};

} // namespace kivo
