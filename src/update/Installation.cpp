#include "update/Installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kivo {

namespace {

QString vorhanden(const QString& pfad) { return QFileInfo::exists(pfad) ? QStringLiteral(" (vorhanden)") : QStringLiteral(" (nicht vorhanden)"); }

bool dateiKopieren(const QString& quelle, const QString& ziel, QString& fehler)
{
    auto scheitern = [&] {
        fehler = QStringLiteral("Die Datei\n\n\"%1\" %2\n\nkonnte nicht nach\n\n\"%3\"%4\n\nkopiert werden!")
                     .arg(quelle, vorhanden(quelle), ziel, vorhanden(ziel));
        return false;
    };
    if (!QDir().mkpath(QFileInfo(ziel).absolutePath()))
        return scheitern();
    const QString beiseite = ziel + QStringLiteral(".tmp");
    QFile::remove(beiseite);
    if (QFileInfo::exists(ziel) && !QFile::remove(ziel) && !QFile::rename(ziel, beiseite))
        return scheitern();
    const QString neu = ziel + QStringLiteral(".neu");
    QFile::remove(neu);
    if (!QFile::copy(quelle, neu))
        return scheitern();
    QFile(neu).setPermissions(QFile(quelle).permissions());
    if (!QFile::rename(neu, ziel)) {
        QFile::remove(neu);
        return scheitern();
    }
    return true;
}

} // namespace

bool DateienKopieren(const QString& paketOrdner, const QString& quelleMaske, const QString& zielVerzeichnis, bool mitUnterverzeichnissen,
                     QString& fehler)
{
    const QString maske = QString(quelleMaske).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (maske.startsWith(QLatin1Char('/')) || maske.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        fehler = QStringLiteral("Die Quelle \"%1\" liegt außerhalb des Update-Pakets.").arg(quelleMaske);
        return false;
    }
    const QFileInfo teil(QDir(paketOrdner).filePath(maske));
    QDir quelle(teil.absolutePath());
    const QFileInfoList eintraege = quelle.entryInfoList({teil.fileName()}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                                         QDir::Name);
    bool ok = true;
    for (const QFileInfo& e : eintraege) {
        if (e.fileName().startsWith(QLatin1Char('.')) || e.isSymLink())
            continue;
        if (e.isFile()) {
            ok = dateiKopieren(e.absoluteFilePath(), QDir(zielVerzeichnis).filePath(e.fileName()), fehler);
        } else if (mitUnterverzeichnissen) {
            ok = DateienKopieren(e.absoluteFilePath(), QStringLiteral("*"), QDir(zielVerzeichnis).filePath(e.fileName()), true, fehler);
        } else {
            ok = false;
        }
        if (!ok)
            return false;
    }
    return ok;
}

} // namespace kivo
