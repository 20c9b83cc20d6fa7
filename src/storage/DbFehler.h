#pragma once
#include <QString>
#include <stdexcept>

namespace kivo::storage {

// A database error. meldung() is German and says what happened in the
// user's terms; details() holds the engine's own text for a details line.
// Neither carries the statement, which may hold data of the books.
class DbFehler : public std::runtime_error {
public:
    DbFehler(const QString& meldung, int code = 0, const QString& details = {})
        : std::runtime_error(meldung.toStdString()), m_meldung(meldung), m_code(code), m_details(details) {}
    const QString& meldung() const { return m_meldung; }
    int code() const { return m_code; }
    // The file or folder may only be read (the engine's read-only result).
    bool schreibgeschuetzt() const { return (m_code & 0xff) == 8; }
    const QString& details() const { return m_details; }

private:
    QString m_meldung;
    int m_code;
    QString m_details;
};

} // namespace kivo::storage
