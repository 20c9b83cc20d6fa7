#include "backup/Dateimaske.h"
#include "TestHilfen.h"

using namespace kivo;

// The default mask is empty: its name was ".dasi", a hidden file. A mask
// that gives no name falls back to the area and the date.
TEST(DateimaskeLeer, ErgibtSichtbarenNamen)
{
    const QDate d(2014, 3, 7);
    for (const char* maske : {"", "   ", ".", " . ", "%MNR%"})
        EXPECT_EQ(SicherungsDateiname(QString::fromLatin1(maske), QString(), d, QStringLiteral("b50240")), QStringLiteral("Sicherung_b50240_2014_03_07.dasi"))
            << '"' << maske << '"';
    EXPECT_EQ(SicherungsDateiname(QString(), QStringLiteral("50240"), d), QStringLiteral("Sicherung_2014_03_07.dasi"));
    EXPECT_EQ(SicherungsDateiname(QStringLiteral("Mandant_#%MNr%"), QStringLiteral("50240"), d, QStringLiteral("b1")), QStringLiteral("Mandant_#50240.dasi"));
}
