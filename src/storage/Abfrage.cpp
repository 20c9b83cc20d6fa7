// Wraps one prepared SQLite statement. It takes the statement from Datenbank::vorbereiten and
// hands it back through zuruecklegen on destruction. Values are bound by position, by name or all
// at once, then naechste steps through the rows and the readers convert columns with defaults for
// NULL. Dates and times are stored as "yyyy-MM-dd HH:mm:ss" text written digit by digit. They are
// read back through fast paths for exactly that form, with Qt parsing as the fallback. Read
// date-times carry a fixed local offset looked up once per hour, and failed binds or steps are
// thrown through fehlerWerfen.
#define SQLITE_HAS_CODEC 1
#include "storage/Abfrage.h"

#include <sqlite3.h>

#include <QHash>
#include <QStringEncoder>

namespace kivo::storage {

namespace {

// The length of "yyyy-MM-dd HH:mm:ss". The buffers are exactly this long with no terminator, so
// every use passes the length explicitly.
constexpr int kZeitpunktLaenge = 19;

// "yyyy-MM-dd HH:mm:ss" into text, written digit by digit: every booking
// writes a few of these, and formatting by pattern costs more than the insert
// it serves. False for a year without four digits (the pattern handles those).
bool zeitpunktSchreiben(char* text, const QDate& datum, const QTime& zeit)
{
    int jahr = 0, monat = 0, tag = 0;
    datum.getDate(&jahr, &monat, &tag);
    if (jahr < 1000 || jahr > 9999)
        return false;
    // Writes a value from 0 to 99 as two digits. The year is split into halves, so 1987 becomes
    // "19" and "87".
    const auto zwei = [](char* p, int wert) {
        p[0] = char('0' + wert / 10);
        p[1] = char('0' + wert % 10);
    };
    zwei(text, jahr / 100);
    zwei(text + 2, jahr % 100);
    text[4] = '-';
    zwei(text + 5, monat);
    text[7] = '-';
    zwei(text + 8, tag);
    text[10] = ' ';
    zwei(text + 11, zeit.hour());
    text[13] = ':';
    zwei(text + 14, zeit.minute());
    text[16] = ':';
    zwei(text + 17, zeit.second());
    return true;
}

} // namespace

namespace {

// The stored form of a date and time; a year without four digits through the pattern.
QString zeitpunktText(const QDate& datum, const QTime& zeit)
{
    // Not null-terminated; fromLatin1 takes the explicit length.
    char text[kZeitpunktLaenge];
    if (zeitpunktSchreiben(text, datum, zeit))
        return QString::fromLatin1(text, kZeitpunktLaenge);
    return datum.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + zeit.toString(QStringLiteral("HH:mm:ss"));
}

// The same bound straight from the digits, without a string on the way.
int zeitpunktBinden(sqlite3_stmt* stmt, int position, const QDate& datum, const QTime& zeit)
{
    char text[kZeitpunktLaenge];
    if (zeitpunktSchreiben(text, datum, zeit))
        return sqlite3_bind_text(stmt, position, text, kZeitpunktLaenge, SQLITE_TRANSIENT);
    const QByteArray t = zeitpunktText(datum, zeit).toUtf8();
    return sqlite3_bind_text(stmt, position, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

} // namespace

QString DatumAlsText(const QDate& datum)
{
    // A date gets midnight as its time, so dates and timestamps share one 19-character form.
    return zeitpunktText(datum, QTime(0, 0));
}

QString ZeitpunktAlsText(const QDateTime& zeitpunkt)
{
    // An invalid date-time becomes a null string.
    return zeitpunkt.isValid() ? zeitpunktText(zeitpunkt.date(), zeitpunkt.time()) : QString();
}

namespace {

// Digits at [pos, pos + n) as a number; -1 when any is not a digit.
int ziffern(const QString& t, int pos, int n)
{
    // The caller must make sure t holds pos + n characters. A -1 result later makes QDate or QTime
    // invalid.
    int wert = 0;
    for (int i = pos; i < pos + n; ++i) {
        const QChar c = t[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        wert = wert * 10 + (c.unicode() - '0');
    }
    return wert;
}

} // namespace

namespace {

// The date at the start of "yyyy-MM-dd..." in raw column bytes; invalid otherwise.
QDate datumAusBytes(const unsigned char* p, int n)
{
    // Needs at least ten bytes with dashes at 4 and 7. Anything after byte 10 is ignored, as long
    // as byte 10, if present, is a space or an ISO 'T'.
    if (n < 10 || p[4] != '-' || p[7] != '-')
        return QDate();
    int teile[3] = {0, 0, 0};
    const int von[3] = {0, 5, 8};
    const int laenge[3] = {4, 2, 2};
    for (int t = 0; t < 3; ++t)
        for (int i = von[t]; i < von[t] + laenge[t]; ++i) {
            if (p[i] < '0' || p[i] > '9')
                return QDate();
            teile[t] = teile[t] * 10 + (p[i] - '0');
        }
    if (n > 10 && p[10] != ' ' && p[10] != 'T')
        return QDate();
    // Impossible parts such as month 13 give an invalid QDate.
    return QDate(teile[0], teile[1], teile[2]);
}

// A local wall time as a date-time with a fixed offset. Building a local
// date-time asks the C library for the zone rules each time (and it looks at
// /etc/localtime on every call); the offset is the same for every minute of
// an hour outside the switch of summer time, so it is asked once per hour.
QDateTime ortszeit(const QDate& datum, const QTime& zeit)
{
    // One cache per thread, keyed by hours counted from Julian day 0. The offset is taken at the
    // full hour, so minutes inside a summer-time switch hour all get that hour's offset.
    static thread_local QHash<qint64, int> versatz;
    const qint64 schluessel = datum.toJulianDay() * 24 + zeit.hour();
    auto it = versatz.constFind(schluessel);
    if (it == versatz.constEnd()) {
        // Clearing after 100000 entries, about eleven years of hours, keeps the cache from growing
        // without bound.
        if (versatz.size() > 100000)
            versatz.clear();
        it = versatz.insert(schluessel, QDateTime(datum, QTime(zeit.hour(), 0)).offsetFromUtc());
    }
    return QDateTime(datum, zeit, Qt::OffsetFromUTC, it.value());
}

} // namespace

QDate DatumAusText(const QString& text)
{
    // Characters outside Latin-1 become '?', fail the digit checks and fall through to
    // ZeitpunktAusText.
    const QByteArray t = text.trimmed().toLatin1();
    const QDate d = datumAusBytes(reinterpret_cast<const unsigned char*>(t.constData()), int(t.size()));
    return d.isValid() ? d : ZeitpunktAusText(text).date();
}

QDateTime ZeitpunktAusText(const QString& text)
{
    const QString t = text.trimmed();
    // The form this layer writes, read by hand: lists and balances read it for every row.
    if ((t.size() == 19 || t.size() == 10) && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')) {
        const QDate datum(ziffern(t, 0, 4), ziffern(t, 5, 2), ziffern(t, 8, 2));
        // A plain date gives local midnight.
        if (datum.isValid() && t.size() == 10)
            return ortszeit(datum, QTime(0, 0));
        // For 19 characters, the separators must also match; on a 10-character text the
        // short-circuit stops before t[10] is read.
        if (datum.isValid() && t[10] == QLatin1Char(' ') && t[13] == QLatin1Char(':') && t[16] == QLatin1Char(':')) {
            const QTime zeit(ziffern(t, 11, 2), ziffern(t, 14, 2), ziffern(t, 17, 2));
            if (zeit.isValid())
                return ortszeit(datum, zeit);
        }
    }
    // The fallbacks are the pattern, ISO, then the first ten characters as a date at midnight;
    // these results use Qt's local time rather than the cached offset.
    QDateTime zeit = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!zeit.isValid())
        zeit = QDateTime::fromString(t, Qt::ISODate);
    if (!zeit.isValid()) {
        const QDate datum = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        if (datum.isValid())
            zeit = QDateTime(datum, QTime(0, 0));
    }
    return zeit;
}

Abfrage::Abfrage(Datenbank& db, const QString& sql) : m_db(db), m_sql(sql)
{
    m_stmt = db.vorbereiten(sql);
    // Decided once per statement, so naechste can check write access before each step of a writing
    // statement only.
    m_schreibend = m_stmt && !sqlite3_stmt_readonly(m_stmt);
}

Abfrage::~Abfrage()
{
    // Handed back under its SQL text.
    m_db.zuruecklegen(m_sql, m_stmt);
}

void Abfrage::gebunden(int rc)
{
    // Any code other than SQLITE_OK is thrown together with the statement's SQL.
    if (rc != SQLITE_OK)
        fehlerWerfen(m_db.m_db, rc, m_sql);
}

Abfrage& Abfrage::bindenText(int position, QStringView wert)
{
    // One buffer per thread for the UTF-8 form: the library copies it at once.
    static thread_local QByteArray puffer;
    static thread_local QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    // requiredSpace gives an upper bound. The buffer only grows, and the length actually written
    // is taken from the end pointer appendToBuffer returns.
    const qsizetype bedarf = utf8.requiredSpace(wert.size());
    if (puffer.size() < bedarf)
        puffer.resize(bedarf);
    const char* ende = utf8.appendToBuffer(puffer.data(), wert);
    gebunden(sqlite3_bind_text(m_stmt, position, puffer.constData(), int(ende - puffer.constData()), SQLITE_TRANSIENT));
    return *this;
}

Abfrage& Abfrage::bindenGanzzahl(int position, qint64 wert)
{
    gebunden(sqlite3_bind_int64(m_stmt, position, wert));
    return *this;
}

Abfrage& Abfrage::bindenKommazahl(int position, double wert)
{
    gebunden(sqlite3_bind_double(m_stmt, position, wert));
    return *this;
}

Abfrage& Abfrage::bindenDatum(int position, const QDate& wert)
{
    // An invalid date binds NULL.
    gebunden(wert.isValid() ? zeitpunktBinden(m_stmt, position, wert, QTime(0, 0)) : sqlite3_bind_null(m_stmt, position));
    return *this;
}

Abfrage& Abfrage::bindenZeitpunkt(int position, const QDateTime& wert)
{
    gebunden(wert.isValid() ? zeitpunktBinden(m_stmt, position, wert.date(), wert.time()) : sqlite3_bind_null(m_stmt, position));
    return *this;
}

void Abfrage::bindenIntern(int position, const QVariant& wert)
{
    // An invalid or null variant binds NULL whatever its type.
    if (!wert.isValid() || wert.isNull()) {
        gebunden(sqlite3_bind_null(m_stmt, position));
        return;
    }
    switch (wert.typeId()) {
    case QMetaType::Bool:
        bindenJaNein(position, wert.toBool());
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::UChar:
        bindenGanzzahl(position, wert.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        bindenKommazahl(position, wert.toDouble());
        break;
    case QMetaType::QDate:
        bindenDatum(position, wert.toDate());
        break;
    case QMetaType::QDateTime:
        bindenZeitpunkt(position, wert.toDateTime());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = wert.toByteArray();
        gebunden(sqlite3_bind_blob(m_stmt, position, b.constData(), int(b.size()), SQLITE_TRANSIENT));
        break;
    }
    case QMetaType::QString:
        // The string is bound straight from the variant's storage, without a converted copy.
        bindenText(position, *static_cast<const QString*>(wert.constData()));
        break;
    default:
        // Money crosses into the DOUBLE PRECISION columns through bindenBetrag only.
        if (wert.metaType() == QMetaType::fromType<Betrag>())
            bindenBetrag(position, wert.value<Betrag>());
        else
            bindenText(position, wert.toString());
        break;
    }
}

Abfrage& Abfrage::binden(int position, const QVariant& wert)
{
    bindenIntern(position, wert);
    return *this;
}

Abfrage& Abfrage::binden(const QString& name, const QVariant& wert)
{
    // The name needs its prefix, for example ":konto". A result of 0 means no such parameter.
    const int position = sqlite3_bind_parameter_index(m_stmt, name.toUtf8().constData());
    if (position == 0)
        throw DbFehler(QStringLiteral("Unbekannter Parameter %1.").arg(name));
    bindenIntern(position, wert);
    return *this;
}

Abfrage& Abfrage::bindenAlle(const QVariantList& werte)
{
    // The count must match exactly. Parameters are numbered from 1, hence i + 1.
    if (werte.size() != sqlite3_bind_parameter_count(m_stmt))
        throw DbFehler(QStringLiteral("Falsche Anzahl an Parametern (%1).").arg(werte.size()));
    for (int i = 0; i < werte.size(); ++i)
        bindenIntern(i + 1, werte[i]);
    return *this;
}

bool Abfrage::naechste()
{
    if (m_schreibend)
        m_db.schreibzugriffPruefen();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Reset before throwing, so the statement is not left in its failed step when the destructor
    // hands it back.
    sqlite3_reset(m_stmt);
    fehlerWerfen(m_db.m_db, rc, m_sql);
}

void Abfrage::ausfuehren()
{
    // Steps until SQLITE_DONE and discards any rows.
    while (naechste()) {
    }
}

void Abfrage::zuruecksetzen()
{
    sqlite3_reset(m_stmt);
    // Clearing the bindings sets every parameter back to NULL for the next run.
    sqlite3_clear_bindings(m_stmt);
}

int Abfrage::spaltenAnzahl() const
{
    return sqlite3_column_count(m_stmt);
}

QString Abfrage::spaltenName(int spalte) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, spalte));
}

int Abfrage::spaltenIndex(const QString& name) const
{
    // Case-insensitive linear search; the first matching column wins and -1 means none.
    const int anzahl = spaltenAnzahl();
    for (int i = 0; i < anzahl; ++i)
        if (spaltenName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Abfrage::index(const QString& name) const
{
    const int i = spaltenIndex(name);
    if (i < 0)
        throw DbFehler(QStringLiteral("Unbekannte Spalte %1.").arg(name));
    return i;
}

bool Abfrage::istNull(int spalte) const
{
    return sqlite3_column_type(m_stmt, spalte) == SQLITE_NULL;
}

bool Abfrage::istNull(const QString& name) const { return istNull(index(name)); }

QVariant Abfrage::wert(int spalte) const
{
    switch (sqlite3_column_type(m_stmt, spalte)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(m_stmt, spalte)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, spalte));
    case SQLITE_TEXT: return QVariant(text(spalte));
    case SQLITE_BLOB: return QVariant(binaer(spalte));
    default: return QVariant();
    }
}

QVariant Abfrage::wert(const QString& name) const { return wert(index(name)); }

qint64 Abfrage::ganzzahl(int spalte, qint64 vorgabe) const
{
    // NULL gives vorgabe. Text is trimmed and parsed, so "  42 " gives 42 and unparsable text
    // gives vorgabe. A REAL column is truncated by SQLite, so 2.7 gives 2.
    switch (sqlite3_column_type(m_stmt, spalte)) {
    case SQLITE_NULL: return vorgabe;
    case SQLITE_TEXT: {
        bool ok = false;
        const qint64 w = text(spalte).trimmed().toLongLong(&ok);
        return ok ? w : vorgabe;
    }
    default: return sqlite3_column_int64(m_stmt, spalte);
    }
}

qint64 Abfrage::ganzzahl(const QString& name, qint64 vorgabe) const { return ganzzahl(index(name), vorgabe); }

double Abfrage::zahl(int spalte, double vorgabe) const
{
    // Text is parsed with the C locale: "1.5" reads as 1.5, while "1,5" gives vorgabe.
    switch (sqlite3_column_type(m_stmt, spalte)) {
    case SQLITE_NULL: return vorgabe;
    case SQLITE_TEXT: {
        bool ok = false;
        const double w = text(spalte).trimmed().toDouble(&ok);
        return ok ? w : vorgabe;
    }
    default: return sqlite3_column_double(m_stmt, spalte);
    }
}

double Abfrage::zahl(const QString& name, double vorgabe) const { return zahl(index(name), vorgabe); }

// NULL or unparsable text counts as 0.0.
Betrag Abfrage::betrag(int spalte) const { return Betrag::ausDouble(zahl(spalte, 0.0)); }
Betrag Abfrage::betrag(const QString& name) const { return betrag(index(name)); }

QString Abfrage::text(int spalte, const QString& vorgabe) const
{
    if (sqlite3_column_type(m_stmt, spalte) == SQLITE_NULL)
        return vorgabe;
    // sqlite3_column_text is called before sqlite3_column_bytes, so the byte count belongs to the
    // UTF-8 form.
    const auto* roh = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, spalte));
    return QString::fromUtf8(roh, sqlite3_column_bytes(m_stmt, spalte));
}

QString Abfrage::text(const QString& name, const QString& vorgabe) const { return text(index(name), vorgabe); }

bool Abfrage::janein(int spalte, bool vorgabe) const
{
    // Text is either "true"/"false" in any case or an integer where nonzero means true, so "1"
    // gives true and "yes" gives vorgabe. Numeric columns are true when nonzero.
    switch (sqlite3_column_type(m_stmt, spalte)) {
    case SQLITE_NULL: return vorgabe;
    case SQLITE_TEXT: {
        const QString t = text(spalte).trimmed();
        if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const qint64 w = t.toLongLong(&ok);
        return ok ? w != 0 : vorgabe;
    }
    default: return sqlite3_column_int64(m_stmt, spalte) != 0;
    }
}

bool Abfrage::janein(const QString& name, bool vorgabe) const { return janein(index(name), vorgabe); }

QDateTime Abfrage::zeitpunkt(int spalte, const QDateTime& vorgabe) const
{
    // Only TEXT columns are read; NULL and numbers give vorgabe.
    if (sqlite3_column_type(m_stmt, spalte) != SQLITE_TEXT)
        return vorgabe;
    // The form this layer writes is read from the column's bytes (lists read two per row).
    const unsigned char* p = sqlite3_column_text(m_stmt, spalte);
    const int n = sqlite3_column_bytes(m_stmt, spalte);
    // The fast path needs exactly 19 bytes. The lambda returns -1 for a non-digit pair, which
    // makes the QTime invalid and falls back to the text parse below.
    if (n == 19 && p[10] == ' ' && p[13] == ':' && p[16] == ':') {
        const QDate datum = datumAusBytes(p, n);
        auto zahl = [p](int i) { return (p[i] >= '0' && p[i] <= '9' && p[i + 1] >= '0' && p[i + 1] <= '9') ? (p[i] - '0') * 10 + (p[i + 1] - '0') : -1; };
        const QTime zeit(zahl(11), zahl(14), zahl(17));
        if (datum.isValid() && zeit.isValid())
            return ortszeit(datum, zeit);
    }
    const QDateTime z = ZeitpunktAusText(text(spalte));
    return z.isValid() ? z : vorgabe;
}

QDateTime Abfrage::zeitpunkt(const QString& name, const QDateTime& vorgabe) const { return zeitpunkt(index(name), vorgabe); }

QDate Abfrage::datum(int spalte, const QDate& vorgabe) const
{
    // Reads only the date part of the bytes, so a stored time never shifts the day through a zone
    // conversion.
    if (sqlite3_column_type(m_stmt, spalte) != SQLITE_TEXT)
        return vorgabe;
    // Dates are read from the column's bytes: no date-time, no zone.
    const QDate d = datumAusBytes(sqlite3_column_text(m_stmt, spalte), sqlite3_column_bytes(m_stmt, spalte));
    if (d.isValid())
        return d;
    const QDateTime z = zeitpunkt(spalte, QDateTime());
    return z.isValid() ? z.date() : vorgabe;
}

QDate Abfrage::datum(const QString& name, const QDate& vorgabe) const { return datum(index(name), vorgabe); }

QByteArray Abfrage::binaer(int spalte) const
{
    // For a NULL column, SQLite returns a null pointer and zero bytes, which gives an empty
    // QByteArray.
    const void* daten = sqlite3_column_blob(m_stmt, spalte);
    return QByteArray(static_cast<const char*>(daten), sqlite3_column_bytes(m_stmt, spalte));
}

} // namespace kivo::storage
