#include "storage/StartEinstellungen.h"
#include "common/IniDatei.h"
#include "common/Texte.h"

#include <QDir>

namespace kivo::storage {

QString StartDateiName(const QString& programmVerzeichnis)
{
    return MitTrenner(programmVerzeichnis) + QLatin1String(kProgrammName) + QStringLiteral(".ini");
}

StartEinstellungen StartEinstellungenLesen(const QString& programmVerzeichnis)
{
    StartEinstellungen e;
    e.startDatei = StartDateiName(programmVerzeichnis);
    const IniDatei ini = IniDatei::lesen(e.startDatei);
    QString verzeichnis = ini.wert(QStringLiteral("System"), QLatin1String(kSchluesselVerzeichnis));
    if (verzeichnis.isEmpty())
        verzeichnis = programmVerzeichnis;
    verzeichnis.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(verzeichnis))
        verzeichnis = QDir(programmVerzeichnis).absoluteFilePath(verzeichnis);
    e.kivoVerzeichnis = MitTrenner(QDir::cleanPath(verzeichnis));
    e.datenbankPasswort = ini.wert(QStringLiteral("System"), QLatin1String(kSchluesselPasswort),
                                   QLatin1String(kStandardPasswort));
    if (e.datenbankPasswort.isEmpty())
        e.datenbankPasswort = QLatin1String(kStandardPasswort);
    return e;
}

QString KivoVerzeichnisErmitteln(const QString& programmVerzeichnis)
{
    return StartEinstellungenLesen(programmVerzeichnis).kivoVerzeichnis;
}

} // namespace kivo::storage
