/*
 * Turns the rows of a delimited or fixed-width file into staging rows and import statistics.
 * CsvAnalyse builds the column descriptions, reads the text with CsvLesen, then filters each row
 * (faulty, wrong text key, closed or other month), checks its accounts against the import context,
 * copies the configured fields with feldSetzen and sets amount, side, accounts and booking text.
 * Counters in Bankstatistik are raised along the way, so gesamt covers every record while
 * importierbar covers only the rows returned. A DATEV batch takes its booking year from the file's
 * header line and its side from its own debit/credit column.
 */
#include "import/CsvImport.h"
#include "import/Zeitraum.h"
#include "import/CsvLeser.h"

namespace kivo {

namespace {


// Examples: 12345 and 95000 count, 70000 does not.
bool personenkonto(int konto) { return (konto >= 10000 && konto <= 69999) || (konto >= 90000 && konto <= 99999); }

// New, unknown or barred accounts as the statistics count them; unknown
// general-ledger and barred accounts are not taken over.
void kontoPruefen(const ImportKontext& k, int& konto, Bankstatistik& s)
{
    // 0 stands for no account and is neither checked nor counted.
    if (konto == 0)
        return;
    if (k.gesperrteKonten.contains(konto)) {
        konto = 0;
        ++s.fehlerhaft;
        return;
    }
    // Only unknown accounts go on. An unknown personal account is counted and kept; an unknown
    // general-ledger account is counted and set to 0; a number that is neither stays unchanged and
    // uncounted.
    if (k.kontoVorhanden(konto))
        return;
    if (personenkonto(konto)) {
        ++s.neuePersonenkonten;
    } else if (k.sachkonto(konto)) {
        ++s.neueSachkonten;
        konto = 0;
    }
}

// Anything but "A", including an empty side, becomes "A".
QString seiteGedreht(const QString& seite) { return seite == QLatin1String("A") ? QStringLiteral("E") : QStringLiteral("A"); }

// Writes a value into the staging field the interface names (ignoring case);
// a name the staging tables do not have is skipped.
void feldSetzen(StagingZeile& z, const QString& feld, const QVariant& wert)
{
    const QString n = feld.toLower();
    if (n == QLatin1String("belegdatum")) z.belegdatum = wert.toDate();
    else if (n == QLatin1String("konto")) z.konto = wert.toInt();
    else if (n == QLatin1String("gkonto")) z.gkonto = wert.toInt();
    else if (n == QLatin1String("buchungstext")) z.buchungstext = wert.toString().trimmed().left(255);
    else if (n == QLatin1String("betrag")) z.betrag = wert.value<Betrag>();
    else if (n == QLatin1String("buchungsseite")) z.seite = wert.toString().left(1);
    else if (n == QLatin1String("steuer")) z.steuer = wert.toString() == QLatin1String("00") ? QStringLiteral("0") : wert.toString().left(10);
    else if (n == QLatin1String("belegnummer")) z.belegnummer = wert.toString().left(30);
    else if (n == QLatin1String("rechnungsnummer")) z.rechnungsnummer = wert.toString().trimmed().left(30);
    else if (n == QLatin1String("bemerkung")) z.bemerkung = wert.toString().left(255);
    else if (n == QLatin1String("skontosatz")) {
        // A decimal comma is accepted; unreadable text gives 0, and a rate above 100 is dropped to
        // 0.
        const double satz = wert.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        z.skontosatz = satz > 100.0 ? 0.0 : satz;
    }
    else if (n == QLatin1String("mt940_auszug")) z.auszug = wert.toInt();
    else if (n == QLatin1String("mt940_blatt")) z.blatt = wert.toInt();
    else if (n == QLatin1String("mt940_empfaenger")) z.empfaenger = wert.toString().left(255);
    else if (n == QLatin1String("mt940_verwendung")) z.verwendung = wert.toString();
    else if (n == QLatin1String("mt940_bankleitzahl")) z.bankleitzahl = wert.toString().left(20);
    else if (n == QLatin1String("mt940_kontonummer")) z.kontonummer = wert.toString().left(40);
    else if (n == QLatin1String("mt940_saldo")) z.saldo = wert.value<Betrag>();
}

} // namespace

QString CsvBuchungstext(int textwahl, const QString& spalte2, const QString& spalte7, const QString& zweck)
{
    QString text;
    // The default covers 0 and any unknown choice.
    switch (textwahl) {
    case 1: text = zweck; break;
    case 2: text = spalte2; break;
    // Trimmed so that an empty payee leaves no leading space.
    case 3: text = (spalte7 + QLatin1Char(' ') + zweck).trimmed(); break;
    case 4: return QString();
    default: text = spalte7; break;
    }
    // Whitespace-only text counts as empty; column 2 may itself be empty.
    if (text.trimmed().isEmpty())
        text = spalte2;
    return text.left(255);
}

CsvErgebnis CsvAnalyse(const ImportKontext& k, const tImportFormat& format, const QList<tSpalte>& benoetigt, const QString& text)
{
    CsvErgebnis e;
    Bankstatistik& s = e.statistik;
    s.bankleitzahl = QStringLiteral("Importdaten");
    const QList<tsnSpaltenTyp> spalten = CsvSpalten(benoetigt);
    // The index into the configured column list, not the file position; -1 when the import column
    // is not configured.
    auto spalteNr = [&](QLatin1StringView importSpalte) {
        for (int i = 0; i < spalten.size(); ++i)
            if (spalten[i].importSpalte == importSpalte)
                return i;
        return -1;
    };
    const int iDatum = spalteNr(QLatin1StringView("BELEGDATUM")), iKonto = spalteNr(QLatin1StringView("KONTO")),
              iGkonto = spalteNr(QLatin1StringView("GKONTO")), iZaehler = spalteNr(QLatin1StringView("BELEGZAEHLER")),
              iBetrag = spalteNr(QLatin1StringView("BETRAG"));
    const bool liefertKonten = iKonto >= 0 || iGkonto >= 0;

    tsnOptionen o;
    o.ersteZeile = format.ErsteZeile;
    o.ueberschriftZeile = format.UeberschriftZeile;
    // No separator means fixed widths; otherwise only its first character is used.
    o.festeBreite = format.SpaltenTrenner.isEmpty();
    if (!o.festeBreite)
        o.trenner = format.SpaltenTrenner[0];
    if (format.DatevCSVFormat) {
        o.jahr = DatevCsvJahr(text);
        if (o.jahr == 0) {
            e.fehler = QStringLiteral("Die Importdatei wurde abgelehnt, weil das Buchungsjahr in der Datei nicht eindeutig ermittelt werden konnte.\r"
                                      "Evtl. sind in der Datei Buchungen für mehr als ein Jahr enthalten. Das ist nicht zulässig!");
            return e;
        }
    }
    const tsnListe liste = CsvLesen(text, o, spalten);
    // File columns the rules know by their title.
    int iTextschluessel = -1;
    QList<int> zweckSpalten;
    // Titles are matched upper-cased; purpose columns keep their file order. They are read from
    // the raw fields, which stay empty for fixed-width files.
    for (int i = 0; i < liste.ueberschrift.size(); ++i) {
        const QString titel = liste.ueberschrift[i].toUpper();
        if (titel == QStringLiteral("TEXTSCHLÜSSEL"))
            iTextschluessel = i;
        else if (titel.startsWith(QLatin1String("VERWENDUNGSZWECK")))
            zweckSpalten << i;
    }

    for (const tsnZeile& r : liste.zeilen) {
        // Every record counts in gesamt, also those skipped below.
        ++s.gesamt;
        if (!r.fehler.isEmpty()) {
            ++s.fehlerhaft;
            e.unlesbar << QStringLiteral("Zeile %1: %2").arg(r.zeilennummer).arg(r.fehler);
            continue;
        }
        const QDate datum = iDatum >= 0 ? r.werte[iDatum].toDate() : QDate();
        // The file's period is widened before any filter, so it spans skipped rows too.
        ZeitraumErweitern(s.von, s.bis, datum);
        // With a text-key column, a row whose key is missing, not a number or 0 is left out
        // without counting as faulty.
        if (iTextschluessel >= 0) {
            bool ok = false;
            const int ts = r.felder.value(iTextschluessel).trimmed().toInt(&ok);
            if (!ok || ts == 0)
                continue;
        }
        // Rows without a date or in a closed month are skipped silently.
        if (!datum.isValid() || k.monatAbgeschlossen(datum.month(), datum.year()))
            continue;
        // A plain file must lie in the context's month; a DATEV batch may span its one year.
        if (!format.DatevCSVFormat && (datum.month() != k.monat || datum.year() != k.jahr))
            continue;

        if (iZaehler >= 0 && r.werte[iZaehler].toString().trimmed().toInt() != 0)
            ++s.belegnummern;
        QStringList zweckTeile;
        for (int i : zweckSpalten)
            if (!r.felder.value(i).isEmpty())
                zweckTeile << r.felder.value(i);
        const QString zweck = zweckTeile.join(QLatin1Char(' '));
        int konto = iKonto >= 0 ? r.werte[iKonto].toInt() : 0;
        int gkonto = iGkonto >= 0 ? r.werte[iGkonto].toInt() : 0;

        // A mismatch is only counted; the row is still imported.
        if (liefertKonten && !format.DatevCSVFormat) {
            if (!k.kontenPassen(k.bereichsart, konto, gkonto))
                ++s.unpassend;
            else if (k.bereichsart == 1
                     && ((k.geldkontoBereich(konto) && konto != k.geldkonto) || (k.geldkontoBereich(gkonto) && gkonto != k.geldkonto)))
                ++s.unpassend;
        }
        if (liefertKonten) {
            kontoPruefen(k, konto, s);
            kontoPruefen(k, gkonto, s);
        }

        StagingZeile z;
        z.bereich = format.DatevCSVFormat ? k.bereichFuerKonten(konto, gkonto) : k.bereichID;
        for (int i = 0; i < spalten.size(); ++i) {
            const tsnSpaltenTyp& sp = spalten[i];
            // The counter is kept only when importing it is allowed and it is not 0; it never goes
            // through feldSetzen.
            if (sp.importSpalte == QLatin1String("BELEGZAEHLER")) {
                const int zaehler = r.werte[i].toString().trimmed().toInt();
                if (k.belegnummerImportieren && zaehler != 0)
                    z.belegzaehler = zaehler;
                continue;
            }
            feldSetzen(z, sp.name, r.werte[i]);
        }
        // Replaces whatever feldSetzen wrote with the checked accounts, so a 0 from kontoPruefen
        // sticks.
        z.konto = konto;
        z.gkonto = gkonto;
        // Replaces any amount and side feldSetzen may have written.
        if (iBetrag >= 0) {
            const Betrag b = r.werte[iBetrag].value<Betrag>();
            if (format.DatevCSVFormat) {
                // SollHabenSpalte counts from 1.
                const QString kennzeichen = r.felder.value(format.SollHabenSpalte - 1);
                z.seite = kennzeichen.compare(k.sollHaben, Qt::CaseInsensitive) == 0 ? QStringLiteral("A") : QStringLiteral("E");
                z.betrag = b;
            } else {
                // Example: with "S", -12,50 gives side "A" and 12,50; with any other setting,
                // +12,50 gives "A" and -12,50 gives "E".
                const bool soll = k.sollHaben == QLatin1String("S");
                z.seite = (b >= Betrag()) == soll ? QStringLiteral("E") : QStringLiteral("A");
                z.betrag = b < Betrag() ? -b : b;
            }
        }
        if (k.belegnummerImportieren && z.belegnummer.isEmpty() && z.belegzaehler != 0)
            z.belegnummer = QString::number(z.belegzaehler);
        if (liefertKonten) {
            // The accounts stay only when konto is a nonzero general-ledger account and gkonto is
            // not the cash account; otherwise they are swapped and the side turned. A row with
            // konto 0 is therefore always swapped.
            if (!(z.gkonto != k.geldkonto && z.konto != 0 && k.sachkonto(z.konto))) {
                std::swap(z.konto, z.gkonto);
                z.seite = seiteGedreht(z.seite);
            }
        } else {
            // Without account columns the cash account becomes konto and gkonto stays 0.
            z.konto = k.geldkonto;
        }
        if (k.textwahlSichtbar) {
            // Columns 2 and 7 are the second and seventh configured columns, not file columns;
            // fewer configured columns give empty text.
            const QString spalte2 = spalten.size() > 1 ? r.werte[1].toString().trimmed() : QString();
            const QString spalte7 = spalten.size() > 6 ? r.werte[6].toString().trimmed() : QString();
            z.buchungstext = CsvBuchungstext(k.textwahl, spalte2, spalte7, zweck);
        }
        if (z.verwendung.isEmpty())
            z.verwendung = zweck;
        ++s.importierbar;
        // The import period covers only the rows returned.
        ZeitraumErweitern(s.importVon, s.importBis, datum);
        e.zeilen << z;
    }
    return e;
}

} // namespace kivo
