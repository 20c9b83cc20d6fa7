/*
 * Reads delimited or fixed-width text into typed rows for the import. CsvSpalten turns the
 * configured columns into descriptions, taking the type from the import column name and
 * fixed-width starts from the summed lengths. CsvLesen cuts the text into records, where quoted
 * fields may span lines, finds each column by its configured position or by its header title, and
 * converts the raw text with wertLesen. Amounts go from German notation through
 * DeutscherBetragLesen to PunktDezimalLesen and end up in cents; dates go through CsvDatum. A row
 * keeps only its first amount error and still receives every value.
 */
#include "import/CsvLeser.h"
#include "common/Texte.h"

namespace kivo {

namespace {
// Expects upper-case names, which CsvSpalten supplies.
CsvTyp typFuer(const QString& importSpalte)
{
    if (importSpalte == QLatin1String("BETRAG") || importSpalte == QLatin1String("MT940_SALDO"))
        return CsvTyp::Dezimal;
    if (importSpalte == QLatin1String("BELEGDATUM"))
        return CsvTyp::Datum;
    if (importSpalte == QLatin1String("KONTO") || importSpalte == QLatin1String("GKONTO"))
        return CsvTyp::Ganzzahl;
    return CsvTyp::Text;
}

QVariant wertLesen(const tsnSpaltenTyp& s, QStringView roh, int jahr, QString* fehler)
{
    const QStringView t = roh.trimmed();
    switch (s.typ) {
    case CsvTyp::Ganzzahl: {
        bool ok = false;
        const int n = t.toInt(&ok);
        // A value that is not a number reads as 0 without an error.
        return ok ? n : 0;
    }
    case CsvTyp::Dezimal: {
        Betrag b;
        // The error text is shared by all columns of a row, so only its first bad amount is
        // reported; the value becomes zero. An empty cell reads as zero without any error.
        if (!DeutscherBetragLesen(t, b)) {
            if (fehler && fehler->isEmpty())
                *fehler = QStringLiteral("\"%1\" ist kein Betrag").arg(t.left(40));
            b = Betrag();
        }
        return QVariant::fromValue(b);
    }
    // Unreadable dates give an invalid QDate and no error; CsvAnalyse skips such rows.
    case CsvTyp::Datum: return CsvDatum(t, jahr);
    case CsvTyp::Text: break;
    }
    return t.toString();
}
// Where the record from anfang ends (its line break, -1 at the end of the
// text) and how many line breaks its quoted fields hold. A double quote
// opens a quoted field only at a field's start; inside, a doubled one
// stands for itself and a single one closes the field.
std::pair<qsizetype, int> satzEnde(QStringView text, qsizetype anfang, QChar trenner)
{
    int umbrueche = 0;
    bool feldanfang = true, zitiert = false;
    // Example: a;"x, a line break, y";b and a line break returns the second break with 1 counted.
    // A quote after spaces or tabs at a field's start still opens; a quote inside a field is
    // literal. A "\r" before the break stays in the record.
    for (qsizetype i = anfang; i < text.size(); ++i) {
        const QChar c = text[i];
        if (zitiert) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                    ++i;
                else
                    zitiert = false;
            } else if (c == QLatin1Char('\n')) {
                ++umbrueche;
            }
            continue;
        }
        if (c == QLatin1Char('\n'))
            return {i, umbrueche};
        if (c == trenner)
            feldanfang = true;
        else if (c == QLatin1Char('"') && feldanfang)
            zitiert = true;
        else if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            feldanfang = false;
    }
    // An unclosed quote runs the record to the end of the text.
    return {-1, umbrueche};
}
} // namespace

QStringList CsvFelder(QStringView zeile, QChar trenner)
{
    QStringList felder;
    // Every quote toggles the flag, so a doubled quote toggles it twice and leaves it unchanged.
    bool inAnfuehrung = false;
    qsizetype anfang = 0;
    auto feld = [&](qsizetype ende) {
        QStringView f = zeile.mid(anfang, ende - anfang).trimmed();
        // One quote is stripped from each end independently; doubled quotes collapse only when
        // both ends were quotes. Example: "say ""hi""" becomes say "hi".
        const bool umschlossen = f.size() >= 2 && f.startsWith(QLatin1Char('"')) && f.endsWith(QLatin1Char('"'));
        if (f.startsWith(QLatin1Char('"')))
            f = f.mid(1);
        if (f.endsWith(QLatin1Char('"')))
            f.chop(1);
        QString s = f.toString();
        if (umschlossen)
            s.replace(QLatin1String("\"\""), QLatin1String("\""));
        felder << s;
    };
    for (qsizetype i = 0; i < zeile.size(); ++i) {
        const QChar c = zeile[i];
        if (c == QLatin1Char('"'))
            inAnfuehrung = !inAnfuehrung;
        else if (c == trenner && !inAnfuehrung) {
            feld(i);
            anfang = i + 1;
        }
    }
    feld(zeile.size());
    return felder;
}

QList<tsnSpaltenTyp> CsvSpalten(const QList<tSpalte>& benoetigt)
{
    QList<tsnSpaltenTyp> spalten;
    // Starts count from 1: lengths 10, 8 and 6 give starts 1, 11 and 19.
    int start = 1;
    for (const tSpalte& s : benoetigt) {
        tsnSpaltenTyp t;
        t.name = s.ImportSpaltenName;
        t.titel = s.DateiSpalte;
        t.importSpalte = s.ImportSpalte.toUpper();
        t.position = s.SpalteInImportDatei;
        t.laenge = s.Laenge;
        t.start = start;
        t.typ = typFuer(t.importSpalte);
        start += s.Laenge;
        spalten << t;
    }
    return spalten;
}

bool PunktDezimalLesen(QStringView t, Betrag& betrag)
{
    t = t.trimmed();
    bool negativ = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negativ = t[0] == QLatin1Char('-');
        t = t.mid(1);
    }
    qint64 ganz = 0, cent = 0;
    qsizetype i = 0;
    bool ziffern = false;
    for (; i < t.size() && t[i].isDigit(); ++i, ziffern = true)
        if ((ganz = ganz * 10 + t[i].digitValue()) > Betrag::kMaxCent / 100)
            return false;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        int stellen = 0;
        bool aufrunden = false;
        // The first two fraction digits are kept and a third rounds half up; later digits are
        // ignored. "12.345" gives 1235 cents, "12.5" gives 1250.
        for (; i < t.size() && t[i].isDigit(); ++i, ++stellen, ziffern = true) {
            if (stellen < 2)
                cent = cent * 10 + t[i].digitValue();
            else if (stellen == 2)
                aufrunden = t[i].digitValue() >= 5;
        }
        if (stellen == 1)
            cent *= 10;
        if (aufrunden)
            ++cent;
    }
    // At least one digit and nothing trailing: ".5" is 50 cents and "12." is 1200, while "12a"
    // fails.
    if (!ziffern || i != t.size())
        return false;
    betrag = Cent(negativ ? -(ganz * 100 + cent) : ganz * 100 + cent);
    return true;
}

bool DeutscherBetragLesen(QStringView text, Betrag& betrag)
{
    const QStringView t = text.trimmed();
    // Empty text is a valid zero.
    if (t.isEmpty()) {
        betrag = Betrag();
        return true;
    }
    qsizetype i = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')) ? 1 : 0;
    // The whole part: digits, or groups of three after the first when points separate them.
    QString punktform = t.left(i).toString();
    qsizetype gruppe = 0;
    bool punkte = false, ziffern = false;
    // Points may separate digit groups: a first group of up to three digits, then exactly three.
    // "1.234,56" is accepted; "12.34" and "1234.567" fail.
    for (; i < t.size() && t[i] != QLatin1Char(','); ++i) {
        if (t[i].isDigit() && t[i].unicode() < 128) {
            punktform += t[i];
            ++gruppe;
            ziffern = true;
        } else if (t[i] == QLatin1Char('.') && ziffern && (punkte ? gruppe == 3 : gruppe <= 3)) {
            punkte = true;
            gruppe = 0;
        } else {
            return false;
        }
    }
    if (!ziffern || (punkte && gruppe != 3))
        return false;
    // After the comma, only ASCII digits and at least one; a second comma fails.
    if (i < t.size()) {
        const QStringView nachkomma = t.sliced(i + 1);
        if (nachkomma.isEmpty())
            return false;
        for (const QChar c : nachkomma)
            if (!c.isDigit() || c.unicode() >= 128)
                return false;
        punktform += QLatin1Char('.') + nachkomma.toString();
    }
    // Rounding and range come from the point form: "-1.234,567" becomes "-1234.567", that is
    // -123457 cents.
    return PunktDezimalLesen(punktform, betrag);
}

Betrag CsvDezimal(QStringView text)
{
    Betrag b;
    // A failure reads as zero, the same as a true zero.
    return DeutscherBetragLesen(text, b) ? b : Betrag();
}

QDate CsvDatum(QStringView text, int jahr)
{
    QString t = text.trimmed().toString();
    if (t.isEmpty())
        return QDate();
    // "512" becomes "0512": day 5 of month 12.
    if (t.size() == 3 && NurZiffern(t))
        t.prepend(QLatin1Char('0'));
    // All digits: ddmm in the given year, ddmmyy in the 2000s, ddmmyyyy; other lengths and
    // impossible days or months give an invalid date.
    if (NurZiffern(t)) {
        const int tag = t.left(2).toInt(), monat = t.mid(2, 2).toInt();
        if (t.size() == 4)
            return QDate(jahr, monat, tag);
        if (t.size() == 6)
            return QDate(2000 + t.mid(4, 2).toInt(), monat, tag);
        if (t.size() == 8)
            return QDate(t.mid(4, 4).toInt(), monat, tag);
        return QDate();
    }
    const QStringList teile = t.split(QLatin1Char('.'));
    if (teile.size() != 3)
        return QDate();
    bool ok1 = false, ok2 = false, ok3 = false;
    const int tag = teile[0].toInt(&ok1), monat = teile[1].toInt(&ok2);
    int j = teile[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return QDate();
    // Two-digit years are taken as 2000 to 2099.
    if (j <= 99)
        j += 2000;
    return QDate(j, monat, tag);
}

tsnListe CsvLesen(const QString& text, const tsnOptionen& o, const QList<tsnSpaltenTyp>& spalten)
{
    tsnListe liste;
    const QStringView alles(text);
    qsizetype anfang = 0;
    int nummer = 0;
    QList<int> positionen;
    while (anfang < alles.size()) {
        // Fixed-width records end at the next line break; quotes play no part there.
        const auto [ende, umbrueche] = o.festeBreite ? std::pair{alles.indexOf(QLatin1Char('\n'), anfang), 0} : satzEnde(alles, anfang, o.trenner);
        const qsizetype bis = ende < 0 ? alles.size() : ende;
        QStringView zeile = alles.mid(anfang, bis - anfang);
        anfang = bis + 1;
        ++nummer;
        // Header and first-row settings compare with the physical line a record starts on; a
        // multi-line record advances the count by its inner breaks.
        const int erste = nummer;
        nummer += umbrueche;
        if (zeile.endsWith(QLatin1Char('\r')))
            zeile.chop(1);
        if (erste == o.ueberschriftZeile) {
            // A fixed-width header is still split at ";".
            liste.ueberschrift = CsvFelder(zeile, o.festeBreite ? QLatin1Char(';') : o.trenner);
            continue;
        }
        if (erste < o.ersteZeile || zeile.trimmed().isEmpty())
            continue;
        // Positions are fixed at the first data row, so the header must come before it; an unknown
        // title gives 0, which is out of range and yields an empty value.
        if (positionen.isEmpty())
            for (const tsnSpaltenTyp& s : spalten)
                positionen << (s.position > 0 ? s.position : int(liste.ueberschrift.indexOf(s.titel)) + 1);
        tsnZeile z;
        z.zeilennummer = erste;
        if (!o.festeBreite)
            z.felder = CsvFelder(zeile, o.trenner);
        z.werte.reserve(spalten.size());
        for (int i = 0; i < spalten.size(); ++i) {
            const tsnSpaltenTyp& s = spalten[i];
            QStringView roh;
            // start counts from 1; a short line gives a shorter or empty view.
            if (o.festeBreite)
                roh = zeile.mid(s.start - 1, s.laenge);
            else if (positionen[i] >= 1 && positionen[i] <= z.felder.size())
                roh = z.felder[positionen[i] - 1];
            z.werte << wertLesen(s, roh, o.jahr, &z.fehler);
        }
        liste.zeilen << std::move(z);
    }
    return liste;
}

int DatevCsvJahr(const QString& text)
{
    const qsizetype ende = text.indexOf(QLatin1Char('\n'));
    // Only the first line is read, split at ";".
    const QStringList felder = CsvFelder(QStringView(text).left(ende < 0 ? text.size() : ende).trimmed(), QLatin1Char(';'));
    if (felder.size() < 16)
        return 0;
    const QString& von = felder[14];
    const QString& bis = felder[15];
    // Fields 15 and 16 must be eight digits each and begin with the same four digits, which are
    // then returned as the year.
    if (von.size() != 8 || bis.size() != 8 || !NurZiffern(von) || !NurZiffern(bis) || von.left(4) != bis.left(4))
        return 0;
    return von.left(4).toInt();
}

} // namespace kivo
