#pragma once
#include "storage/Nutzungssperre.h"
#include <functional>
#include "storage/DbFehler.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QList>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace kivo::storage {

class Abfrage;

// One column of a table as the engine reports it.
struct SpaltenInfo {
    QString name;
    QString deklarierterTyp;   // e.g. "VARCHAR(50)", "INTEGER"
    bool primaerschluessel = false;
};

// One index of a table.
struct IndexInfo {
    QString name;
    bool eindeutig = false;
    QStringList spalten;
    QString sql;               // statement that created it (empty for engine-made ones)
};

// One encrypted database file. All statements run with bound parameters;
// identifiers that are not user input are quoted with Bezeichner().
class Datenbank {
public:
    // NurLesenAmStueck: read-only, the whole file mapped into memory (see
    // VorauslesenVfsName); for files no one writes meanwhile, such as
    // unpacked backups being checked.
    enum class Modus { NurOeffnen, OeffnenOderAnlegen, NurLesenAmStueck };

    // Opens (or creates) the file with the password. Throws DbFehler when the
    // file is missing, the password is wrong, or the linked engine does not
    // encrypt. An empty password opens an unencrypted file.
    // mitNutzung: the connection holds the file's usage lock (see
    // Nutzungssperre); only private copies and the compaction itself go without.
    static std::unique_ptr<Datenbank> oeffnen(const QString& pfad, const QString& passwort,
                                              Modus modus = Modus::NurOeffnen, bool mitNutzung = true);
    ~Datenbank();
    Datenbank(const Datenbank&) = delete;
    Datenbank& operator=(const Datenbank&) = delete;

    const QString& pfad() const { return m_pfad; }

    // Runs one statement with positional parameters (?1, ?2 ... or ?).
    void ausfuehren(const QString& sql, const QVariantList& parameter = {});
    // Runs a fixed script of several statements without parameters.
    void skriptAusfuehren(const QString& sql);
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant einzelwert(const QString& sql, const QVariantList& parameter = {});

    qint64 letzteId() const;
    int geaenderteZeilen() const;

    // Schema access.
    QStringList tabellen();
    bool tabelleVorhanden(const QString& tabelle);
    QList<SpaltenInfo> spalten(const QString& tabelle);
    QList<IndexInfo> indizes(const QString& tabelle);

    // Engine version of the cipher, empty when the engine does not encrypt.
    QString cipherVersion();

    // Quotes an identifier for use in a statement.
    static QString Bezeichner(const QString& name);

    // Test hook: after n further successful writing statements the next one
    // fails as if the disk had failed. -1 switches it off.
    void setzeSchreibfehlerNach(int n) { m_schreibfehlerNach = n; }

    sqlite3* handle() const { return m_db; }
    // How many transactions (the outer one and its savepoints) are open.
    int transaktionsTiefe() const { return m_transaktionsTiefe; }

    // Hands every statement text to f before it runs (tests look at what a
    // step executes); an empty function stops it.
    void anweisungenMitschreiben(std::function<void(const QString&)> f) { m_mitschreiben = std::move(f); }
    // Facts a store found true on this connection and that stay true while it
    // is open (a derived table marked complete, say): asked once, not per statement.
    // A value may go with it (a column list read from the structure, say).
    bool gemerkt(const QString& name) const { return m_merker.contains(name); }
    QString gemerkterWert(const QString& name) const { return m_merker.value(name); }
    void merken(const QString& name, const QString& wert = QString()) { m_merker.insert(name, wert); }
    void vergessen(const QString& name) { m_merker.remove(name); }
    // The engine's query plan of a statement, one line per step.
    QStringList abfragePlan(const QString& sql);

private:
    friend class Abfrage;
    friend class Transaktion;
    Datenbank(sqlite3* db, QString pfad) : m_db(db), m_pfad(std::move(pfad)) {}
    void schreibzugriffPruefen();
    // Prepared statements are kept per text and handed out again: a save runs
    // the same dozen statements every time, and parsing them cost as much as
    // running them.
    sqlite3_stmt* vorbereiten(const QString& sql);
    void zuruecklegen(const QString& sql, sqlite3_stmt* stmt);

    sqlite3* m_db = nullptr;
    QString m_pfad;
    int m_transaktionsTiefe = 0;
    int m_schreibfehlerNach = -1;
    QHash<QString, sqlite3_stmt*> m_vorrat;
    std::function<void(const QString&)> m_mitschreiben;
    QHash<QString, QString> m_merker;
    std::unique_ptr<Nutzungssperre> m_nutzung;
};

// Rolls back unless confirmed. Nested transactions become savepoints.
class Transaktion {
public:
    explicit Transaktion(Datenbank& db);
    ~Transaktion();
    Transaktion(const Transaktion&) = delete;
    Transaktion& operator=(const Transaktion&) = delete;

    void bestaetigen();

private:
    Datenbank& m_db;
    int m_ebene;
    bool m_offen = true;
};

// While it lives, the connection keeps up to 256 MiB of pages in memory, so
// that a transaction writing tens of thousands of rows encrypts and writes
// each page once at the commit instead of spilling pages on the way.
class GrosserSeitencache {
public:
    explicit GrosserSeitencache(Datenbank& db);
    ~GrosserSeitencache();
    GrosserSeitencache(const GrosserSeitencache&) = delete;
    GrosserSeitencache& operator=(const GrosserSeitencache&) = delete;

private:
    Datenbank& m_db;
};

// Throws a DbFehler built from the engine's current error.
[[noreturn]] void fehlerWerfen(sqlite3* db, int rc, const QString& kontext);

} // namespace kivo::storage
