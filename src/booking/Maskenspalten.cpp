/*
 * Holds the booking line's column table, two date helpers, and the checks run when a cell of the
 * line is left. Each check returns a ZellenPruefung: either ok with the cell text rewritten to its
 * normal form, or refused with the original text and a text for the error label. The amount, date
 * and side checks need only the text. The counter-account check also consults the range limits,
 * and KontoZellePruefen also asks the data module whether the account exists.
 */
#include "booking/Maskenspalten.h"

#include "booking/Eingabe.h"
#include "booking/Pruefungen.h"
#include "common/Kontenarten.h"
#include "common/Kontenbereichsgrenzen.h"
#include "common/ProgrammStatus.h"

namespace kivo {

const QList<tBuchungsZeilenDaten>& BuchungsZeilenSpalten()
{
    const auto r = Qt::AlignRight | Qt::AlignVCenter;
    const auto l = Qt::AlignLeft | Qt::AlignVCenter;
    const auto c = Qt::AlignCenter;
    // The table is a function-local static built on the first call. Its order follows the Spalte
    // constants, e.g. entry 4 is the amount column.
    static const QList<tBuchungsZeilenDaten> spalten = {
        {QStringLiteral("Bel.Datum"), r, tsnTyp::tyDate, 70, true},
        {QStringLiteral("TS"), l, tsnTyp::tyString, 50, true},
        {QStringLiteral("Konto"), r, tsnTyp::tyInteger, 50, true},
        {QStringLiteral("GKonto"), r, tsnTyp::tyInteger, 50, true},
        {QStringLiteral("Betrag"), r, tsnTyp::tyDouble, 80, true},
        {QStringLiteral("E/A"), c, tsnTyp::tyString, 30, true},
        {QStringLiteral("Steuer"), c, tsnTyp::tyInteger, 50, true},
        {QStringLiteral("Bel."), r, tsnTyp::tyString, 55, true},
        {QStringLiteral("Nr."), l, tsnTyp::tyString, 65, true},
        {QStringLiteral("Erfassungstext"), l, tsnTyp::tyString, 50, true},
    };
    return spalten;
}

int ErstesEingabefeldSpalte(int erstesEingabefeld)
{
    // Option values 0, 2 and 3 start in the date, account and amount columns; 1 and any other
    // value start in TS.
    switch (erstesEingabefeld) {
    case 0: return Spalte::Datum;
    case 2: return Spalte::Konto;
    case 3: return Spalte::Betrag;
    default: return Spalte::TS;
    }
}

QDate DatumSchritt(const QDate& datum, int tage, int arbeitsMonat, int arbeitsJahr)
{
    if (!datum.isValid())
        return datum;
    const QDate neu = datum.addDays(tage);
    // If the step leaves the working month, the old date is kept, e.g. the last day of the month
    // plus one day. An invalid date comes back unchanged.
    return neu.month() == arbeitsMonat && neu.year() == arbeitsJahr ? neu : datum;
}

QDate TagImMonat(const QDate& datum, int monat, int jahr)
{
    const QDate erster(jahr, monat, 1);
    if (!datum.isValid())
        return erster;
    // The day is clamped, so day 31 moved to a 30-day month gives day 30. An invalid input date
    // gives the first of the month.
    return QDate(jahr, monat, qMin(datum.day(), erster.daysInMonth()));
}

ZellenPruefung BetragZellePruefen(const QString& text)
{
    Betrag betrag;
    if (!BetragAusText(text, betrag))
        return {false, text, QStringLiteral("Ungültiger Betrag!")};
    // Shown as it will be saved: "12" without comma is 0,12.
    return {true, text.trimmed().isEmpty() ? text : betrag.text(), {}};
}

ZellenPruefung DatumZellePruefen(const QString& text, int arbeitsMonat, int arbeitsJahr)
{
    const QDate d = DatumAusText(text, arbeitsMonat, arbeitsJahr);
    // A valid date from another month is refused the same way as unparsable text. On success the
    // cell is rewritten in dd.MM.yyyy form.
    if (!d.isValid() || d.month() != arbeitsMonat || d.year() != arbeitsJahr)
        return {false, text, QStringLiteral("Ungültiges Belegdatum!")};
    return {true, d.toString(QStringLiteral("dd.MM.yyyy")), {}};
}

ZellenPruefung SeiteZellePruefen(const QString& text)
{
    // Case and spaces are ignored, so " e" is accepted and rewritten as "E".
    const QString s = text.trimmed().toUpper();
    if (s != QStringLiteral("E") && s != QStringLiteral("A"))
        return {false, text, QStringLiteral("Zulässig sind: E (Einnahme) oder A (Ausgabe)!")};
    return {true, s, {}};
}

ZellenPruefung GegenkontoGeldkontoPruefen(const ProgrammStatus& status, const QString& text)
{
    bool zahl = false;
    const int konto = text.trimmed().toInt(&zahl);
    const int von = KontenbereichGrenzen(status, Bereich::Kasse).first;
    const int bis = KontenbereichGrenzen(status, Bereich::Bank).second;
    // Numbers from the cash range's lower limit up to the bank range's upper limit are refused. 0,
    // empty and non-numeric text pass and are only trimmed.
    if (zahl && konto != 0 && konto >= von && konto <= bis)
        return {false, text, QStringLiteral("Ungültiges Gegenkonto!")};
    return {true, text.trimmed(), {}};
}

ZellenPruefung KontoZellePruefen(const ProgrammStatus& status, storage::TDataModule1& dm, int bereichsart, int spalte,
                                 const QString& text)
{
    const QString t = text.trimmed();
    const QString fehler = spalte == Spalte::Konto ? QStringLiteral("Ungültiges Konto!") : QStringLiteral("Ungültiges Gegenkonto!");
    if (t.isEmpty())
        return {true, t, {}};
    bool zahl = false;
    const int konto = t.toInt(&zahl);
    if (!zahl)
        return {false, text, fehler};
    if (konto == 0)
        return {true, t, {}};
    bool erlaubt = true;
    // Kinds 1 and 2 accept any existing account. Kinds 3 and 4 restrict only the counter account,
    // and kind 5 restricts both columns. Any other kind passes without the existence check.
    switch (bereichsart) {
    case 1:
    case 2: erlaubt = true; break;
    // In invoice areas the account column holds the cost or revenue
    // account; only the counter account must be the supplier or customer.
    case 3: erlaubt = spalte == Spalte::Konto || IstLieferantenkonto(konto); break;
    case 4: erlaubt = spalte == Spalte::Konto || IstKundenkonto(konto); break;
    case 5:
        erlaubt = spalte == Spalte::Konto ? IstImKontenbereich(status, konto, Bereich::KostenbereichKonten)
                                          : IstKostenLieferantenkonto(konto);
        break;
    default: return {true, t, {}};
    }
    // An account that passes the kind rule must also exist as a general or personal account for
    // status.MNr.
    if (!erlaubt || !SachOderPersonenkontoVorhanden(dm, status.MNr, konto))
        return {false, text, fehler};
    return {true, t, {}};
}

} // namespace kivo
