#pragma once
#include "storage/Datenbank.h"

#include <QString>
#include <memory>

namespace kivo::storage {

// One named connection of the data module: closed, pointed at a file, or
// open on it. A pointed connection opens itself when it is next used.
class Verbindung {
public:
    Verbindung(QString name, QString passwort = QString()) : m_name(std::move(name)), m_passwort(std::move(passwort)) {}

    const QString& name() const { return m_name; }
    const QString& pfad() const { return m_pfad; }
    const QString& passwort() const { return m_passwort; }
    bool offen() const { return m_db != nullptr; }

    // Closes and points at another file; only the password used by later opens changes with it.
    void zeigen(const QString& pfad, const QString& passwort);
    void oeffnen();
    // Points at a file and takes a connection already open on it (no second key derivation).
    void uebernehmen(const QString& pfad, const QString& passwort, std::unique_ptr<Datenbank> db);
    void schliessen() { m_db.reset(); }
    // Hands the open connection over and stays pointed at the file.
    std::unique_ptr<Datenbank> abgeben() { return std::move(m_db); }
    // The open database; opens a pointed connection. Throws when never pointed.
    Datenbank& db();

private:
    QString m_name;
    QString m_pfad;
    QString m_passwort;
    std::unique_ptr<Datenbank> m_db;
};

} // namespace kivo::storage
