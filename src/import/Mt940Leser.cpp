#include "import/Mt940Leser.h"
#include "common/Vorkommen.h"

#include <QHash>


#include <QStringDecoder>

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
QDate datum(QStringView t)
{
    const int jj = zahl(t.left(2));
    return QDate(jj >= 70 ? 1900 + jj : 2000 + jj, zahl(t.mid(2, 2)), zahl(t.mid(4, 2)));
}

// The entry date MMDD takes the value date's year, moved across the year end.
QDate buchungstag(const QDate& valuta, QStringView mmtt)
{
    if (!valuta.isValid() || mmtt.isEmpty())
        return valuta;
    const int monat = zahl(mmtt.left(2));
    int jahr = valuta.year();
    if (valuta.month() == 12 && monat == 1)
        ++jahr;
    else if (valuta.month() == 1 && monat == 12)
        --jahr;
    return QDate(jahr, monat, zahl(mmtt.mid(2, 2)));
}

// A statement line: value date, optional entry date, mark (C, D, RC, RD, EC,
// ED, a funds code letter after it ignored) and the amount. False when it has
// no readable amount.
bool umsatzzeileLesen(QStringView z, Mt940Umsatz& u)
{
    int i = 0;
    while (i < z.size() && ziffer(z[i]) && i < 10)
        ++i;
    if (i != 6 && i != 10)
        return false;
    u.valuta = datum(z.left(6));
    u.buchungstag = buchungstag(u.valuta, i == 10 ? z.mid(6, 4) : QStringView());
    if (!u.buchungstag.isValid())
        u.valuta = QDate();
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
        return false;
    }
    if (i < z.size() && z[i].isLetter())   // funds code ("CR", "DR" at savings banks)
        ++i;
    int ende = i;
    while (ende < z.size() && (ziffer(z[ende]) || z[ende] == QLatin1Char(',')))
        ++ende;
    if (!betragLesen(z.mid(i, ende - i), u.betrag)) {
        u.kennzeichen.clear();
        return false;
    }
    return true;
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

// ":20:" ":28C:" ... -> the tag and where the content starts; empty when the line starts no field.
QStringView feldkopf(QStringView zeile, int& inhalt)
{
    if (zeile.size() < 4 || zeile[0] != QLatin1Char(':') || !ziffer(zeile[1]) || !ziffer(zeile[2]))
        return {};
    int i = 3;
    if (i < zeile.size() && zeile[i].isUpper())
        ++i;
    if (i >= zeile.size() || zeile[i] != QLatin1Char(':'))
        return {};
    inhalt = i + 1;
    return zeile.mid(1, i - 1);
}

// Mark, date, currency, amount of a balance (60F, 62F).
bool saldoLesen(QStringView t, Betrag& saldo)
{
    t = t.trimmed();
    if (t.size() < 8 || (t[0] != QLatin1Char('C') && t[0] != QLatin1Char('D')))
        return false;
    int i = 7;
    while (i < t.size() && t[i].isLetter())
        ++i;
    Betrag b;
    if (!betragLesen(t.mid(i), b))
        return false;
    saldo = t[0] == QLatin1Char('D') ? -b : b;
    return true;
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
    for (int code = 20; code <= 29; ++code) {
        const QString z = feld(code);
        if (!z.isEmpty())
            zeilen << z;
    }
    return zeilen;
}

namespace {
// Whether the bytes are well-formed UTF-8, checked without decoding them.
bool istUtf8(const QByteArray& roh)
{
    const auto* p = reinterpret_cast<const unsigned char*>(roh.constData());
    const auto* ende = p + roh.size();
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
} // namespace

namespace {
// Windows-1252 is ISO-8859-1 but for 0x80..0x9F.
const char16_t k80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                          0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Decodes bytes into ziel (room for n characters); returns the characters written.
qsizetype dekodieren(const char* roh, qsizetype n, bool utf8, char16_t* ziel)
{
    if (utf8) {
        QStringDecoder d(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        return reinterpret_cast<char16_t*>(d.appendToBuffer(reinterpret_cast<QChar*>(ziel), QByteArrayView(roh, n))) - ziel;
    }
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(roh[i]);
        ziel[i] = b >= 0x80 && b < 0xA0 ? k80[b - 0x80] : char16_t(b);
    }
    return n;
}
} // namespace

QString Mt940Text(const QByteArray& roh)
{
    if (istUtf8(roh))
        return QString::fromUtf8(roh);
    QString text(roh.size(), Qt::Uninitialized);
    dekodieren(roh.constData(), roh.size(), false, reinterpret_cast<char16_t*>(text.data()));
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
    for (int i = 0; i < t.size(); ++i)
        if (!ziffer(t[i]))
            return {t.left(i), t.mid(i + 1)};
    return {t, QString()};
}

Mt940Datei Mt940Lesen(const QByteArray& roh)
{
    Mt940Datei datei;
    datei.umsaetze.reserve(Vorkommen(roh, ":61:"));
    QString blz, konto, auszug, blatt;
    Betrag saldo;
    bool anfangGelesen = false;   // the statement's opening balance (60F) was read
    enum class Offen { Nichts, Umsatz, Details } offen = Offen::Nichts;
    QString umsatzzeile;          // a statement line broken before its amount is joined here
    QString detailpuffer;         // field 86 and its continuation lines, copied out once complete
    QHash<QStringView, QString> vorfaelle;
    bool umsatzGelesen = false;   // its first line already held the amount; what follows are supplementary details

    auto umsatzAbschliessen = [&] {
        Mt940Umsatz& u = datei.umsaetze.last();
        if (umsatzGelesen || umsatzzeileLesen(QStringView(umsatzzeile).trimmed(), u)) {
            if (u.einnahme())
                saldo += u.betrag;
            else if (u.ausgabe())
                saldo -= u.betrag;
        } else {
            ++datei.unlesbar;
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

    // Line by line into one buffer: the file is never held twice, as UTF-16 it would be twice its size again.
    const bool utf8 = istUtf8(roh);
    QString puffer;
    qsizetype start = 0;
    while (start <= roh.size()) {
        const char* anfang = roh.constData() + start;
        const char* nl = static_cast<const char*>(std::memchr(anfang, '\n', size_t(roh.size() - start)));
        const qsizetype laenge = nl ? nl - anfang : roh.size() - start;
        start += laenge + 1;
        if (puffer.size() < laenge)
            puffer.resize(qMax<qsizetype>(laenge, 256));
        QStringView zeile(puffer.constData(), dekodieren(anfang, laenge, utf8, reinterpret_cast<char16_t*>(puffer.data())));
        if (zeile.endsWith(QLatin1Char('\r')))
            zeile.chop(1);
        int inhaltAb = 0;
        const QStringView tag = feldkopf(zeile, inhaltAb);
        if (tag.isEmpty()) {
            // A continuation line; the "-" between messages is none.
            if (zeile.trimmed() == QLatin1String("-"))
                continue;
            if (offen == Offen::Details)
                detailpuffer += zeile.isEmpty() ? QStringView(u" ") : zeile;
            else if (offen == Offen::Umsatz && !umsatzGelesen)
                umsatzzeile += zeile;   // broken before the amount
            continue;
        }
        abschliessen();
        const QStringView inhalt = zeile.mid(inhaltAb);
        if (tag == u"20") {
            blz.clear();
            konto.clear();
            auszug.clear();
            blatt.clear();
            saldo = Betrag();
            anfangGelesen = false;
        } else if (tag == u"25") {
            std::tie(blz, konto) = Mt940Konto(inhalt.toString());
        } else if (tag == u"28C" || tag == u"28") {
            const qsizetype s = inhalt.indexOf(QLatin1Char('/'));
            auszug = (s < 0 ? inhalt : inhalt.left(s)).trimmed().toString();
            blatt = s < 0 ? QString() : inhalt.mid(s + 1).trimmed().toString();
        } else if (tag == u"60F") {
            anfangGelesen = saldoLesen(inhalt, saldo) || anfangGelesen;
        } else if (tag == u"62F") {
            Betrag angegeben;
            if (anfangGelesen && saldoLesen(inhalt, angegeben))
                datei.schlusssalden.append({auszug, angegeben, saldo});
        } else if (tag == u"61") {
            Mt940Umsatz& u = datei.umsaetze.emplaceBack();
            u.bankleitzahl = blz;
            u.kontonummer = konto;
            u.auszugsnummer = auszug;
            u.blattnummer = blatt;
            umsatzGelesen = umsatzzeileLesen(inhalt.trimmed(), u);
            umsatzzeile = umsatzGelesen ? QString() : inhalt.toString();
            offen = Offen::Umsatz;
        } else if (tag == u"86") {
            if (datei.umsaetze.isEmpty() || !datei.umsaetze.last().details.isNull())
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
    }
    abschliessen();
    return datei;
}

} // namespace kivo
