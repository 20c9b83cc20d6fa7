#include "backup/Datensicherung.h"
#include "AppFixture.h"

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
    QDir().mkpath(QFileInfo(datei).absolutePath());
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(daten);
}

} // namespace

class SicherungKopierenTest : public test::TempVerzeichnisTest {
protected:
    SkriptDialoge dialoge;
};

// "Kopieren nach" into the folder the backup lies in used to ask, delete
// the backup and then fail to copy it: now refused before any question.
// Into another folder with a file of that name it asks and replaces it.
TEST_F(SicherungKopierenTest, InDenEigenenOrdnerVerweigert)
{
    const QString datei = pfad(QStringLiteral("sicherungen/b1.dasi"));
    anlegen(datei, QByteArray("PK neue Sicherung"));
    dialoge.setzeErsatzAntwort(Antwort::Ja);
    for (const QString& ordner : {pfad(QStringLiteral("sicherungen")), pfad(QStringLiteral("sicherungen/"))}) {
        EXPECT_FALSE(SicherungKopieren(dialoge, datei, ordner));
        EXPECT_TRUE(dialoge.fragen().isEmpty()) << dialoge.fragen().join(QLatin1Char('|')).toStdString();
        ASSERT_FALSE(dialoge.meldungen().isEmpty());
        EXPECT_TRUE(dialoge.meldungen().last().text.contains(QStringLiteral("nicht auf sich selbst kopiert")))
            << dialoge.meldungen().last().text.toStdString();
        EXPECT_EQ(lesen(datei), QByteArray("PK neue Sicherung"));
    }

    dialoge.leeren();
    anlegen(pfad(QStringLiteral("stick/b1.dasi")), QByteArray("PK alt"));
    EXPECT_TRUE(SicherungKopieren(dialoge, datei, pfad(QStringLiteral("stick"))));
    ASSERT_EQ(dialoge.fragen().size(), 1);
    EXPECT_TRUE(dialoge.fragen().first().startsWith(QStringLiteral("Dieser Ordner enthält bereits eine Datei \"b1.dasi\".")));
    EXPECT_EQ(lesen(pfad(QStringLiteral("stick/b1.dasi"))), QByteArray("PK neue Sicherung"));
}
