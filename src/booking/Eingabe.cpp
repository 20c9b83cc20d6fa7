/*
 * Parses amounts and dates as typed in the mask. Both amount readers wrap Betrag::ausEingabe and
 * differ only in how a number without a decimal comma counts: as cents or as euros.
 */
#include "booking/Eingabe.h"
#include "booking/Buchung.h"

#include <QRegularExpression>

namespace kivo {

bool BetragAusText(const QString& text, Betrag& betrag)
{
    const auto gelesen = Betrag::ausEingabe(text, OhneKomma::Cent);
    betrag = gelesen.value_or(Betrag());
    return gelesen.has_value();
}

Betrag BetragAusEuroText(const QString& text)
{
    return Betrag::ausEingabe(text, OhneKomma::Euro).value_or(Betrag());
}

QDate DatumAusText(const QString& text, int arbeitsMonat, int arbeitsJahr)
{
    // KeepEmptyParts keeps "5..24" as three parts with an empty month, which then falls back to
    // the working month. More than three parts is unreadable.
    const QStringList teile = text.trimmed().split(QRegularExpression(QStringLiteral("[.,]")), Qt::KeepEmptyParts);
    if (teile.isEmpty() || teile.size() > 3)
        return QDate();
    bool ok = false;
    const int tag = teile[0].toInt(&ok);
    if (!ok)
        return QDate();
    int monat = arbeitsMonat;
    int jahr = arbeitsJahr;
    if (teile.size() > 1 && !teile[1].isEmpty()) {
        monat = teile[1].toInt(&ok);
        if (!ok)
            return QDate();
    }
    if (teile.size() > 2 && !teile[2].isEmpty()) {
        jahr = teile[2].toInt(&ok);
        if (!ok)
            return QDate();
        // Only the written length decides: "24" becomes 2024, while "024" stays the year 24.
        if (teile[2].size() <= 2)
            jahr += 2000;
    }
    // QDate rejects impossible days and months such as 31.2., so an out-of-range part also yields
    // an invalid date.
    return QDate(jahr, monat, tag);
}

} // namespace kivo
