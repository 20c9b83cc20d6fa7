#pragma once
#include <QString>
#include <stdexcept>

namespace kivo::storage {

// A database error with the engine's own message. The text is German where
// the layer itself detects the fault (wrong key, text too long, no cipher).
class DbFehler : public std::runtime_error {
public:
    DbFehler(const QString& meldung, int code = 0)
        : std::runtime_error(meldung.toStdString()), m_meldung(meldung), m_code(code) {}
    const QString& meldung() const { return m_meldung; }
    int code() const { return m_code; }

private:
    QString m_meldung;
    int m_code;
};

} // namespace kivo::storage
