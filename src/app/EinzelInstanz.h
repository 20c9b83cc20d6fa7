#pragma once
#include <QLockFile>
#include <QString>
#include <memory>

namespace kivo {

// Keeps a second copy of the program from starting for the same user on
// the same machine. The lock lives in the user's runtime/temp directory
// and is released when the object is destroyed (or the process dies).
class EinzelInstanz {
public:
    explicit EinzelInstanz(const QString& name);
    // false when another running copy holds the lock.
    bool sperren();

    static inline const QString kMeldung = QStringLiteral("KIVO-Online ist bereits gestartet!");

private:
    std::unique_ptr<QLockFile> m_sperre;
};

} // namespace kivo
