/*
 * Produces receipt numbers. A mask is expanded into a prefix holding fiscal year, month, calendar
 * year and optionally statement and sheet. The counter is then drawn from the highest one stored
 * for that expanded mask within the numbering period. NaechsteBelegnummer chains these two steps
 * unless a fixed number is given. BelegnummerAusText reads a counter back from a number's trailing
 * digits.
 */
#include "booking/Belegnummern.h"
#include "booking/ErfassungenSpeicher.h"
#include "storage/Abfrage.h"

#include <QDateTime>

namespace kivo {

// With the fiscal year starting in month 7, March 2024 belongs to fiscal year 2023 and July 2024
// to 2024. A start of 1 makes the fiscal year the calendar year.
int Wirtschaftsjahr(int jahr, int monat, int wirtschaftsbeginn)
{
    return monat < wirtschaftsbeginn ? jahr - 1 : jahr;
}

QString BelegMaskeAufloesen(int jahr, int monat, int auszug, const QString& maske, int blatt, int wirtschaftsbeginn)
{
    QString text = maske;
    const QString wj = QStringLiteral("%1").arg(Wirtschaftsjahr(jahr, monat, wirtschaftsbeginn), 4, 10, QLatin1Char('0'));
    const QString kj = QStringLiteral("%1").arg(jahr, 4, 10, QLatin1Char('0'));
    auto ersetzen = [&text](const char* token, const QString& wert) {
        text.replace(QString::fromLatin1(token), wert, Qt::CaseInsensitive);
    };
    // Longer tokens go before shorter ones, since replacing "WW" first would split "WWWW". For
    // example, "WWWW/MM" with March 2024 and start 1 gives "2024/03". Letters of literal mask text
    // that match a token are replaced as well.
    ersetzen("WWWW", wj);
    ersetzen("WW", wj.mid(2, 2));
    ersetzen("MM", QStringLiteral("%1").arg(monat, 2, 10, QLatin1Char('0')));
    ersetzen("M", QString::number(monat));
    ersetzen("JJJJ", kj);
    ersetzen("JJ", kj.mid(2, 2));
    // With both statement and sheet 0, the A and B tokens stay in the text as typed.
    if (auszug != 0 || blatt != 0) {
        ersetzen("AA", QStringLiteral("%1").arg(auszug, 2, 10, QLatin1Char('0')));
        ersetzen("A", QString::number(auszug));
        ersetzen("BB", QStringLiteral("%1").arg(blatt, 2, 10, QLatin1Char('0')));
        ersetzen("B", QString::number(blatt));
    }
    return text;
}

int BelegZaehlerErmitteln(storage::Datenbank& daten, int monat, int jahr, const QString& maske, int belegNrNeuBeginnen,
                          int belegNrVergabe, int wirtschaftsbeginn)
{
    // The default period covers every date, so counting never restarts.
    QDate von(1900, 1, 1);
    QDate bis(9999, 12, 31);
    switch (belegNrNeuBeginnen) {
    case 2:
        von = QDate(jahr, 1, 1);
        bis = QDate(jahr, 12, 31);
        break;
    // Restart per fiscal year: March 2024 with start 7 gives 2023-07-01 to 2024-06-30.
    case 3: {
        von = QDate(Wirtschaftsjahr(jahr, monat, wirtschaftsbeginn), wirtschaftsbeginn, 1);
        bis = von.addYears(1).addDays(-1);
        break;
    }
    case 4:
        von = QDate(jahr, monat, 1);
        bis = von.addMonths(1).addDays(-1);
        break;
    default:
        break;
    }
    ErfassungenSpeicher speicher(daten);
    const int h = int(speicher.hoechsterBelegzaehler(maske, von, bis));
    // A belegNrVergabe below 2 proposes the counter after the highest. Otherwise the highest
    // itself is proposed again. An empty period (h 0) starts at 1 in both cases.
    const int naechster = (belegNrVergabe < 2 || h == 0) ? h + 1 : h;
    // Past the largest counter the mask takes, the first free one is proposed
    // rather than a number every later booking would refuse.
    if (naechster > kGroessterBelegzaehler) {
        const qint64 frei = speicher.ersterFreierBelegzaehler(maske, von, bis, kGroessterBelegzaehler);
        // When no free counter is found, the largest counter is proposed.
        return frei > 0 ? int(frei) : kGroessterBelegzaehler;
    }
    return naechster;
}

QString NaechsteBelegnummer(storage::Datenbank& daten, int jahr, int monat, int auszug, int belegNrNeuBeginnen, int belegNrVergabe,
                            int festeNummer, const QString& maske, int blatt, int wirtschaftsbeginn)
{
    // A fixed number skips both the mask and the database.
    if (festeNummer != 0)
        return QString::number(festeNummer);
    const QString aufgeloest = BelegMaskeAufloesen(jahr, monat, auszug, maske, blatt, wirtschaftsbeginn);
    return QString::number(BelegZaehlerErmitteln(daten, monat, jahr, aufgeloest, belegNrNeuBeginnen, belegNrVergabe, wirtschaftsbeginn));
}

// Scans back over trailing digits: "RE-2024-0042" gives 42, "ABC" gives 0. A digit run too long
// for int fails toInt and also gives 0.
int BelegnummerAusText(const QString& text)
{
    int ende = int(text.size());
    int anfang = ende;
    while (anfang > 0 && text[anfang - 1].isDigit())
        --anfang;
    if (anfang == ende)
        return 0;
    bool ok = false;
    const int wert = text.mid(anfang).toInt(&ok);
    return ok ? wert : 0;
}

} // namespace kivo
