// The booking batch's notation: the published example reproduced to the
// character from its inputs, and the receipt field's allowed characters.
#include "transfer/DatevFormat.h"
#include "TestHilfen.h"

#include <QFile>
#include <QStringDecoder>

using namespace kivo;

TEST(DatevFormat, BeispieldateiZeichengenau)
{
    QFile f(QStringLiteral(KIVO_TESTDATEN "/datev/EXTF_Buchungsstapel.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringDecoder cp1252("windows-1252");
    // The sample is decoded as windows-1252 and split at CRLF with empty parts dropped. This
    // leaves four lines: header, column names and two bookings.
    const QStringList beispiel = QString(cp1252.decode(f.readAll())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(beispiel.size(), 4);

    DatevKopf k;
    k.erzeugt = QDateTime(QDate(2018, 3, 6), QTime(10, 25));
    k.herkunft = QStringLiteral("XY");
    k.exportiertVon = QStringLiteral("Chief Accounting Officer");
    k.berater = 1001;
    k.mandant = 456;
    k.wjBeginn = QDate(2018, 1, 1);
    k.von = QDate(2018, 2, 1);
    k.bis = QDate(2018, 2, 28);
    k.bezeichnung = QStringLiteral("Beispiel-Buchungen");
    EXPECT_EQ(DatevKopfzeile(k), beispiel[0]);
    EXPECT_EQ(DatevSpaltenzeile(), beispiel[1]);
    // Amounts are given in cents, so 2495 stands for 24,95.
    const DatevBuchung fachbuch{Cent(2495), QStringLiteral("H"), 1200, 4940, QStringLiteral("8"), QDate(2018, 2, 21), QString(),
                                QString::fromUtf8("Fachbuch: Controlling für Dummies")};
    const DatevBuchung honorar{Cent(595000), QStringLiteral("S"), 10000, 8400, QString(), QDate(2018, 2, 22), QStringLiteral("RE201802-135"),
                               QStringLiteral("Honorar FiBu-Seminar")};
    EXPECT_EQ(DatevBuchungszeile(fachbuch), beispiel[2]);
    EXPECT_EQ(DatevBuchungszeile(honorar), beispiel[3]);
}

// Allowed characters pass untouched. "." and "_" become "-", umlauts are spelled out (Ö to OE) and
// "#" is dropped. Input longer than 36 characters is cut to 36. The flag is set whenever the
// result differs from the input.
TEST(DatevFormat, BelegfeldNurZulaessigeZeichen)
{
    struct Fall {
        const char* roh;
        const char* erwartet;
        bool geaendert;
    };
    const Fall faelle[] = {
        {"RE201802-135", "RE201802-135", false}, {"A$&%*+-/9", "A$&%*+-/9", false}, {"RE.1234", "RE-1234", true},
        {"RE_1234", "RE-1234", true},           {"Ömläüte", "OEmlaeuete", true},     {"R#1 (neu)", "R1-neu", true},
        {"1234567890123456789012345678901234567890", "123456789012345678901234567890123456", true},
    };
    for (const Fall& f : faelle) {
        bool geaendert = false;
        EXPECT_EQ(DatevBelegfeld(QString::fromUtf8(f.roh), geaendert), QString::fromLatin1(f.erwartet)) << f.roh;
        EXPECT_EQ(geaendert, f.geaendert) << f.roh;
    }
    bool geaendert = false;
    // The cup character has no windows-1252 form and becomes "?". ü and € exist in that code page
    // and stay, and the 60-character limit is not reached.
    EXPECT_EQ(DatevTextKuerzen(QString::fromUtf8("Kaffee ☕ für 5 €"), 60, geaendert), QString::fromUtf8("Kaffee ? für 5 €"));
    EXPECT_TRUE(geaendert);
}
