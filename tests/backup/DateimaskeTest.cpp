/*
 * Checks that backup file names come from a mask with its date, weekday and company-number
 * placeholders filled in and ".dasi" appended, and that characters forbidden in file names are
 * refused in a mask.
 */
#include "backup/Dateimaske.h"
#include "TestHilfen.h"

using namespace kivo;

TEST(Dateimaske, Platzhalter)
{
    const QDate d(2014, 3, 7);   // a Friday
    struct Fall { const char* maske; const char* name; };
    const Fall faelle[] = {
        {"Sicherung_%jjjj%_%mm%_%tt%", "Sicherung_2014_03_07.dasi"},
        {"Mandant_#%MNr%", "Mandant_#50240.dasi"},
        {"Wochentag_%WT%", "Wochentag_Freitag.dasi"},
        {"%JJ%-%M%-%T%", "14-3-7.dasi"},
        {"fest", "fest.dasi"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(SicherungsDateiname(QString::fromLatin1(f.maske), QStringLiteral("50240"), d), QString::fromLatin1(f.name));
    for (QChar c : QStringLiteral("\"*/:<>?\\|"))
        EXPECT_FALSE(ZeichenInMaskeErlaubt(c));
    EXPECT_TRUE(ZeichenInMaskeErlaubt(QLatin1Char('#')));
}
