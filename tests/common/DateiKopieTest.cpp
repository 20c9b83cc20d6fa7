#include "common/DateiKopie.h"
#include "TestHilfen.h"

#include <QDir>
#include <QFile>

using namespace kivo;

namespace {

QByteArray lesen(const QString& datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void anlegen(const QString& datei, const QByteArray& daten)
{
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(daten);
}

} // namespace

class DateiKopie : public test::TempVerzeichnisTest {};

// Onto itself, under any spelling of its path: refused, the file intact.
// Copying a backup into the folder it lay in used to delete it.
TEST_F(DateiKopie, AufSichSelbstWirdVerweigert)
{
    QDir().mkpath(pfad(QStringLiteral("sich")));
    const QString datei = pfad(QStringLiteral("sich/b1.dasi"));
    anlegen(datei, QByteArray("PK sicherung"));
    QFile::link(pfad(QStringLiteral("sich")), pfad(QStringLiteral("verweis")));
    for (const QString& ziel : {datei, pfad(QStringLiteral("sich/./b1.dasi")), pfad(QStringLiteral("sich/../sich/b1.dasi")),
                                pfad(QStringLiteral("verweis/b1.dasi"))}) {
        QString fehler;
        EXPECT_FALSE(DateiKopieren(datei, ziel, fehler)) << ziel.toStdString();
        EXPECT_TRUE(fehler.contains(QStringLiteral("nicht auf sich selbst kopiert"))) << fehler.toStdString();
        EXPECT_EQ(lesen(datei), QByteArray("PK sicherung"));
    }
    EXPECT_EQ(QDir(pfad(QStringLiteral("sich"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("b1.dasi")});
}

// A copy replaces its target only once complete: a failed one leaves the
// old target and no partial file; a good one carries content and mode.
TEST_F(DateiKopie, ZielErstNachVollstaendigerKopieErsetzt)
{
    const QString ziel = pfad(QStringLiteral("ziel.dasi"));
    anlegen(ziel, QByteArray("alte Sicherung"));
    QString fehler;
    EXPECT_FALSE(DateiKopieren(pfad(QStringLiteral("fehlt.dasi")), ziel, fehler));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_FALSE(DateiKopieren(pfad(QString()), ziel, fehler));   // a folder is no file to copy
    EXPECT_EQ(lesen(ziel), QByteArray("alte Sicherung"));

    const QString quelle = pfad(QStringLiteral("neu.dasi"));
    anlegen(quelle, QByteArray(3 << 20, 'n'));
    QFile::setPermissions(quelle, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(DateiKopieren(quelle, ziel, fehler)) << fehler.toStdString();
    EXPECT_EQ(lesen(ziel), lesen(quelle));
    EXPECT_EQ(QFile::permissions(ziel), QFile::permissions(quelle));
    EXPECT_EQ(QDir(tmp.path()).entryList({QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden), QStringList());
}
