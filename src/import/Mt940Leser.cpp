#include "import/Mt940Leser.h"
#include "common/Vorkommen.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>


#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <utility>

namespace kivo {

namespace {

bool ziffer(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

int zahl(QStringView t)
{
    int n = 0;
    for (QChar c : t)
        n = n * 10 + (c.unicode() - '0');
    return n;
}

// "6800," "620,3" "12,00" "30" -> cents; false when it is no amount.
bool betragLesen(QStringView text, Betrag& betrag)
{
    qint64 euro = 0, cent = 0;
    int stellen = 0, nachKomma = -1;
    for (QChar c : text) {
        if (c == QLatin1Char(',')) {
            if (nachKomma >= 0)
                return false;
            nachKomma = 0;
        } else if (ziffer(c)) {
            if (nachKomma >= 0) {
                if (++nachKomma > 2)
                    return false;
                cent = cent * 10 + (c.unicode() - '0');
            } else {
                if (++stellen > 15)
                    return false;
                euro = euro * 10 + (c.unicode() - '0');
            }
        } else {
            return false;
        }
    }
    if (stellen == 0 && nachKomma <= 0)
        return false;
    if (nachKomma == 1)
        cent *= 10;
    betrag = Betrag::ausCent(euro * 100 + cent);
    return true;
}

// YYMMDD; two-digit years from 70 on are of the last century (old DEM files).
int jahrAus(QStringView jj)
{
    const int j = zahl(jj);
    return j >= 70 ? 1900 + j : 2000 + j;
}

// The entry date MMDD takes the value date's year (as written, even when its
// day is impossible), moved across the year end.
QDate buchungstag(int jahr, int valutaMonat, QStringView mmtt)
{
    const int monat = zahl(mmtt.left(2));
    if (valutaMonat == 12 && monat == 1)
        ++jahr;
    else if (valutaMonat == 1 && monat == 12)
        --jahr;
    return QDate(jahr, monat, zahl(mmtt.mid(2, 2)));
}

enum class Zeilenbefund { Gelesen, OhneBetrag, OhneDatum };

// A statement line: value date, optional entry date, mark (C, D, RC, RD, EC,
// ED, a funds code letter after it ignored) and the amount. The booking date
// is the entry date, else the value date; when the one is impossible (30
// February) the other serves. OhneDatum: the amount was read, no date was.
Zeilenbefund umsatzzeileLesen(QStringView z, Mt940Umsatz& u)
{
    int i = 0;
    while (i < z.size() && ziffer(z[i]) && i < 10)
        ++i;
    if (i != 6 && i != 10)
        return Zeilenbefund::OhneBetrag;
    const int jahr = jahrAus(z.left(2)), monat = zahl(z.mid(2, 2));
    u.valuta = QDate(jahr, monat, zahl(z.mid(4, 2)));
    const QDate eintrag = i == 10 ? buchungstag(jahr, monat, z.mid(6, 4)) : QDate();
    u.buchungstag = eintrag.isValid() ? eintrag : u.valuta;
    while (i < z.size() && z[i] == QLatin1Char(' '))
        ++i;
    auto ist = [&](int p, char c) { return p < z.size() && z[p] == QLatin1Char(c); };
    // The few marks as shared constants: a string each would cost a hundred thousand allocations.
    static const QString kC = QStringLiteral("C"), kD = QStringLiteral("D"), kRC = QStringLiteral("RC"), kRD = QStringLiteral("RD");
    if ((ist(i, 'R') || ist(i, 'E')) && (ist(i + 1, 'C') || ist(i + 1, 'D'))) {
        u.kennzeichen = ist(i, 'R') ? (ist(i + 1, 'C') ? kRC : kRD) : z.mid(i, 2).toString();
        i += 2;
    } else if (ist(i, 'C') || ist(i, 'D')) {
        u.kennzeichen = ist(i, 'C') ? kC : kD;
        i += 1;
    } else {
        return Zeilenbefund::OhneBetrag;
    }
    if (i < z.size() && z[i].isLetter())   // funds code ("CR", "DR" at savings banks)
        ++i;
    int ende = i;
    while (ende < z.size() && (ziffer(z[ende]) || z[ende] == QLatin1Char(',')))
        ++ende;
    if (!betragLesen(z.mid(i, ende - i), u.betrag)) {
        u.kennzeichen.clear();
        return Zeilenbefund::OhneBetrag;
    }
    return u.buchungstag.isValid() ? Zeilenbefund::Gelesen : Zeilenbefund::OhneDatum;
}

// Field 86: "GVC?00text?20..." into positions of its subfields; the separator
// is the character after the three digits (usually "?").
void detailsZerlegen(Mt940Umsatz& u, QHash<QStringView, QString>& vorfaelle)
{
    const QString& d = u.details;
    u.spannen.clear();
    const QChar trenner = d.size() > 3 ? d[3] : QLatin1Char('?');
    if (d.size() < 4 || trenner.isLetterOrNumber() || trenner.isSpace()) {
        u.spannen.append({0, 0, quint16(qMin<qsizetype>(d.size(), 65535))});   // unstructured details
        return;
    }
    // A file knows a handful of transaction codes; each is held once.
    auto vorfall = vorfaelle.find(QStringView(d).left(3));
    if (vorfall == vorfaelle.end()) {
        const QString code = d.left(3);
        vorfall = vorfaelle.insert(QStringView(code), code);   // the key views the value it keeps alive
    }
    u.geschaeftsvorfall = vorfall.value();
    int p = 3;
    while (p < d.size()) {
        int naechster = d.indexOf(trenner, p + 1);
        if (naechster < 0)
            naechster = int(d.size());
        // Positions beyond 65,535 characters are of no use to a booking text.
        if (naechster - p - 1 >= 2 && ziffer(d[p + 1]) && ziffer(d[p + 2]) && naechster <= 65535)
            u.spannen.append({quint8(zahl(QStringView(d).mid(p + 1, 2))), quint16(p + 3), quint16(naechster - p - 3)});
        p = naechster;
    }
}

bool istIban(const QString& t)
{
    if (t.size() != 22 || !t.startsWith(QLatin1String("DE")))
        return false;
    for (int i = 2; i < t.size(); ++i)
        if (!ziffer(t[i]))
            return false;
    return true;
}

// An IBAN of any country by its form: two letters, two check digits, letters and digits.
bool istAuslandsIban(const QString& t)
{
    if (t.size() < 15 || t.size() > 34 || !t[0].isUpper() || !t[1].isUpper() || !ziffer(t[2]) || !ziffer(t[3]))
        return false;
    for (QChar c : t)
        if (!(ziffer(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    return true;
}

// The tags of MT940 and MT942 statements; a line beginning ":NN:" with any
// other (a time "T16:26:37" wrapped in field 86, say) continues the field.
bool bekannterTag(QStringView tag)
{
    static const char* const tags[] = {"20", "21", "25", "28", "28C", "60F", "60M", "61", "62F", "62M", "64", "65", "86", "13", "13D", "34F", "90D", "90C", "NS"};
    for (const char* t : tags)
        if (tag == QLatin1String(t))
            return true;
    return false;
}

// ":20:" ":28C:" ":NS:" ... -> the tag and where the content starts; empty when the line starts no field.
QStringView feldkopf(QStringView zeile, int& inhalt)
{
    if (zeile.size() < 4 || zeile[0] != QLatin1Char(':'))
        return {};
    if (zeile.startsWith(u":NS:")) {
        inhalt = 4;
        return zeile.mid(1, 2);
    }
    if (!ziffer(zeile[1]) || !ziffer(zeile[2]))
        return {};
    int i = 3;
    if (i < zeile.size() && zeile[i].isUpper())
        ++i;
    if (i >= zeile.size() || zeile[i] != QLatin1Char(':') || !bekannterTag(zeile.mid(1, i - 1)))
        return {};
    inhalt = i + 1;
    return zeile.mid(1, i - 1);
}

// A line that may be the start of a tag broken by the bank's line wrap (":" then "86:..." on the next line).
bool tagAnfang(QStringView zeile)
{
    if (zeile.isEmpty() || zeile.size() > 4 || zeile[0] != QLatin1Char(':'))
        return false;
    for (qsizetype i = 1; i < zeile.size(); ++i)
        if (!ziffer(zeile[i]) && !(i == 3 && zeile[i].isUpper()))
            return false;
    return true;
}

// A balance (60F, 60M, 62F, 62M): mark, date YYMMDD, currency (may be missing), amount.
enum class Saldobefund { Gelesen, Unlesbar, ZuGross };
Saldobefund saldoLesen(QStringView t, Betrag& saldo, QString& waehrung, QDate& datum)
{
    t = t.trimmed();
    if (t.size() < 8 || (t[0] != QLatin1Char('C') && t[0] != QLatin1Char('D')))
        return Saldobefund::Unlesbar;
    datum = QDate(jahrAus(t.mid(1, 2)), zahl(t.mid(3, 2)), zahl(t.mid(5, 2)));
    int i = 7;
    while (i < t.size() && t[i].isLetter())
        ++i;
    waehrung = t.mid(7, i - 7).toString();
    Betrag b;
    if (!betragLesen(t.mid(i), b))
        return Saldobefund::Unlesbar;
    if (!b.imBereich())
        return Saldobefund::ZuGross;
    saldo = t[0] == QLatin1Char('D') ? -b : b;
    return Saldobefund::Gelesen;
}

} // namespace

QString Mt940Umsatz::feld(int code) const
{
    for (int i = int(spannen.size()) - 1; i >= 0; --i)
        if (spannen[i].code == code)
            return details.mid(spannen[i].anfang, spannen[i].laenge);
    return QString();
}

void Mt940Umsatz::feldSetzen(int code, const QString& wert)
{
    const qsizetype anfang = details.size();
    if (anfang >= 65535)
        return;
    details += wert;
    spannen.append({quint8(code), quint16(anfang), quint16(qMin<qsizetype>(wert.size(), 65535 - anfang))});
}

QStringList SaldoHinweise(const Mt940Datei& datei)
{
    QStringList hinweise;
    for (const auto& s : datei.schlusssalden)
        if (s.angegeben != s.errechnet)
            hinweise << QStringLiteral("Saldo der Datei stimmt nicht: Auszug %1 nennt als Endsaldo %2, die Umsätze ergeben %3.")
                            .arg(s.auszug.isEmpty() ? QStringLiteral("?") : s.auszug, s.angegeben.text(), s.errechnet.text());
    return hinweise;
}

QStringList Mt940Umsatz::verwendung() const
{
    QStringList zeilen;
    // Banks continue the purpose in 60 to 63 when 20 to 29 are full.
    for (int code : {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 60, 61, 62, 63}) {
        const QString z = feld(code);
        if (!z.isEmpty())
            zeilen << z;
    }
    return zeilen;
}

namespace {
// Whether the bytes are well-formed UTF-8, checked without decoding them.
bool istUtf8(const char* anfang, qsizetype n)
{
    const auto* p = reinterpret_cast<const unsigned char*>(anfang);
    const auto* ende = p + n;
    while (p < ende) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int folge = (*p & 0xE0) == 0xC0 ? 1 : (*p & 0xF0) == 0xE0 ? 2 : (*p & 0xF8) == 0xF0 ? 3 : -1;
        if (folge < 0 || *p == 0xC0 || *p == 0xC1 || ende - p <= folge)
            return false;
        for (int i = 1; i <= folge; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += folge + 1;
    }
    return true;
}

// Windows-1252 is ISO-8859-1 but for 0x80..0x9F.
const char16_t k80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                          0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
// CP850 (DOS), which older German banking software still writes, from 0x80 on.
const char16_t k850[128] = {0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

enum class Kodierung { Utf8, Windows1252, Cp850 };

// The single-byte code page of the lines that are not UTF-8: CP850 when its
// umlauts and sharp s outnumber those of ISO-8859-1.
Kodierung einzelbyteKodierung(const QByteArray& roh)
{
    int cp850 = 0, latin = 0;
    qsizetype start = 0;
    while (start < roh.size()) {
        const char* anfang = roh.constData() + start;
        const char* nl = static_cast<const char*>(std::memchr(anfang, '\n', size_t(roh.size() - start)));
        const qsizetype laenge = nl ? nl - anfang : roh.size() - start;
        start += laenge + 1;
        if (istUtf8(anfang, laenge))
            continue;
        for (qsizetype i = 0; i < laenge; ++i)
            switch (static_cast<unsigned char>(anfang[i])) {
            case 0x81: case 0x84: case 0x8E: case 0x94: case 0x99: case 0x9A: case 0xE1: ++cp850; break;
            case 0xE4: case 0xF6: case 0xFC: case 0xC4: case 0xD6: case 0xDC: case 0xDF: ++latin; break;
            default: break;
            }
    }
    return cp850 > latin ? Kodierung::Cp850 : Kodierung::Windows1252;
}

// Decodes one line into ziel (room for n characters): as UTF-8 when it is
// valid UTF-8 (Utf8: the whole file is), else in the file's single-byte code
// page; returns the characters written.
qsizetype dekodieren(const char* roh, qsizetype n, Kodierung einzelbyte, char16_t* ziel)
{
    if (einzelbyte == Kodierung::Utf8 || istUtf8(roh, n)) {
        QStringDecoder d(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        return reinterpret_cast<char16_t*>(d.appendToBuffer(reinterpret_cast<QChar*>(ziel), QByteArrayView(roh, n))) - ziel;
    }
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(roh[i]);
        if (b < 0x80)
            ziel[i] = char16_t(b);
        else if (einzelbyte == Kodierung::Cp850)
            ziel[i] = k850[b - 0x80];
        else
            ziel[i] = b < 0xA0 ? k80[b - 0x80] : char16_t(b);
    }
    return n;
}
} // namespace

QString Mt940Text(const QByteArray& roh)
{
    if (istUtf8(roh.constData(), roh.size()))
        return QString::fromUtf8(roh);
    const Kodierung einzelbyte = einzelbyteKodierung(roh);
    QString text(roh.size(), Qt::Uninitialized);
    auto* ziel = reinterpret_cast<char16_t*>(text.data());
    qsizetype start = 0, geschrieben = 0;
    while (start < roh.size()) {
        const char* anfang = roh.constData() + start;
        const char* nl = static_cast<const char*>(std::memchr(anfang, '\n', size_t(roh.size() - start)));
        const qsizetype laenge = nl ? nl - anfang + 1 : roh.size() - start;
        start += laenge;
        geschrieben += dekodieren(anfang, laenge, einzelbyte, ziel + geschrieben);
    }
    text.truncate(geschrieben);
    return text;
}

std::pair<QString, QString> Mt940Konto(const QString& feld25)
{
    QString t = feld25.trimmed();
    // A currency after the account ("…EUR") belongs to neither part.
    auto grossbuchstabe = [&](qsizetype i) { return t[i] >= QLatin1Char('A') && t[i] <= QLatin1Char('Z'); };
    if (t.size() > 3 && ziffer(t[t.size() - 4]) && grossbuchstabe(t.size() - 3) && grossbuchstabe(t.size() - 2) && grossbuchstabe(t.size() - 1))
        t.chop(3);
    const int schraeg = t.indexOf(QLatin1Char('/'));
    const QString rechts = schraeg >= 0 ? t.mid(schraeg + 1) : QString();
    const QString iban = istIban(t) ? t : (istIban(rechts) ? rechts : QString());
    if (!iban.isEmpty()) {
        QString konto = iban.mid(12);
        while (konto.size() > 1 && konto.startsWith(QLatin1Char('0')))
            konto.remove(0, 1);
        return {iban.mid(4, 8), konto};
    }
    // An IBAN of another country has no bank code of ours: it is the account as a whole.
    if (istAuslandsIban(t))
        return {QString(), t};
    if (schraeg >= 0 && istAuslandsIban(rechts))
        return {QString(), rechts};
    for (int i = 0; i < t.size(); ++i)
        if (!ziffer(t[i]))
            return {t.left(i), t.mid(i + 1)};
    return {QString(), t};   // digits alone: an account number without bank code
}

Mt940Datei Mt940Lesen(const QByteArray& roh, QStringList* kennungen)
{
    Mt940Datei datei;
    datei.umsaetze.reserve(Vorkommen(roh, ":61:"));
    QString blz, konto, auszug, blatt;
    // The running balance goes on across the sheets of a statement; each
    // opening balance (60F, or 60M on a following sheet) sets it.
    Betrag saldo;
    bool anfangGelesen = false;   // an opening balance was read
    enum class Offen { Nichts, Umsatz, Details } offen = Offen::Nichts;
    QString umsatzzeile;          // a statement line broken before its amount is joined here
    QString detailpuffer;         // field 86 and its continuation lines, copied out once complete
    QHash<QStringView, QString> vorfaelle;
    bool umsatzGelesen = false;   // its first line already held the amount; what follows are supplementary details
    int zeilenNr = 0, umsatzZeile = 0;

    // The message being read: from its ":20:" to the next.
    struct Nachricht {
        bool begonnen = false;
        int zeile = 0;
        qsizetype ersterUmsatz = 0, ersterSaldo = 0;
        bool anfang = false, schluss = false, zwischen = false;   // zwischen: MT942 fields seen
        bool umsaetze = false;
        bool getrennt = false;   // the "-" after the message was read
        QDate datum;
        QString salden;          // opening and closing balance as written
    } n;
    QSet<QString> gelesen;        // account, statement, sheet and date of every statement taken

    auto fehler = [&](int zeile, const QString& text) {
        if (datei.fehler.size() < 20)
            datei.fehler << QStringLiteral("Zeile %1: %2").arg(zeile).arg(text);
    };
    auto unlesbar = [&](int zeile, const QString& text) {
        ++datei.unlesbar;
        if (datei.unlesbareZeilen.size() < 20)
            datei.unlesbareZeilen << QStringLiteral("Zeile %1: %2").arg(zeile).arg(text);
    };
    auto buchen = [&](const Mt940Umsatz& u) {
        if (!u.betrag.imBereich()) {
            fehler(umsatzZeile, QStringLiteral("Der Betrag %1 ist größer als der größte Betrag, den das Programm führt (%2).")
                                    .arg(u.betrag.text(), Betrag::ausCent(Betrag::kMaxCent).text()));
            return;
        }
        if (u.einnahme())
            saldo += u.betrag;
        else if (u.ausgabe())
            saldo -= u.betrag;
        // Each step adds at most the largest amount, so a sum kept in range never overflows.
        if (!saldo.imBereich()) {
            fehler(umsatzZeile, QStringLiteral("Der Saldo übersteigt den größten Betrag, den das Programm führt."));
            saldo = Betrag();
        }
    };
    auto umsatzAbschliessen = [&] {
        Mt940Umsatz& u = datei.umsaetze.last();
        const Zeilenbefund b = umsatzGelesen ? (u.buchungstag.isValid() ? Zeilenbefund::Gelesen : Zeilenbefund::OhneDatum)
                                             : umsatzzeileLesen(QStringView(umsatzzeile).trimmed(), u);
        if (b == Zeilenbefund::OhneBetrag)
            unlesbar(umsatzZeile, QStringLiteral("Der Umsatz hat keinen lesbaren Betrag."));
        else {
            // Its amount moved the balance even when its dates cannot be read.
            buchen(u);
            if (b == Zeilenbefund::OhneDatum)
                unlesbar(umsatzZeile, QStringLiteral("Der Umsatz hat kein gültiges Datum."));
        }
        u.saldo = saldo;
    };
    auto abschliessen = [&] {
        if (offen == Offen::Umsatz)
            umsatzAbschliessen();
        else if (offen == Offen::Details) {
            Mt940Umsatz& u = datei.umsaetze.last();
            u.details = detailpuffer.isEmpty() ? QString(QLatin1String("")) : QString(detailpuffer.constData(), detailpuffer.size());
            detailsZerlegen(u, vorfaelle);
        }
        offen = Offen::Nichts;
    };
    auto nachrichtBeenden = [&] {
        if (!n.begonnen)
            return;
        if (n.zwischen) {
            if (n.umsaetze)
                datei.zwischenmeldung = true;
        } else if ((n.anfang || n.umsaetze) && !n.schluss && !n.getrennt) {
            // Cut off: neither the closing balance nor the end of the message came.
            fehler(n.zeile, QStringLiteral("Der Auszug %1 endet ohne Schlusssaldo; die Datei ist unvollständig.")
                                .arg(auszug.isEmpty() ? QStringLiteral("?") : auszug));
        }
        // The same statement twice (two downloads joined, say) is taken once.
        if (!auszug.isEmpty() && n.datum.isValid()) {
            const QString schluessel = blz + QLatin1Char('/') + konto + QLatin1Char('/') + auszug + QLatin1Char('/') + blatt + QLatin1Char('/')
                                     + n.datum.toString(Qt::ISODate) + QLatin1Char('/') + n.salden;
            if (gelesen.contains(schluessel)) {
                ++datei.doppelt;
                datei.umsaetze.resize(n.ersterUmsatz);
                datei.schlusssalden.resize(n.ersterSaldo);
            } else {
                gelesen.insert(schluessel);
            }
            if (kennungen) {
                // Its lines count too: a statement of the same number and balances with other
                // lines (a test file, a bank's correction) is not the one imported before.
                QCryptographicHash zeilen(QCryptographicHash::Sha1);
                for (qsizetype i = n.ersterUmsatz; i < datei.umsaetze.size(); ++i) {
                    const Mt940Umsatz& u = datei.umsaetze[i];
                    zeilen.addData(QStringLiteral("%1;%2;%3;%4\n").arg(u.buchungstag.toString(Qt::ISODate), u.valuta.toString(Qt::ISODate),
                                                                       u.kennzeichen).arg(u.betrag.cent()).toUtf8());
                }
                const QString kennung = schluessel + QLatin1Char('/') + QString::fromLatin1(zeilen.result().toHex().left(16));
                kennungen->resize(n.ersterUmsatz);
                while (kennungen->size() < datei.umsaetze.size())
                    kennungen->append(kennung);
            }
        } else if (kennungen) {
            // A statement without number or date cannot be told again: no mark.
            while (kennungen->size() < datei.umsaetze.size())
                kennungen->append(QString());
        }
        n = Nachricht();
    };
    auto saldo_ = [&](QStringView inhalt, Betrag& wert) {
        QString waehrung;
        QDate datum;
        switch (saldoLesen(inhalt, wert, waehrung, datum)) {
        case Saldobefund::Unlesbar: return false;
        case Saldobefund::ZuGross:
            fehler(zeilenNr, QStringLiteral("Der Saldo ist größer als der größte Betrag, den das Programm führt (%1).")
                                 .arg(Betrag::ausCent(Betrag::kMaxCent).text()));
            return false;
        case Saldobefund::Gelesen: break;
        }
        if (!waehrung.isEmpty() && waehrung != QLatin1String("EUR"))
            fehler(zeilenNr, QStringLiteral("Der Auszug ist in der Währung %1 geführt; übernommen werden nur Auszüge in EUR.").arg(waehrung));
        if (datum.isValid())
            n.datum = datum;
        // Sheets that carry the same numbers (two "1/1" of one day) but other balances are no repetition.
        n.salden += inhalt.trimmed();
        n.salden += QLatin1Char('|');
        return true;
    };

    auto feldLesen = [&](QStringView zeile) {
        int inhaltAb = 0;
        const QStringView tag = feldkopf(zeile, inhaltAb);
        if (tag.isEmpty()) {
            // A continuation line; the "-" between messages is none.
            if (zeile.trimmed() == QLatin1String("-")) {
                n.getrennt = true;
                return;
            }
            if (offen == Offen::Details)
                detailpuffer += zeile.isEmpty() ? QStringView(u" ") : zeile;
            else if (offen == Offen::Umsatz && !umsatzGelesen)
                umsatzzeile += zeile;   // broken before the amount
            return;
        }
        abschliessen();
        const QStringView inhalt = zeile.mid(inhaltAb);
        if (tag == u"20") {
            nachrichtBeenden();
            n.begonnen = true;
            n.zeile = zeilenNr;
            n.ersterUmsatz = datei.umsaetze.size();
            n.ersterSaldo = datei.schlusssalden.size();
            blz.clear();
            konto.clear();
            auszug.clear();
            blatt.clear();
        } else if (tag == u"25") {
            std::tie(blz, konto) = Mt940Konto(inhalt.toString());
            // "…/369300900USD": the account's currency.
            const QStringView t = inhalt.trimmed();
            if (t.size() > 3 && ziffer(t[t.size() - 4]) && t.right(3) != QLatin1String("EUR")
                && std::all_of(t.end() - 3, t.end(), [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }))
                fehler(zeilenNr, QStringLiteral("Der Auszug ist in der Währung %1 geführt; übernommen werden nur Auszüge in EUR.").arg(t.right(3)));
        } else if (tag == u"28C" || tag == u"28") {
            const qsizetype s = inhalt.indexOf(QLatin1Char('/'));
            auszug = (s < 0 ? inhalt : inhalt.left(s)).trimmed().toString();
            blatt = s < 0 ? QString() : inhalt.mid(s + 1).trimmed().toString();
        } else if (tag == u"60F" || tag == u"60M") {
            Betrag wert;
            if (saldo_(inhalt, wert)) {
                saldo = wert;
                anfangGelesen = n.anfang = true;
            }
        } else if (tag == u"62F" || tag == u"62M") {
            Betrag angegeben;
            n.schluss = true;
            if (saldo_(inhalt, angegeben) && anfangGelesen)
                datei.schlusssalden.append({auszug, angegeben, saldo});
        } else if (tag == u"34F" || tag == u"13D" || tag == u"13" || tag == u"90D" || tag == u"90C") {
            n.zwischen = true;
        } else if (tag == u"61") {
            n.umsaetze = true;
            umsatzZeile = zeilenNr;
            Mt940Umsatz& u = datei.umsaetze.emplaceBack();
            u.bankleitzahl = blz;
            u.kontonummer = konto;
            u.auszugsnummer = auszug;
            u.blattnummer = blatt;
            umsatzGelesen = umsatzzeileLesen(inhalt.trimmed(), u) != Zeilenbefund::OhneBetrag;
            umsatzzeile = umsatzGelesen ? QString() : inhalt.toString();
            offen = Offen::Umsatz;
        } else if (tag == u"86") {
            if (datei.umsaetze.size() <= n.ersterUmsatz || !datei.umsaetze.last().details.isNull())
            {
                Mt940Umsatz& u = datei.umsaetze.emplaceBack();
                u.bankleitzahl = blz;
                u.kontonummer = konto;
                u.nurDetails = true;
            }
            datei.umsaetze.last().details = QString(QLatin1String(""));   // taken: a second 86 makes its own entry
            detailpuffer.truncate(0);   // keeps its room for the next transaction
            detailpuffer += inhalt;
            offen = Offen::Details;
        }
        // :NS: and its keyed lines are the bank's own: they belong to no field.
    };

    // Line by line into one buffer: the file is never held twice, as UTF-16 it would be twice its size again.
    const Kodierung einzelbyte = istUtf8(roh.constData(), roh.size()) ? Kodierung::Utf8 : einzelbyteKodierung(roh);
    QString puffer, tagTeil;
    int tagTeilZeile = 0;
    qsizetype start = 0;
    while (start <= roh.size()) {
        const char* anfang = roh.constData() + start;
        const char* nl = static_cast<const char*>(std::memchr(anfang, '\n', size_t(roh.size() - start)));
        const qsizetype laenge = nl ? nl - anfang : roh.size() - start;
        start += laenge + 1;
        ++zeilenNr;
        if (puffer.size() < laenge)
            puffer.resize(qMax<qsizetype>(laenge, 256));
        QStringView zeile(puffer.constData(), dekodieren(anfang, laenge, einzelbyte, reinterpret_cast<char16_t*>(puffer.data())));
        if (zeile.endsWith(QLatin1Char('\r')))
            zeile.chop(1);
        if (!tagTeil.isEmpty()) {
            // The line before held only the start of a tag: joined, when they make one.
            QString verbunden = tagTeil;
            verbunden += zeile;
            int inhaltAb = 0;
            tagTeil.clear();
            if (!feldkopf(verbunden, inhaltAb).isEmpty()) {
                feldLesen(verbunden);
                continue;
            }
            const int jetzt = zeilenNr;
            zeilenNr = tagTeilZeile;
            feldLesen(verbunden.left(verbunden.size() - zeile.size()));
            zeilenNr = jetzt;
        }
        if (tagAnfang(zeile) && start <= roh.size()) {
            tagTeil = zeile.toString();
            tagTeilZeile = zeilenNr;
            continue;
        }
        feldLesen(zeile);
    }
    if (!tagTeil.isEmpty())
        feldLesen(tagTeil);
    abschliessen();
    nachrichtBeenden();
    if (kennungen)
        while (kennungen->size() < datei.umsaetze.size())
            kennungen->append(QString());
    return datei;
}

} // namespace kivo
