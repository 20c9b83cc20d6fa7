/*
 * Stops a second copy from running for the same user by holding a lock file named after the given
 * name and the user's login, in the runtime or temp directory.
 */
#include "app/EinzelInstanz.h"

#include <QDir>
#include <QStandardPaths>

namespace kivo {

EinzelInstanz::EinzelInstanz(const QString& name)
{
    QString verzeichnis = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (verzeichnis.isEmpty())
        verzeichnis = QDir::tempPath();
    QString datei = name;
    datei.replace(QLatin1Char('/'), QLatin1Char('_'));
    // USER is tried first, then USERNAME, so each login gets its own lock file.
    const QString benutzer = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    m_sperre = std::make_unique<QLockFile>(QDir(verzeichnis).filePath(datei + QLatin1Char('-') + benutzer + QStringLiteral(".lock")));
    m_sperre->setStaleLockTime(0);   // only a dead process's lock is stale
}

bool EinzelInstanz::sperren()
{
    // Waits up to 100 ms for the lock before reporting another copy.
    return m_sperre->tryLock(100);
}

} // namespace kivo
