/*
 * Applies a typed cell of the settlement window to its row by reusing the payment run's edit
 * rules. The text is parsed here, the row's item is wrapped in a temporary run entry, the rule
 * acts on that entry, and the item and edited flag are copied back. The rule's result, an error
 * text or a flag, is passed on unchanged.
 */
#include "payments/OPAusgleichEingabe.h"

#include "payments/Zahllauf.h"

namespace kivo {

namespace {

// The settlement list edits like the payment run's list: the same rules on the same item.
template<typename F>
auto alsLaufeintrag(OPAusgleichZeile& z, F&& regel)
{
    ZVEintrag e;
    e.posten = z.posten;
    // The temporary entry always counts as checked, so the rules treat the row as one chosen for
    // payment.
    e.markiert = true;
    e.bearbeitet = z.bearbeitet;
    const auto ergebnis = regel(e);
    // Only the item and the edited flag are kept; anything else the rule sets on the entry is
    // dropped.
    z.posten = e.posten;
    z.bearbeitet = e.bearbeitet;
    return ergebnis;
}

} // namespace

QString OPAusgleichZelleSetzen(OPAusgleichZeile& z, OPAusgleichFeld feld, const QString& text)
{
    switch (feld) {
    case OPAusgleichFeld::SkontoSatz: {
        bool ok = false;
        // A comma is accepted as the decimal separator, so " 2,5 " becomes 2.5. The range check is
        // left to the run's rule.
        const double satz = QString(text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok)
            return QStringLiteral("Ungültiger Skontosatz!");
        return alsLaufeintrag(z, [satz](ZVEintrag& e) { return ZVSkontoSatzSetzen(e, satz); });
    }
    case OPAusgleichFeld::Skonto: {
        const auto betrag = Betrag::ausEingabe(text, OhneKomma::Euro);
        if (!betrag)
            return QStringLiteral("Ungültiger Skontobetrag!");
        return alsLaufeintrag(z, [&](ZVEintrag& e) { return ZVSkontoBetragSetzen(e, *betrag); });
    }
    case OPAusgleichFeld::Zahlbetrag: {
        const auto betrag = Betrag::ausEingabe(text, OhneKomma::Euro);
        if (!betrag)
            return QStringLiteral("Ungültiger Zahlbetrag!");
        return alsLaufeintrag(z, [&](ZVEintrag& e) { return ZVZahlbetragSetzen(e, *betrag); });
    }
    }
    // Reached only for a value outside the three enumerators.
    return QString();
}

bool OPAusgleichRestbetragMoeglich(const OPAusgleichZeile& z, bool markiert, Betrag rest)
{
    // Only a checked item's payment counts in the remainder it would absorb.
    if (!markiert)
        return false;
    // The entry carries only the item.
    ZVEintrag e;
    e.posten = z.posten;
    return ZVRestbetragMoeglich(e, rest);
}

bool OPAusgleichRestbetragIstSkonto(OPAusgleichZeile& z, Betrag rest, Dialoge& dialoge)
{
    return alsLaufeintrag(z, [&](ZVEintrag& e) { return ZVRestbetragIstSkonto(e, rest, dialoge); });
}

} // namespace kivo
