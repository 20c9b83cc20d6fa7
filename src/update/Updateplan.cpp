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

QString ZielAufloesen(const QString& ziel, const QString& programmVerzeichnis)
{
    QString wurzel = programmVerzeichnis;
    while (wurzel.endsWith(QLatin1Char('/')) && wurzel.size() > 1)
        wurzel.chop(1);
    QString ergebnis = ziel;
    ergebnis.replace(QRegularExpression(QStringLiteral("<PROGRAMMVERZEICHNIS>"), QRegularExpression::CaseInsensitiveOption), wurzel);
    return ergebnis.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool PaketNoetig(const QList<UpdDatei>& dateien, const QString& programmVerzeichnis)
{
    for (const UpdDatei& d : dateien) {
        if (d.ImmerAktualisieren)
            return true;
        const QString name = QFileInfo(QString(d.Quelle).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        const QFileInfo ziel(QDir(ZielAufloesen(d.Ziel, programmVerzeichnis)).filePath(name));
        if (!ziel.exists() || ziel.lastModified().date() != d.DateiDatum)
            return true;
    }
    return false;
}

bool PaketnameZulaessig(const QString& name)
{
    static const QRegularExpression erlaubt(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    return erlaubt.match(name).hasMatch() && !name.contains(QStringLiteral(".."));
}

} // namespace kivo
