/*
 * Parses the payment-date field and checks how an invoice amount is split into due dates.
 * ZVDatumAusText fills missing parts from heute and reports validity through gueltig.
 * FaelligkeitRest sums the rows, and both checks build on it: one runs when an amount field is
 * left, the other on the final OK.
 */
#include "payments/Faelligkeiten.h"

#include "booking/Eingabe.h"

#include <cmath>

namespace kivo {

QDate ZVDatumAusText(const QString& text, const QDate& heute, bool* gueltig)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Points are inserted only into point-free input longer than two characters: "0501" becomes
    // "05.01", and "05012024" becomes "05.01.2024". "12" stays a bare day, while "501" becomes
    // "50.1", which is no valid date.
    if (!t.contains(QLatin1Char('.')) && t.size() > 2) {
        const bool lang = t.size() >= 5;
        t.insert(2, QLatin1Char('.'));
        if (lang)
            t.insert(5, QLatin1Char('.'));
    }
    const QStringList teile = t.split(QLatin1Char('.'));
    bool ok = true;
    auto zahl = [&](int i, int ersatz, bool fehltErlaubt) {
        // A part beyond the split takes its fallback without an error. An empty or non-numeric
        // part sets ok to false.
        if (i >= teile.size() || (teile[i].isEmpty() && fehltErlaubt && i == 2))
            return ersatz;
        bool z = false;
        const int w = teile[i].toInt(&z);
        if (!z) {
            ok = false;
            return ersatz;
        }
        return w;
    };
    const int tag = zahl(0, 1, false);
    // "5" is the 5th of this month; "5." has an empty month and is no date.
    const int monat = teile.size() < 2 ? heute.month() : zahl(1, heute.month(), false);
    int jahr = heute.year();
    // An empty year part, as in "05.01.", keeps the current year. Two-digit years add 2000, so
    // "24" is 2024, but "124" stays year 124.
    if (teile.size() >= 3 && !teile[2].isEmpty()) {
        jahr = zahl(2, heute.year(), false);
        if (ok && teile[2].size() == 2)
            jahr += 2000;
    }
    QDate d(jahr, monat, tag);
    // An impossible date such as 31.02 falls back to the first of the current month and is
    // reported invalid.
    if (!d.isValid()) {
        ok = false;
        d = QDate(heute.year(), heute.month(), 1);
    }
    if (gueltig)
        *gueltig = ok;
    return d;
}

Betrag FaelligkeitRest(Betrag rechnungsbetrag, const QList<FaelligkeitsTeil>& teile)
{
    Betrag summe;
    for (const auto& t : teile)
        summe += t.betrag;
    // Positive when the rows leave part of the invoice open, negative when they exceed it.
    return rechnungsbetrag - summe;
}

QString FaelligkeitBetragPruefen(Betrag rechnungsbetrag, const QList<FaelligkeitsTeil>& teile)
{
    if (FaelligkeitRest(rechnungsbetrag, teile).istNegativ())
        return QStringLiteral("Der Restbetrag darf nicht negativ sein!");
    return QString();
}

QString FaelligkeitenPruefen(Betrag rechnungsbetrag, const QList<FaelligkeitsTeil>& teile)
{
    // Dates are compared with the first row's date; a row with a zero amount may carry any date.
    const QDate erste = teile.isEmpty() ? QDate() : teile.first().datum;
    // Rows are checked in order, so the first failing row decides which message appears.
    for (const auto& t : teile) {
        if (!t.betrag.istNull() && erste.isValid() && t.datum.isValid() && t.datum < erste)
            return QStringLiteral("Datum liegt vor der ersten Fälligkeit!");
        if (t.betrag.istNegativ())
            return QStringLiteral("Negative Beträge sind nicht zulässig!");
    }
    // Even when every row is valid, any remainder, positive or negative, fails the OK.
    if (!FaelligkeitRest(rechnungsbetrag, teile).istNull())
        return QStringLiteral("Der Rechnungsbetrag (%1) ist nicht komplett aufgeteilt!").arg(rechnungsbetrag.text());
    return QString();
}

} // namespace kivo
