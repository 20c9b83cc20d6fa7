#include "TestHilfen.h"
#include "storage/Datenwurzel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kivo::test {

QString TempVerzeichnisTest::schreiben(const QString& name, const QByteArray& inhalt) const
{
    const QString p = pfad(name);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write " << p.toStdString();
    f.write(inhalt);
    return p;
}

std::unique_ptr<storage::Datenbank> TempVerzeichnisTest::neueDb(const QString& name) const
{
    return storage::Datenbank::oeffnen(pfad(name), kPasswort, storage::Datenbank::Modus::OeffnenOderAnlegen);
}

const QString& GemeinsameDatenwurzel()
{
    static QTemporaryDir dir;
    static const QString root = [] {
        const QString r = dir.path() + QStringLiteral("/");
        storage::DatenwurzelEinrichten(r, kPasswort);
        return r;
    }();
    return root;
}

} // namespace kivo::test
