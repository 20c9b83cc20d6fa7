#include "backup/Datensicherung.h"
#include "backup/Ruecksicherung.h"
#include "AppFixture.h"

#include <QFile>

using namespace kivo;

class ServicecodeHinweis : public test::AppFixture {};

// A backup older than 30 days: without the installation's secret no code
// can be given, so the restore says so instead of asking for one; with the
// secret it asks, and the code of the day lets it go on to the question.
TEST_F(ServicecodeHinweis, OhneGeheimnisKeineAbfrage)
{
    oeffnen();
    const QString datei = pfad(QStringLiteral("alt.dasi"));
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK");
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-40), QFileDevice::FileModificationTime));
    }
    status.ServiceGeheimnis.clear();
    EXPECT_FALSE(RuecksicherungStarten(status, *dm, dialoge, true, datei, false));
    EXPECT_TRUE(dialoge.fragen().isEmpty()) << dialoge.fragen().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(dialoge.meldungen().size(), 1);
    EXPECT_TRUE(dialoge.meldungen().last().text.contains(QStringLiteral("Für diese Installation ist kein Servicecode eingerichtet")));
    EXPECT_TRUE(dialoge.meldungen().last().text.contains(QStringLiteral("ServiceGeheimnis")));

    dialoge.leeren();
    status.ServiceGeheimnis = QStringLiteral("geheim");
    dialoge.passwoerter({Servicecode("geheim", QDate::currentDate())});
    dialoge.antworten({Antwort::Nein});
    EXPECT_FALSE(RuecksicherungStarten(status, *dm, dialoge, true, datei, false));
    ASSERT_EQ(dialoge.fragen().size(), 2);
    EXPECT_EQ(dialoge.fragen().at(0), QStringLiteral("Passwort:"));
    EXPECT_TRUE(dialoge.fragen().at(1).contains(QStringLiteral("wirklich einlesen?")));
}
