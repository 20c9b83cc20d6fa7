/*
 * Picks the next free number for a new customer or supplier account. Suppliers and cost suppliers
 * use fixed ranges. Customers use a block of 100 numbers chosen by the name's initial letters
 * (20100–22899). Names that match no block fall back to 29000–69999, and a full range falls back
 * to 23000–69999. Occupied numbers are read once over the whole range.
 */
#include "accounts/Kontonummern.h"
#include "booking/KontenSpeicher.h"
#include "common/Kontenarten.h"
#include "common/Texte.h"
#include "storage/Abfrage.h"

#include <QSet>

namespace kivo {

namespace {

struct Block {
    const char* anfang;
    int start;
};

// Searched from the end, so that "SCH" and "ST" win over "S".
const Block kBloecke[] = {
    {"A", 20100}, {"B", 20200}, {"C", 20300}, {"D", 20400}, {"E", 20500}, {"F", 20600}, {"G", 20700},
    {"H", 20800}, {"I", 20900}, {"J", 21000}, {"K", 21100}, {"L", 21200}, {"M", 21300}, {"N", 21400},
    {"O", 21500}, {"P", 21600}, {"Q", 21700}, {"R", 21800}, {"S", 21900}, {"SCH", 22000}, {"ST", 22100},
    {"T", 22200}, {"U", 22300}, {"V", 22400}, {"W", 22500}, {"X", 22600}, {"Y", 22700}, {"Z", 22800},
};

// Returns the lowest free number in von..bis, or 0 when all are taken.
int ersteFreie(const QSet<int>& belegt, int von, int bis)
{
    for (int n = von; n <= bis; ++n)
        if (!belegt.contains(n))
            return n;
    return 0;
}

} // namespace

// For example, "Schmidt" gives 22000 via "SCH", "Stein" gives 22100 via "ST", "Sauer" gives 21900,
// and "3D Druck" gives 0.
int KundenblockStart(const QString& bezeichnung)
{
    const QString name = GrossSchreiben(bezeichnung.trimmed());
    for (int i = int(std::size(kBloecke)) - 1; i >= 0; --i)
        if (name.startsWith(QLatin1String(kBloecke[i].anfang)))
            return kBloecke[i].start;
    return 0;
}

// Returns 0 for other kinds or when no number is free, which KontoSpeichern reports as the maximum
// being reached.
int NaechsteKontonummer(storage::Datenbank& archiv, int kontoArt, const QString& bezeichnung)
{
    int von = 0;
    int bis = 0;
    switch (kontoArt) {
    case KontoArt::Lieferant: von = 94000; bis = 99999; break;
    case KontoArt::LieferantKosten: von = 89000; bis = 89999; break;
    case KontoArt::Kunde:
        if (bezeichnung.trimmed().isEmpty()) {
            von = 10000;
            bis = 69999;
        } else if (const int start = KundenblockStart(bezeichnung); start > 0) {
            // Each block ends one below the next block's start; Z ends at 22899.
            von = start;
            // For example, start 21900 (S) finds 22000 as the next start, so the block is
            // 21900–21999.
            int naechster = 22900;
            for (const auto& b : kBloecke)
                if (b.start > start && b.start < naechster)
                    naechster = b.start;
            bis = naechster - 1;
        } else {
            von = 29000;
            bis = 69999;
        }
        break;
    default:
        return 0;
    }
    // Any row counts, whichever company or visibility.
    const QSet<int> belegt = KontenSpeicher(archiv).belegteNummern(kontoArt, kontoArt == KontoArt::Kunde ? 10000 : von,
                                                                   kontoArt == KontoArt::Kunde ? 69999 : bis);
    int nummer = ersteFreie(belegt, von, bis);
    // For example, when the S block 21900–21999 is full, the search continues at 23000, above all
    // letter blocks.
    if (nummer == 0 && kontoArt == KontoArt::Kunde)
        nummer = ersteFreie(belegt, 23000, 69999);
    return nummer;
}

} // namespace kivo
