/*
 * Classifies personal accounts by fixed number ranges, independent of the company's account plan,
 * and maps each kind to its table, range and display name; IstPersonenkonto goes through
 * PersonenkontoArt.
 */
#include "common/Kontenarten.h"

namespace kivo {

bool IstKundenkonto(int konto) { return konto >= 10000 && konto <= 69999; }
bool IstLieferantenkonto(int konto) { return konto >= 90000 && konto <= 99999; }
bool IstKostenLieferantenkonto(int konto) { return konto >= 80000 && konto <= 89999; }
bool IstPersonenkonto(int konto) { return PersonenkontoArt(konto) != KontoArt::Keine; }
bool IstEigenerLieferantenbereich(int konto) { return konto >= 94000 && konto <= 99999; }
bool IstEigenerKostenbereich(int konto) { return konto >= 89000 && konto <= 89999; }

int PersonenkontoArt(int konto)
{
    // The three ranges are disjoint, so at most one test succeeds; a number outside them, such as
    // 75000 or 0, gives Keine.
    if (IstLieferantenkonto(konto))
        return KontoArt::Lieferant;
    if (IstKundenkonto(konto))
        return KontoArt::Kunde;
    if (IstKostenLieferantenkonto(konto))
        return KontoArt::LieferantKosten;
    return KontoArt::Keine;
}

QString PersonenkontoTabelle(int kontoArt)
{
    switch (kontoArt) {
    case KontoArt::Lieferant:
    // Both supplier kinds share the Lieferanten table; only the number range tells them apart.
    case KontoArt::LieferantKosten: return QStringLiteral("Lieferanten");
    case KontoArt::Kunde: return QStringLiteral("Kunden");
    default: return QString();
    }
}

std::pair<int, int> PersonenkontoBereich(int kontoArt)
{
    switch (kontoArt) {
    case KontoArt::Lieferant: return {90000, 99999};
    case KontoArt::Kunde: return {10000, 69999};
    case KontoArt::LieferantKosten: return {80000, 89999};
    // An unknown kind, Keine included, gives (0, 0).
    default: return {0, 0};
    }
}

QString KontoArtName(int kontoArt)
{
    switch (kontoArt) {
    case KontoArt::Lieferant: return QStringLiteral("Lieferant");
    case KontoArt::Kunde: return QStringLiteral("Kunde");
    case KontoArt::LieferantKosten: return QStringLiteral("Lieferant (Kosten)");
    default: return QString();
    }
}

} // namespace kivo
