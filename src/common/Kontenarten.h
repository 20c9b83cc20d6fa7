#pragma once
#include <QString>
#include <utility>

namespace kivo {

// Kinds of personal accounts by number, the same for every account plan.
namespace KontoArt {
constexpr int Lieferant = 0;
constexpr int Kunde = 1;
constexpr int LieferantKosten = 2;
constexpr int Keine = -1;
}

int PersonenkontoArt(int konto);
bool IstKundenkonto(int konto);                 // 10000..69999
bool IstLieferantenkonto(int konto);            // 90000..99999
bool IstKostenLieferantenkonto(int konto);      // 80000..89999
bool IstPersonenkonto(int konto);
bool IstEigenerLieferantenbereich(int konto);   // 94000..99999: numbers the program assigns
bool IstEigenerKostenbereich(int konto);        // 89000..89999
QString PersonenkontoTabelle(int kontoArt);     // "Lieferanten", "Kunden" or empty
std::pair<int, int> PersonenkontoBereich(int kontoArt);
QString KontoArtName(int kontoArt);             // "Lieferant", "Kunde", "Lieferant (Kosten)"

// Kinds of booking areas: cash and bank (1, 2), invoice areas (3 goods in,
// 4 customer invoices, 5 costs).
inline bool IstGeldbereich(int bereichsart) { return bereichsart == 1 || bereichsart == 2; }
inline bool IstRechnungsbereich(int bereichsart) { return bereichsart >= 3 && bereichsart <= 5; }

constexpr int kKontoOhneOPOS = 20110;           // never carries open-item management

} // namespace kivo
