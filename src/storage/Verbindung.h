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
    bool offen() const { return m_db != nullptr; }

    // Closes and points at another file; only the password used by later opens changes with it.
    void zeigen(const QString& pfad, const QString& passwort);
    void oeffnen();
    void schliessen() { m_db.reset(); }
    // The open database; opens a pointed connection. Throws when never pointed.
    Datenbank& db();

private:
    QString m_name;
    QString m_pfad;
    QString m_passwort;
    std::unique_ptr<Datenbank> m_db;
};

} // namespace kivo::storage
