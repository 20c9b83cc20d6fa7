#include "common/SkriptDialoge.h"
#include "transfer/Monatsdatei.h"
#include "TestHilfen.h"

#include <QFile>

using namespace kivo;

class MonatsdateiSelbstkopie : public test::TempVerzeichnisTest {};

// "kivo-cli monatsdatei --datei" naming the month file itself: refused
// before the question whether to replace it, the file intact (it used to be
// deleted and the copy then had no source).
TEST_F(MonatsdateiSelbstkopie, WirdVerweigertUndBleibt)
{
    const QString datei = pfad(QStringLiteral("50240_2026.mdaten"));
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK monatsdatei");
    }
    SkriptDialoge dialoge;
    dialoge.setzeErsatzAntwort(Antwort::Ja);
    EXPECT_FALSE(MonatsdateiKopieren(dialoge, datei, pfad(QStringLiteral("./50240_2026.mdaten"))));
    EXPECT_TRUE(dialoge.fragen().isEmpty());
    ASSERT_FALSE(dialoge.meldungen().isEmpty());
    EXPECT_TRUE(dialoge.meldungen().last().text.contains(QStringLiteral("nicht auf sich selbst kopiert"))) << dialoge.meldungen().last().text.toStdString();
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("PK monatsdatei"));
}
