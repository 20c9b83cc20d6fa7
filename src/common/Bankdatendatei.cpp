/*
 * Creates the parent folder, then writes bank data through QSaveFile with group rights taken from
 * that folder.
 */
#include "common/Bankdatendatei.h"
#include "common/Dateirechte.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kivo {

bool BankdatenDateiSchreiben(const QString& pfad, const QByteArray& inhalt)
{
    OrdnerAnlegen(QFileInfo(pfad).absolutePath());
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return false;
    datei.setPermissions(DateirechteImOrdner(QFileInfo(pfad).absolutePath()));
    // A short write returns without commit, so QSaveFile discards the temporary file and the
    // target stays as it was.
    if (datei.write(inhalt) != inhalt.size())
        return false;
    return datei.commit();
}

} // namespace kivo
