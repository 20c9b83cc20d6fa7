#pragma once
#include <QList>
#include <QString>
#include <utility>

namespace kivo {
namespace storage { class Datenbank; }

struct tKontenbereich {
    int ID = 0;
    int KontoVon = 0;
    int KontoBis = 0;
    QString Bezeichnung;
    QString Kontentabelle;
};

// Range IDs the program uses.
namespace Bereich {
constexpr int Sachkonten = 100;
constexpr int Kasse = 102;
constexpr int Bank = 103;
constexpr int Privatkonten = 104;
constexpr int Personalkonten = 105;
constexpr int Kostenkonten = 107;
constexpr int KostenbereichKonten = 108;
constexpr int Verrechnungskonto = 109;
}

// The ranges of one account plan, loaded after login and kept for the session.
class Kontenbereiche {
public:
    void laden(storage::Datenbank& stamm, int kontenplan);
    const QList<tKontenbereich>& alle() const { return m_bereiche; }
    // KontoVon and KontoBis of the first row with that ID; (0, 0) when none.
    std::pair<int, int> grenzen(int id) const;
    bool enthaelt(int id, int konto) const;   // any row with that ID contains the number
    bool istGeldkonto(int konto) const;       // cash or bank range
private:
    QList<tKontenbereich> m_bereiche;
};

} // namespace kivo
