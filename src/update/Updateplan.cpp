/*
 * Decides an update without touching the network: which version to offer, where a package's files
 * go, whether a package must be fetched, and whether a package name from the server is acceptable.
 * Only PaketNoetig looks at the disk, and only at file existence and modification dates.
 */
#include "update/Updateplan.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kivo {

std::optional<UpdVersion> VersionWaehlen(const QList<UpdVersion>& versionen, int build, bool beta)
{
    std::optional<UpdVersion> beste;
    for (const UpdVersion& v : versionen)
        if (v.VersionsID > build && v.MinVersionsID <= build && v.BetaVersion == beta && (!beste || v.VersionsID > beste->VersionsID))
            beste = v;
    return beste;
}

namespace {

QString ohneTrenner(QString pfad)
{
    // A lone "/" is kept, so the root stays the root.
    while (pfad.endsWith(QLatin1Char('/')) && pfad.size() > 1)
        pfad.chop(1);
    return pfad;
}

} // namespace

QString ZielAufloesen(const QString& ziel, const QString& programmVerzeichnis, const QString& datenVerzeichnis)
{
    const QString programm = ohneTrenner(programmVerzeichnis);
    // Without a data root, "<DATENVERZEICHNIS>" resolves to the program folder.
    const QString daten = datenVerzeichnis.isEmpty() ? programm : ohneTrenner(datenVerzeichnis);
    QString ergebnis = ziel;
    ergebnis.replace(QRegularExpression(QStringLiteral("<PROGRAMMVERZEICHNIS>"), QRegularExpression::CaseInsensitiveOption), programm);
    ergebnis.replace(QRegularExpression(QStringLiteral("<DATENVERZEICHNIS>"), QRegularExpression::CaseInsensitiveOption), daten);
    return ergebnis.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool PaketNoetig(const QList<UpdDatei>& dateien, const QString& programmVerzeichnis, const QString& datenVerzeichnis)
{
    for (const UpdDatei& d : dateien) {
        if (d.ImmerAktualisieren)
            return true;
        // Only the bare file name of Quelle counts. Backslashes are turned into slashes first so
        // that QFileInfo also splits Windows-style paths.
        const QString name = QFileInfo(QString(d.Quelle).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        const QFileInfo ziel(QDir(ZielAufloesen(d.Ziel, programmVerzeichnis, datenVerzeichnis)).filePath(name));
        // Only the day is compared, so a different time on the same date does not trigger a fetch.
        if (!ziel.exists() || ziel.lastModified().date() != d.DateiDatum)
            return true;
    }
    return false;
}

bool PaketnameZulaessig(const QString& name)
{
    static const QRegularExpression erlaubt(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    // The pattern already rules out slashes, backslashes and a leading dot. The ".." test also
    // rejects names such as "a..b".
    return erlaubt.match(name).hasMatch() && !name.contains(QStringLiteral(".."));
}

} // namespace kivo
