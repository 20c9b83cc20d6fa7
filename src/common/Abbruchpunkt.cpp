/*
 * Kills the process with SIGKILL when KIVO_ABBRUCHPUNKT equals the given point name.
 */
#include "common/Abbruchpunkt.h"

#include <QByteArray>

#include <csignal>
#include <cstring>

namespace kivo {

void Abbruchpunkt(const char* name)
{
    // Read once per process, on the first call.
    static const QByteArray punkt = qgetenv("KIVO_ABBRUCHPUNKT");
    if (!punkt.isEmpty() && std::strcmp(punkt.constData(), name) == 0)
        ::raise(SIGKILL);
}

} // namespace kivo
