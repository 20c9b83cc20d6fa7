#define SQLITE_HAS_CODEC 1
#include "storage/Datenbank.h"
#include "storage/Nutzungssperre.h"
#include "common/Dateirechte.h"
#include "storage/Abfrage.h"
#include "storage/Vorauslesen.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace kivo::storage {

namespace {
// Every page read from disk is decrypted: a larger cache (16 MiB) keeps
// the pages of a month's bookings decrypted between queries.
constexpr const char* kCacheNormal = "PRAGMA cache_size=-16384";


// Several workstations share the files on a network folder: wait for a lock
// rather than fail at once.
constexpr int kWarteZeitMs = 15000;

// The format of every file the program has ever written, stated instead of
// left to the engine: an engine release with other defaults must keep
// opening the existing files and write files the older releases can read.
// The defaults apply to the files ATTACH brings in (which the engine reads
// at once); the settings of the connection itself follow after the key.
// Engines that know only these values ignore the algorithm names.
constexpr const char* kChiffreVorgaben =
    "PRAGMA cipher_default_page_size=1024;"
    "PRAGMA cipher_default_kdf_iter=64000;"
    "PRAGMA cipher_default_use_hmac=ON;"
    "PRAGMA cipher_default_kdf_algorithm=PBKDF2_HMAC_SHA1;"
    "PRAGMA cipher_default_hmac_algorithm=HMAC_SHA1;"
    "PRAGMA cipher_default_plaintext_header_size=0;";
constexpr const char* kChiffreEinstellungen =
    "PRAGMA cipher_page_size=1024;"
    "PRAGMA kdf_iter=64000;"
    "PRAGMA cipher_use_hmac=ON;"
    "PRAGMA cipher_kdf_algorithm=PBKDF2_HMAC_SHA1;"
    "PRAGMA cipher_hmac_algorithm=HMAC_SHA1;"
    "PRAGMA cipher_plaintext_header_size=0;";

QString klareMeldung(sqlite3* db, int rc)
{
    const QString engine = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if ((rc & 0xff) == SQLITE_CONSTRAINT) {
        // Column length checks are named "Laenge_<column>_<size>".
        static const QRegularExpression laenge(QStringLiteral("Laenge_(.+)_(\\d+)"));
        const auto treffer = laenge.match(engine);
        if (treffer.hasMatch())
            return QStringLiteral("Der Text für das Feld \"%1\" ist länger als die erlaubten %2 Zeichen.")
                .arg(treffer.captured(1), treffer.captured(2));
    }
    switch (rc & 0xff) {
    case SQLITE_NOTADB: return QStringLiteral("Die Datei ist keine Datenbank oder das Datenbankkennwort ist falsch.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("Die Datenbank wird gerade von einem anderen Arbeitsplatz benutzt.");
    case SQLITE_FULL: return QStringLiteral("Der Datenträger ist voll.");
    case SQLITE_READONLY:
    case SQLITE_PERM: return QStringLiteral("Keine Schreibrechte im Datenverzeichnis.");
    case SQLITE_CANTOPEN: return QStringLiteral("Die Datenbankdatei kann nicht geöffnet werden.");
    case SQLITE_CORRUPT: return QStringLiteral("Die Datenbankdatei ist beschädigt.");
    case SQLITE_IOERR: return QStringLiteral("Die Datenbankdatei kann nicht gelesen oder geschrieben werden.");
    case SQLITE_CONSTRAINT: return QStringLiteral("Der Eintrag verletzt eine Regel der Datenbank.");
    case SQLITE_TOOBIG: return QStringLiteral("Ein Eintrag ist zu groß.");
    default: return QStringLiteral("Fehler beim Zugriff auf die Datenbank.");
    }
}

} // namespace

// The statement stays out of the message: it may carry data of the books.
void fehlerWerfen(sqlite3* db, int rc, const QString& kontext)
{
    Q_UNUSED(kontext);
    throw DbFehler(klareMeldung(db, rc), rc, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

std::unique_ptr<Datenbank> Datenbank::oeffnen(const QString& pfad, const QString& passwort, Modus modus, bool mitNutzung)
{
    if (modus != Modus::OeffnenOderAnlegen && !QFileInfo::exists(pfad))
        throw DbFehler(QStringLiteral("Die Datenbankdatei \"%1\" ist nicht vorhanden.").arg(pfad));
    auto nutzung = std::make_unique<Nutzungssperre>();
    if (mitNutzung && !nutzung->setzen(pfad, Nutzungssperre::Art::Geteilt, kWarteZeitMs))
        throw DbFehler(QStringLiteral("Die Datenbankdatei \"%1\" wird gerade an einem anderen Arbeitsplatz komprimiert oder zurückgeladen. "
                                      "Versuchen Sie es bitte gleich noch einmal.").arg(pfad));

    const bool neu = modus == Modus::OeffnenOderAnlegen && !QFileInfo::exists(pfad);
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
    if (modus == Modus::OeffnenOderAnlegen)
        flags |= SQLITE_OPEN_CREATE;
    if (modus == Modus::NurLesenAmStueck)
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX;
    int rc = sqlite3_open_v2(pfad.toUtf8().constData(), &db, flags, modus == Modus::NurLesenAmStueck ? VorauslesenVfsName() : nullptr);
    if (rc != SQLITE_OK) {
        const QString details = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbFehler(QStringLiteral("Die Datenbankdatei \"%1\" kann nicht geöffnet werden.").arg(pfad), rc, details);
    }
    std::unique_ptr<Datenbank> datenbank(new Datenbank(db, pfad));
    // The engine creates its files world-readable; its journals copy the
    // rights of the database file.
    if (neu)
        DateirechteSetzen(pfad);
    if (mitNutzung)
        datenbank->m_nutzung = std::move(nutzung);

    rc = sqlite3_exec(db, kChiffreVorgaben, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fehlerWerfen(db, rc, QStringLiteral("Verschlüsselung festlegen"));
    if (!passwort.isEmpty()) {
        const QByteArray schluessel = passwort.toUtf8();
        rc = sqlite3_key(db, schluessel.constData(), int(schluessel.size()));
        if (rc != SQLITE_OK)
            fehlerWerfen(db, rc, QStringLiteral("Schlüssel setzen"));
        rc = sqlite3_exec(db, kChiffreEinstellungen, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            fehlerWerfen(db, rc, QStringLiteral("Verschlüsselung festlegen"));
    }
    // A plain SQLite library ignores the key silently; refuse to write
    // unencrypted data through it.
    if (datenbank->cipherVersion().isEmpty())
        throw DbFehler(QStringLiteral("Die Datenbankbibliothek verschlüsselt nicht. Die Datei \"%1\" wird nicht geöffnet.").arg(pfad));

    sqlite3_busy_timeout(db, kWarteZeitMs);
    // The first read proves the key.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DbFehler(QStringLiteral("Die Datenbankdatei \"%1\" kann nicht geöffnet werden: %2")
                           .arg(pfad, klareMeldung(db, rc)), rc);
    // Rollback journal: a write-ahead log does not work on shared network folders.
    rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fehlerWerfen(db, rc, QStringLiteral("journal_mode"));
    sqlite3_exec(db, kCacheNormal, nullptr, nullptr, nullptr);
    return datenbank;
}

GrosserSeitencache::GrosserSeitencache(Datenbank& db) : m_db(db)
{
    sqlite3_exec(m_db.handle(), "PRAGMA cache_size=-262144", nullptr, nullptr, nullptr);
}

GrosserSeitencache::~GrosserSeitencache()
{
    sqlite3_exec(m_db.handle(), kCacheNormal, nullptr, nullptr, nullptr);
}

Datenbank::~Datenbank()
{
    for (sqlite3_stmt* stmt : std::as_const(m_vorrat))
        sqlite3_finalize(stmt);
    if (m_db) {
        if (m_transaktionsTiefe > 0)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(m_db);
    }
}

QString Datenbank::cipherVersion()
{
    sqlite3_stmt* stmt = nullptr;
    QString version;
    if (sqlite3_prepare_v2(m_db, "PRAGMA cipher_version", -1, &stmt, nullptr) == SQLITE_OK) {
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            if (text)
                version = QString::fromUtf8(reinterpret_cast<const char*>(text));
        }
    }
    sqlite3_finalize(stmt);
    return version;
}

sqlite3_stmt* Datenbank::vorbereiten(const QString& sql)
{
    if (m_mitschreiben)
        m_mitschreiben(sql);
    if (sqlite3_stmt* stmt = m_vorrat.take(sql))
        return stmt;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fehlerWerfen(m_db, rc, sql);
    }
    return stmt;
}

void Datenbank::zuruecklegen(const QString& sql, sqlite3_stmt* stmt)
{
    if (!stmt)
        return;
    // Reset releases the statement's read lock; bound values (a key, say) do not stay behind.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // Texts built with varying parts must not pile up.
    constexpr int kHoechstens = 200;
    if (m_vorrat.size() >= kHoechstens) {
        for (sqlite3_stmt* alt : std::as_const(m_vorrat))
            sqlite3_finalize(alt);
        m_vorrat.clear();
    }
    if (m_vorrat.contains(sql))
        sqlite3_finalize(stmt);
    else
        m_vorrat.insert(sql, stmt);
}

void Datenbank::schreibzugriffPruefen()
{
    if (m_schreibfehlerNach < 0)
        return;
    if (m_schreibfehlerNach == 0) {
        m_schreibfehlerNach = -1;
        throw DbFehler(QStringLiteral("Schreibfehler (simuliert)"), SQLITE_IOERR);
    }
    --m_schreibfehlerNach;
}

void Datenbank::ausfuehren(const QString& sql, const QVariantList& parameter)
{
    Abfrage abfrage(*this, sql);
    abfrage.bindenAlle(parameter);
    abfrage.ausfuehren();
}

void Datenbank::skriptAusfuehren(const QString& sql)
{
    char* fehler = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &fehler);
    if (rc != SQLITE_OK) {
        const QString text = fehler ? QString::fromUtf8(fehler) : QString();
        sqlite3_free(fehler);
        fehlerWerfen(m_db, rc, text);
    }
}

QVariant Datenbank::einzelwert(const QString& sql, const QVariantList& parameter)
{
    Abfrage abfrage(*this, sql);
    abfrage.bindenAlle(parameter);
    if (!abfrage.naechste())
        return QVariant();
    return abfrage.wert(0);
}

qint64 Datenbank::letzteId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Datenbank::geaenderteZeilen() const
{
    return sqlite3_changes(m_db);
}

QString Datenbank::Bezeichner(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QStringList Datenbank::tabellen()
{
    QStringList liste;
    Abfrage abfrage(*this, QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    while (abfrage.naechste())
        liste << abfrage.text(0);
    return liste;
}

bool Datenbank::tabelleVorhanden(const QString& tabelle)
{
    // Also finds the engine's own tables (the counter table among them).
    return einzelwert(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND UPPER(name)=UPPER(?)"),
                      {tabelle}).toLongLong() > 0;
}

QList<SpaltenInfo> Datenbank::spalten(const QString& tabelle)
{
    QList<SpaltenInfo> liste;
    Abfrage abfrage(*this, QStringLiteral("PRAGMA table_info(%1)").arg(Bezeichner(tabelle)));
    while (abfrage.naechste())
        liste.append({abfrage.text(1), abfrage.text(2), abfrage.ganzzahl(5) != 0});
    return liste;
}

QList<IndexInfo> Datenbank::indizes(const QString& tabelle)
{
    QList<IndexInfo> liste;
    {
        Abfrage abfrage(*this, QStringLiteral("PRAGMA index_list(%1)").arg(Bezeichner(tabelle)));
        while (abfrage.naechste())
            liste.append({abfrage.text(1), abfrage.ganzzahl(2) != 0, {}, {}});
    }
    for (auto& index : liste) {
        Abfrage info(*this, QStringLiteral("PRAGMA index_info(%1)").arg(Bezeichner(index.name)));
        while (info.naechste())
            index.spalten << info.text(2);
        index.sql = einzelwert(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND name=?"),
                               {index.name}).toString();
    }
    return liste;
}

Transaktion::Transaktion(Datenbank& db) : m_db(db), m_ebene(db.m_transaktionsTiefe)
{
    if (m_ebene == 0)
        // Take the write lock at once: two workstations that both read first
        // and then write would otherwise dead-lock each other.
        m_db.skriptAusfuehren(QStringLiteral("BEGIN IMMEDIATE"));
    else
        m_db.skriptAusfuehren(QStringLiteral("SAVEPOINT ebene%1").arg(m_ebene));
    ++m_db.m_transaktionsTiefe;
}

Transaktion::~Transaktion()
{
    if (!m_offen)
        return;
    --m_db.m_transaktionsTiefe;
    if (m_ebene == 0)
        sqlite3_exec(m_db.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    else {
        const QByteArray sql = QStringLiteral("ROLLBACK TO ebene%1; RELEASE ebene%1").arg(m_ebene).toUtf8();
        sqlite3_exec(m_db.m_db, sql.constData(), nullptr, nullptr, nullptr);
    }
}

void Transaktion::bestaetigen()
{
    if (!m_offen)
        return;
    if (m_ebene == 0)
        m_db.skriptAusfuehren(QStringLiteral("COMMIT"));
    else
        m_db.skriptAusfuehren(QStringLiteral("RELEASE ebene%1").arg(m_ebene));
    m_offen = false;
    --m_db.m_transaktionsTiefe;
}

QStringList Datenbank::abfragePlan(const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fehlerWerfen(m_db, rc, sql);
    }
    // Unbound parameters are NULL, which leaves the chosen plan as it is.
    QStringList zeilen;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        zeilen << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    return zeilen;
}

} // namespace kivo::storage
