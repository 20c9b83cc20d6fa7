#include "storage/Nutzungssperre.h"
#include "common/Dateirechte.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kivo::storage {

QString Nutzungssperre::Begleitdatei(const QString& datenbankDatei)
{
    return datenbankDatei + QStringLiteral(".benutzt");
}

Nutzungssperre::~Nutzungssperre()
{
    freigeben();
}

void Nutzungssperre::freigeben()
{
    if (m_fd >= 0)
        ::close(m_fd);   // closing the description drops its lock
    m_fd = -1;
}

bool Nutzungssperre::setzen(const QString& datenbankDatei, Art art, int wartezeitMs)
{
    freigeben();
    const QString begleiter = Begleitdatei(datenbankDatei);
    // A new companion file takes the rights of the files beside it.
    int fd = ::open(QFile::encodeName(begleiter).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        DateirechteSetzen(begleiter);
    else
        fd = ::open(QFile::encodeName(begleiter).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return art == Art::Geteilt;   // a folder we may only read: nobody can compact there either
    struct flock sperre = {};
    sperre.l_type = art == Art::Geteilt ? F_RDLCK : F_WRLCK;
    sperre.l_whence = SEEK_SET;
    QElapsedTimer uhr;
    uhr.start();
    for (;;) {
        // Open-file-description locks: two connections of one process are two holders.
        if (::fcntl(fd, F_OFD_SETLK, &sperre) == 0) {
            m_fd = fd;
            return true;
        }
        if ((errno != EAGAIN && errno != EACCES) || uhr.elapsed() >= wartezeitMs)
            break;
        QThread::msleep(50);
    }
    ::close(fd);
    return false;
}

} // namespace kivo::storage
