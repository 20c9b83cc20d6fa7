#include "common/Bankdatendatei.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kivo {

bool BankdatenDateiSchreiben(const QString& pfad, const QByteArray& inhalt)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return false;
    datei.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (datei.write(inhalt) != inhalt.size())
        return false;
    return datei.commit();
}

} // namespace kivo
