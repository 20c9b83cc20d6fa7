/*
 * Builds the text lines of the EXTF booking batch and the debtor/creditor master data, and cleans
 * values to the format's character rules. The column descriptions come from CSV resources compiled
 * into the library; each list is read once on first use and kept for the program's lifetime.
 * DatevKopfzeile, DatevSpaltenzeile and DatevBuchungszeile each return one semicolon-joined line.
 * The column-name line and every booking line walk the same field list, so their columns always
 * line up. DatevBelegfeld and DatevTextKuerzen report through geaendert whether the value had to
 * change.
 */
#include "transfer/DatevFormat.h"

#include <QFile>
#include <QStringEncoder>
#include <QStringList>

// The format descriptions live in the library's resources; a static library needs them pulled in.
void DatevRessourcenEinbinden()
{
    Q_INIT_RESOURCE(datev);
}

namespace kivo {

namespace {

QStringList ressourcenZeilen(const QString& pfad)
{
    // Registering here lets the ":/datev/" paths resolve whichever description is read first.
    DatevRessourcenEinbinden();
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Empty lines are dropped, so a trailing newline adds no row; a '\r' from CR LF line ends
    // stays on the line, and the callers' trimmed() removes it.
    QStringList zeilen = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!zeilen.isEmpty())
        zeilen.removeFirst();   // the column names of the description itself
    return zeilen;
}

// An invalid date gives an empty field rather than any date text.
QString datum(const QDate& d, const QString& format) { return d.isValid() ? d.toString(format) : QString(); }

} // namespace

const QList<DatevFeld>& DatevBuchungsfelder()
{
    // The lambda runs once, on the first call; an unreadable resource leaves the list empty for
    // good, and every booking line then has no columns.
    static const QList<DatevFeld> felder = [] {
        QList<DatevFeld> liste;
        for (const QString& zeile : ressourcenZeilen(QStringLiteral(":/datev/extf_buchungsstapel_fields.csv"))) {
            // nr;name;type;limit;precision;scale;required;date_format;regex;minimum (the pattern holds no ";")
            const QStringList t = zeile.trimmed().split(QLatin1Char(';'));
            // Rows need all ten fields; the tenth (minimum) must be present but is not stored.
            if (t.size() < 10)
                continue;
            DatevFeld f;
            f.nr = t[0].toInt();
            f.name = t[1];
            f.typ = t[2];
            f.laenge = t[3].toInt();
            f.stellen = t[4].toInt();
            f.nachkomma = t[5].toInt();
            // Only the exact text "true" marks a mandatory field.
            f.pflicht = t[6] == QStringLiteral("true");
            f.datumsformat = t[7];
            f.muster = t[8];
            liste << f;
        }
        return liste;
    }();
    return felder;
}

const QList<DatevStammSpalte>& DatevStammSpalten()
{
    static const QList<DatevStammSpalte> spalten = [] {
        QList<DatevStammSpalte> liste;
        for (const QString& zeile : ressourcenZeilen(QStringLiteral(":/datev/stammdaten_spalten.csv"))) {
            const QStringList t = zeile.trimmed().split(QLatin1Char(';'));
            // Field 0 is not used; a "1" in the third field marks a text column.
            if (t.size() == 3)
                liste << DatevStammSpalte{t[1], t[2] == QStringLiteral("1")};
        }
        return liste;
    }();
    return spalten;
}

QString DatevText(const QString& text)
{
    QString t = text;
    // Example: Ab"c becomes "Ab""c".
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// Pads to at least four digits: 42 gives "0042"; 12345 stays "12345".
QString DatevKonto(int konto) { return QStringLiteral("%1").arg(konto, 4, 10, QLatin1Char('0')); }

QString DatevKopfzeile(const DatevKopf& k)
{
    // leer writes two quote characters, while QString() leaves the field completely empty.
    const QString leer = DatevText(QString());
    const bool stapel = !k.stammdaten;
    // stapel picks category 21, "Buchungsstapel" and version 9, or category 16 and version 5. The
    // period, the "1" flag and the fixing flag are filled only for the batch. left() cuts the
    // texts to 2, 25, 30 and 2 characters.
    const QStringList felder = {
        DatevText(QStringLiteral("EXTF")), QStringLiteral("700"), stapel ? QStringLiteral("21") : QStringLiteral("16"),
        DatevText(stapel ? QStringLiteral("Buchungsstapel") : QStringLiteral("Debitoren/Kreditoren")),
        stapel ? QStringLiteral("9") : QStringLiteral("5"), k.erzeugt.toString(QStringLiteral("yyyyMMddhhmmsszzz")), QString(),
        DatevText(k.herkunft.left(2)), DatevText(k.exportiertVon.left(25)), leer, QString::number(k.berater),
        QString::number(k.mandant), datum(k.wjBeginn, QStringLiteral("yyyyMMdd")), QString::number(k.sachkontenlaenge),
        stapel ? datum(k.von, QStringLiteral("yyyyMMdd")) : QString(), stapel ? datum(k.bis, QStringLiteral("yyyyMMdd")) : QString(),
        DatevText(k.bezeichnung.left(30)), DatevText(k.diktatkuerzel.left(2)), stapel ? QStringLiteral("1") : QString(), QString(),
        stapel ? (k.festschreibung ? QStringLiteral("1") : QStringLiteral("0")) : QString(),
        stapel ? DatevText(QStringLiteral("EUR")) : leer, leer, leer, leer, leer, leer, QString(), QString(), leer, leer};
    return felder.join(QLatin1Char(';'));
}

QString DatevSpaltenzeile()
{
    QStringList namen;
    for (const DatevFeld& f : DatevBuchungsfelder())
        namen << f.name;
    return namen.join(QLatin1Char(';'));
}

QString DatevBuchungszeile(const DatevBuchung& b)
{
    QStringList werte;
    for (const DatevFeld& f : DatevBuchungsfelder()) {
        QString wert;
        // Only field numbers 1, 2, 7, 8, 9, 10, 11 and 14 get values; every other column stays
        // empty.
        switch (f.nr) {
        case 1: wert = b.umsatz.textOhneTausender(); break;
        case 2: wert = b.sollHaben; break;
        case 7: wert = DatevKonto(b.konto); break;
        case 8: wert = DatevKonto(b.gegenkonto); break;
        case 9: wert = b.buSchluessel; break;
        // Day and month only: 5 March gives "0503".
        case 10: wert = datum(b.belegdatum, QStringLiteral("ddMM")); break;
        case 11: wert = b.belegfeld1; break;
        case 14: wert = b.buchungstext; break;
        default: break;
        }
        // String columns are quoted even when empty, so an unused text column is written as "" and
        // a numeric one as nothing.
        werte << (f.typ == QStringLiteral("string") ? DatevText(wert) : wert);
    }
    return werte.join(QLatin1Char(';'));
}

QString DatevBelegfeld(const QString& roh, bool& geaendert)
{
    static const QList<QPair<QChar, QString>> umlaute = {
        {QChar(0xE4), QStringLiteral("ae")}, {QChar(0xF6), QStringLiteral("oe")}, {QChar(0xFC), QStringLiteral("ue")},
        {QChar(0xC4), QStringLiteral("AE")}, {QChar(0xD6), QStringLiteral("OE")}, {QChar(0xDC), QStringLiteral("UE")},
        {QChar(0xDF), QStringLiteral("ss")}};
    QString ergebnis;
    for (const QChar c : roh) {
        const ushort u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || QStringLiteral("$&%*+-/").contains(c)) {
            ergebnis += c;
            continue;
        }
        bool ersetzt = false;
        for (const auto& [zeichen, text] : umlaute)
            if (c == zeichen) {
                ergebnis += text;
                ersetzt = true;
            }
        // Any character not handled so far is dropped. Example: "Re. 12/ä_x#" gives "Re--12/ae-x".
        if (!ersetzt && QStringLiteral(". _,:").contains(c))
            ergebnis += QLatin1Char('-');
    }
    // The cut comes after spelling out, so "ae" counts as two of the 36 characters.
    ergebnis = ergebnis.left(36);
    geaendert = ergebnis != roh;
    return ergebnis;
}

QString DatevTextKuerzen(const QString& roh, int laenge, bool& geaendert)
{
    QString text;
    for (int i = 0; i < roh.size(); ++i) {
        const QChar c = roh[i];
        // Line breaks become blanks, so a value cannot split its CSV line.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            text += QLatin1Char(' ');
            continue;
        }
        if (c.unicode() < 0x80) {
            text += c;
            continue;
        }
        // The encoder puts "?" for what the code page lacks instead of reporting it.
        const int breite = c.isHighSurrogate() && i + 1 < roh.size() ? 2 : 1;
        const QString zeichen = roh.mid(i, breite);
        i += breite - 1;
        // A new stateless encoder for each character keeps one character's error from affecting
        // the next.
        QStringEncoder cp1252("windows-1252", QStringConverter::Flag::Stateless);
        const QByteArray b = cp1252.encode(zeichen);
        // A "?" typed by the user is ASCII and never reaches this point, so b == "?" here means
        // the character was replaced.
        text += cp1252.hasError() || b == "?" ? QStringLiteral("?") : zeichen;
    }
    // A laenge of zero or less keeps the full text; the cut counts characters after replacement.
    if (laenge > 0)
        text = text.left(laenge);
    geaendert = text != roh;
    return text;
}

} // namespace kivo
