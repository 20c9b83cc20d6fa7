/*
 * Reads a DATEV self-booker data medium at byte level. VerwaltungsdateiLesen resets the reader,
 * splits the administration file into a 128-byte header and 128-byte administration records, and
 * checks each booking data file's header against its record through datendateiPruefen. It then
 * parses every still valid booking file once through BuchungenLesen to refuse amounts beyond the
 * money type. BuchungenLesen cuts a data file's bytes into records and hands each to
 * DatevSatzZerlegen, which splits them by separator and by the field keys of kFelder and converts
 * each value with typisiert. Faults are collected through fehler rather than ending the read.
 */
#include "import/DatevSelfLeser.h"
#include "common/Betrag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace kivo {

namespace {

// Separates the pieces of a booking record, but only outside double quotes.
constexpr char kTrenner = 0x1C;
enum class Art { Ganzzahl, Betrag, Datum, Text };
// The key byte that opens a field and how its value is converted.
struct Feldregel {
    unsigned char schluessel;
    Art art;
};
// The order matters: a field ends at the key of any later row.
constexpr std::array<Feldregel, DatevFeld::Anzahl> kFelder = {{
    {'+', Art::Betrag}, {'-', Art::Betrag}, {'l', Art::Text}, {'a', Art::Ganzzahl}, {0xBD, Art::Text}, {0xBE, Art::Datum},
    {'d', Art::Datum}, {'e', Art::Ganzzahl}, {0xBB, Art::Text}, {0xBC, Art::Text}, {'k', Art::Betrag}, {'h', Art::Betrag},
    {0x1E, Art::Text}, {'j', Art::Betrag}, {0xB3, Art::Text},
}};

// Administration records are cut at fixed 128-byte offsets, so CR and LF bytes are removed first
// to keep those offsets aligned.
QByteArray ohneZeilenumbrueche(const QByteArray& roh)
{
    QByteArray t = roh;
    t.removeIf([](char c) { return c == '\r' || c == '\n'; });
    return t;
}

// Text that is not an int gives 0, which callers treat as invalid (for example a DateiNr below 1).
int zahl(const QByteArray& t)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// DDMMYY with the century fixed at 2000: "311218" → 31.12.2018. Bytes past the sixth are ignored;
// fewer than six bytes, non-digit parts or an impossible day give an invalid date.
QDate ddmmyy(const QByteArray& t)
{
    if (t.size() < 6)
        return QDate();
    bool ok1 = false, ok2 = false, ok3 = false;
    const int tag = t.left(2).toInt(&ok1), monat = t.mid(2, 2).toInt(&ok2), jahr = t.mid(4, 2).toInt(&ok3);
    return ok1 && ok2 && ok3 ? QDate(2000 + jahr, monat, tag) : QDate();
}

// Code page 850 when the Qt build has that decoder, Latin-1 otherwise.
QString dos(const QByteArray& t)
{
    QStringDecoder d("IBM850");
    return d.isValid() ? QString(d(t)) : QString::fromLatin1(t);
}

// Converts a field's raw bytes by its Art; zeile is the field's row in kFelder and only matters
// for capping account numbers.
QVariant typisiert(Art art, int zeile, const QByteArray& wert, const QDate& von, const QDate& bis)
{
    // Spaces are removed for the two number kinds only; dates use the trimmed bytes and text uses
    // the raw bytes.
    QByteArray ohneLeer = wert;
    ohneLeer.removeIf([](char c) { return c == ' '; });
    switch (art) {
    case Art::Ganzzahl: {
        bool ok = false;
        int n = ohneLeer.toInt(&ok);
        if (!ok)
            n = 0;
        // Konto or Gegenkonto above five digits becomes 0.
        if ((zeile == DatevFeld::Konto || zeile == DatevFeld::Gegenkonto) && n > 99999)
            n = 0;
        return n;
    }
    case Art::Betrag: {
        bool ok = false;
        // Amounts are read as a count of cents, sign included, because the amount rows keep their
        // '+' or '-' key.
        const qint64 n = ohneLeer.toLongLong(&ok);
        if (!ok) {
            // Digits too many for 64 bits are an amount beyond every range, not a missing one.
            const QByteArray ziffern = ohneLeer.startsWith('+') || ohneLeer.startsWith('-') ? ohneLeer.mid(1) : ohneLeer;
            const bool nurZiffern = !ziffern.isEmpty() && std::all_of(ziffern.begin(), ziffern.end(), [](char c) { return c >= '0' && c <= '9'; });
            // Only an all-digit value too long for 64 bits gives an invalid value; anything else
            // unparsable, such as a bare "+" or "+12a", gives Cent(0).
            return nurZiffern ? QVariant() : QVariant::fromValue(Cent(0));
        }
        // Beyond the largest amount: no value (the reader reports the record), never a number to negate.
        if (n > Betrag::kMaxCent || n < -Betrag::kMaxCent)
            return QVariant();
        return QVariant::fromValue(Cent(n));
    }
    case Art::Datum: {
        QByteArray t = wert.trimmed();
        // Three digits lack the day's leading zero: "102" → "0102", 1 February.
        if (t.size() == 3)
            t.prepend('0');
        if (t.size() < 4)
            return QDate();
        // Without an ok check, non-digits give 0, which makes the date invalid.
        const int tag = t.left(2).toInt(), monat = t.mid(2, 2).toInt();
        if (t.size() >= 6)
            return QDate(2000 + t.mid(4, 2).toInt(), monat, tag);
        // DDMM only: the year is the period's start year, or the current year when there is none.
        // A date before the start moves to the end year: period 01.10.23–31.03.24, "1502" →
        // 15.02.2024.
        QDate d(von.isValid() ? von.year() : QDate::currentDate().year(), monat, tag);
        if (d.isValid() && von.isValid() && d < von && bis.isValid())
            d = QDate(bis.year(), monat, tag);
        return d;
    }
    // Text falls through to the code page conversion below.
    case Art::Text: break;
    }
    return dos(wert);
}

} // namespace

// Every fault is appended; reading goes on and only fehlerhaft records that one happened.
void DatevSelfLeser::fehler(const QString& text)
{
    sFehler << text;
    fehlerhaft = true;
}

// Example: with EV01Dateiname "/m/EV01.dat", file 7 is "/m/ED00007.dat"; without a suffix no dot
// is added.
QString DatevSelfLeser::DatendateiName(int dateiNr) const
{
    const QFileInfo ev01(EV01Dateiname);
    const QString endung = ev01.suffix().isEmpty() ? QString() : QLatin1Char('.') + ev01.suffix();
    return ev01.dir().filePath(QStringLiteral("ED%1").arg(dateiNr, 5, 10, QLatin1Char('0')) + endung);
}

bool DatevSelfLeser::VerwaltungsdateiLesen(const QString& pfad)
{
    *this = DatevSelfLeser();
    EV01Dateiname = pfad;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) {
        fehler(QStringLiteral("Datei \"%1\" kann nicht geöffnet werden!").arg(QFileInfo(pfad).fileName()));
        return false;
    }
    sEV01Satz = ohneZeilenumbrueche(f.readAll());
    if (sEV01Satz.size() < 128) {
        fehler(QStringLiteral("Datei-Header: Ungültige Satzlänge in Header der Verwaltungsdatei"));
        return false;
    }
    Header.Beraternummer = QString::fromLatin1(sEV01Satz.mid(6, 7)).trimmed();
    Header.Beratername = dos(sEV01Satz.mid(13, 9));
    Header.AnzahlDatendateien = zahl(sEV01Satz.mid(23, 5));
    // Reported, but the records are still read.
    if (Header.AnzahlDatendateien < 1)
        fehler(QStringLiteral("Datei-Header: Ungültige Anzahl von Datendateien"));
    int n = 0;
    // Each further 128-byte block is one record; a shorter last block is taken as it stands.
    for (qsizetype p = 128; p < sEV01Satz.size(); p += 128) {
        ++n;
        const QByteArray satz = sEV01Satz.mid(p, 128);
        // Blocks not starting with 'V' are skipped and counted; only those that also do not start
        // with '*' are reported.
        if (satz[0] != 'V') {
            if (satz[0] != '*')
                fehler(QStringLiteral("Verwaltungssatz #%1: Verwaltungssatz ungültig").arg(n));
            ++UeberleseneVerwaltungssaetze;
            continue;
        }
        TVerwaltungssatz v;
        v.sVerwaltungssatz = satz;
        v.DateiNr = zahl(satz.mid(1, 5));
        v.Anwendungsnummer = zahl(satz.mid(6, 2));
        v.Beraternummer = QString::fromLatin1(satz.mid(10, 7));
        bool ok = false;
        // Read with an ok flag rather than through zahl, so a non-number is reported instead of
        // silently becoming 0.
        v.Mandantennummer = satz.mid(17, 5).trimmed().toInt(&ok);
        v.Passwort = QString::fromLatin1(satz.mid(47, 4)).trimmed();
        if (v.DateiNr < 1)
            fehler(QStringLiteral("Verwaltungssatz #%1: Ungültige Dateinummer").arg(n));
        if (!ok)
            fehler(QStringLiteral("Verwaltungssatz #%1: Ungültige Mandantennummer").arg(n));
        // Records with application number 13 carry no period; every other record must have a valid
        // from and to date.
        if (v.Anwendungsnummer != 13) {
            v.DatumVon = ddmmyy(satz.mid(32, 6));
            v.DatumBis = ddmmyy(satz.mid(38, 6));
            if (!v.DatumVon.isValid())
                fehler(QStringLiteral("Verwaltungssatz #%1: Ungültiges Datum (von)").arg(n));
            if (!v.DatumBis.isValid())
                fehler(QStringLiteral("Verwaltungssatz #%1: Ungültiges Datum (bis)").arg(n));
        }
        // Only booking data records are kept valid and have their data file checked; the rest stay
        // in the list marked ungueltig.
        v.ungueltig = v.Anwendungsnummer != 11;
        if (!v.ungueltig)
            datendateiPruefen(v);
        Verwaltungssaetze << v;
    }
    // An amount beyond the money type refuses the medium before anything is taken from it.
    for (int i = 0; i < Verwaltungssaetze.size(); ++i) {
        // Also skips records whose data file failed its header check, so those files are not
        // parsed.
        if (Verwaltungssaetze[i].ungueltig)
            continue;
        int satz = 0;
        for (const DatevSelfBuchung& b : BuchungenLesen(i)) {
            ++satz;
            if (b.betragAusserhalb)
                fehler(QStringLiteral("Datendatei #%1, Buchungssatz %2: Der Betrag ist größer als der größte Betrag, den das Programm führt (%3).")
                           .arg(Verwaltungssaetze[i].DateiNr)
                           .arg(satz)
                           .arg(Betrag::ausCent(Betrag::kMaxCent).text()));
        }
    }
    // True only when no fault at all was recorded, including the header count and amount checks.
    return !fehlerhaft;
}

void DatevSelfLeser::datendateiPruefen(TVerwaltungssatz& v)
{
    QFile f(DatendateiName(v.DateiNr));
    if (!f.open(QIODevice::ReadOnly)) {
        fehler(QStringLiteral("Verwaltungsdatei #%1: Fehler beim Öffnen der Datei").arg(v.DateiNr));
        v.ungueltig = true;
        return;
    }
    QByteArray kopf;
    // The header is joined from the first lines, each without its line break and cut to 100 bytes,
    // until at least 81 bytes are gathered; the offsets below index that joined text.
    while (kopf.size() < 81 && !f.atEnd()) {
        QByteArray zeile = f.readLine();
        while (zeile.endsWith('\n') || zeile.endsWith('\r'))
            zeile.chop(1);
        kopf += zeile.left(100);
    }
    auto unstimmig = [&](const char* was) {
        fehler(QStringLiteral("Verwaltungsdatei #%1: %2").arg(v.DateiNr).arg(QLatin1String(was)));
        v.ungueltig = true;
    };
    // Each mismatch is reported on its own and marks the record ungueltig; the advisor number is
    // compared untrimmed, 7 bytes against 7.
    if (QString::fromLatin1(kopf.mid(10, 7)) != v.Beraternummer)
        unstimmig("Beraternummer unstimmig");
    if (zahl(kopf.mid(17, 5)) != v.Mandantennummer)
        unstimmig("Mandantennummer unstimmig");
    if (ddmmyy(kopf.mid(28, 6)) != v.DatumVon)
        unstimmig("Datum (von) unstimmig");
    if (ddmmyy(kopf.mid(34, 6)) != v.DatumBis)
        unstimmig("Datum (Bis) unstimmig");
    if (QString::fromLatin1(kopf.mid(43, 4)).trimmed() != v.Passwort)
        unstimmig("Passwort unstimmig");
}

// Empty for an index out of range, a record that is not booking data, or a data file that cannot
// be opened.
QList<DatevSelfBuchung> DatevSelfLeser::BuchungenLesen(int index) const
{
    QList<DatevSelfBuchung> buchungen;
    if (index < 0 || index >= Verwaltungssaetze.size() || Verwaltungssaetze[index].Anwendungsnummer != 11)
        return buchungen;
    const TVerwaltungssatz& v = Verwaltungssaetze[index];
    QFile f(DatendateiName(v.DateiNr));
    if (!f.open(QIODevice::ReadOnly))
        return buchungen;
    QByteArray inhalt = f.readAll();
    // NUL, CR and LF bytes are removed so records can run across lines.
    inhalt.removeIf([](char c) { return c == '\0' || c == '\r' || c == '\n'; });
    // The bytes up to the second 'y' are skipped; records start after it.
    int zustand = 1;
    qsizetype start = 0;
    bool waehrung = false;
    for (qsizetype i = 0; i < inhalt.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(inhalt[i]);
        if (zustand < 3) {
            if (c == 'y') {
                start = i + 1;
                ++zustand;
            }
        } else if (c == 0xB3) {
            waehrung = true;
        } else if (c == 'y' && waehrung) {
            // Bytes after the last closing 'y' are not returned as a record.
            buchungen << DatevSatzZerlegen(inhalt.mid(start, i - start + 1), v.DatumVon, v.DatumBis);
            start = i + 1;
            waehrung = false;
        }
    }
    return buchungen;
}

DatevSelfBuchung DatevSatzZerlegen(QByteArray t, const QDate& von, const QDate& bis)
{
    DatevSelfBuchung b;
    auto mitVorzeichen = [](const QByteArray& s) { return s.startsWith('+') || s.startsWith('-'); };
    // A record not starting with a sign is cut to what follows the first separator and 'y', or
    // else to what follows a 'y' that precedes '+' or '-'.
    if (!mitVorzeichen(t)) {
        const qsizetype p = t.indexOf(QByteArray("\x1Cy", 2));
        if (p >= 0) {
            t = t.mid(p + 2);
        } else {
            while (!t.isEmpty() && !t.startsWith("y+") && !t.startsWith("y-"))
                t.remove(0, 1);
            if (!t.isEmpty())
                t.remove(0, 1);
        }
    }
    // If still unsigned, text is dropped up to a 'y' followed by a sign and a digit, and that 'y'
    // is removed.
    if (!mitVorzeichen(t)) {
        auto anfang = [](const QByteArray& s) {
            return s.size() >= 3 && s[0] == 'y' && (s[1] == '+' || s[1] == '-') && s[2] >= '0' && s[2] <= '9';
        };
        while (t.size() >= 3 && !anfang(t))
            t.remove(0, 1);
        if (anfang(t))
            t.remove(0, 1);
    }
    b.sWerte = t;
    // Pieces between separators outside double quotes.
    QList<QByteArray> teile;
    bool inAnfuehrung = false;
    qsizetype anfang = 0;
    // Running to t.size() closes the last piece, so an empty record gives one empty piece.
    for (qsizetype i = 0; i <= t.size(); ++i) {
        if (i < t.size() && t[i] == '"')
            inAnfuehrung = !inAnfuehrung;
        if (i == t.size() || (t[i] == kTrenner && !inAnfuehrung)) {
            teile << t.mid(anfang, i - anfang);
            anfang = i + 1;
        }
    }
    for (QByteArray teil : teile) {
        while (!teil.isEmpty()) {
            const unsigned char k = static_cast<unsigned char>(teil[0]);
            int zeile = -1;
            for (int r = 0; r < DatevFeld::Anzahl; ++r)
                if (kFelder[r].schluessel == k) {
                    zeile = r;
                    break;
                }
            if (zeile < 0)
                break;   // an unknown field runs to the end of the part
            qsizetype ende = 1;
            // A field ends at a byte equal to the key of any later row; keys of earlier rows count
            // as value bytes, so fields must follow table order. Buchungstext runs to the end of
            // the piece.
            if (zeile != DatevFeld::Buchungstext)
                for (; ende < teil.size(); ++ende) {
                    const unsigned char c = static_cast<unsigned char>(teil[ende]);
                    bool spaeter = false;
                    for (int r = zeile + 1; r < DatevFeld::Anzahl && !spaeter; ++r)
                        spaeter = kFelder[r].schluessel == c;
                    if (spaeter)
                        break;
                }
            else
                ende = teil.size();
            // Amounts keep their key so the sign survives. Example: piece "+1500a1200" gives
            // "+1500" for BetragPlus, stopping at 'a' (a later row), then "1200" for Gegenkonto.
            const QByteArray wert = zeile <= DatevFeld::BetragMinus ? teil.left(ende) : teil.mid(1, ende - 1);
            b.Werte[zeile] = {dos(wert), typisiert(kFelder[zeile].art, zeile, wert, von, bis)};
            // Only a present amount field can set the flag; an absent one leaves vWert invalid
            // without it.
            if (kFelder[zeile].art == Art::Betrag && !b.Werte[zeile].vWert.isValid())
                b.betragAusserhalb = true;
            teil.remove(0, ende);
        }
    }
    return b;
}

} // namespace kivo
