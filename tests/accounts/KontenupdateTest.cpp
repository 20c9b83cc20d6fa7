// The account update from the central catalogue: new accounts with text key
// and bank rows, a changed name logged with the old one, a text key whose
// name is taken, and one run per catalogue date.
#include "accounts/Kontenupdate.h"
#include "booking/KontenSpeicher.h"
#include "AppFixture.h"

#include <gtest/gtest.h>

namespace kivo::test {
namespace {

// The archive already holds shared supplier 94000 under an old name and a shared text key BELEGT;
// the catalogue holds one update date, customers and a supplier of chart 77, and one customer of
// chart 88 that must not arrive.
class KontenupdateTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        oeffnen();
        dm->Archiv().skriptAusfuehren(QStringLiteral(
            "INSERT INTO Lieferanten (Konto, Bezeichnung, FDSuchname, Oeffentlich) VALUES (94000, 'Mühle alt', 'MUEHLE', -1);"
            "INSERT INTO Textschluessel (TSName, Buchungstext, Konto, Oeffentlich) VALUES ('BELEGT', 'schon da', 4400, -1);"));
        // The catalogue tables are emptied first, so only the rows below form the catalogue.
        dm->Stamm().skriptAusfuehren(QStringLiteral(
            "DELETE FROM Kontenupdate; DELETE FROM Kunden; DELETE FROM Lieferanten; INSERT INTO Kontenupdate (Datum) VALUES ('2026-11-01 00:00:00');"
            "INSERT INTO Kunden (Kontenplan, Debitorennummer, Kontobezeichnung, Suchname, Bankleitzahl1, Kontonummer1, Bankleitzahl2, Kontonummer2) "
            "VALUES (77, 20500, 'Bäckerei Neu', 'NEU', '37050198', '123', '0', '0');"
            "INSERT INTO Kunden (Kontenplan, Debitorennummer, Kontobezeichnung, Suchname) VALUES (77, 20600, 'Belegt GmbH', 'BELEGT');"
            "INSERT INTO Kunden (Kontenplan, Debitorennummer, Kontobezeichnung, Suchname) VALUES (88, 20700, 'anderer Plan', 'ANDERS');"
            "INSERT INTO Lieferanten (Kontenplan, Kreditorennummer, Kontobezeichnung, Suchname) VALUES (77, 94000, 'Mühlenwerke Rhein GmbH', 'MUEHLE');"));
    }
    // Counts are read from the archive, where the update writes.
    qint64 zahl(const QString& sql) { return dm->Archiv().einzelwert(sql).toLongLong(); }
};

TEST_F(KontenupdateTest, NeueUndGeaenderteKontenMitProtokoll)
{
    ASSERT_EQ(dm->Stamm().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Kontenupdate")).toInt(), 1);
    ASSERT_EQ(dm->Bereich().einzelwert(QStringLiteral("SELECT COUNT(*) FROM UpdateTransaktionen WHERE TransaktionsID=2")).toInt(), 0);
    ASSERT_TRUE(KontenUpdatePruefen(status, *dm, dialoge)) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Konto=20500 AND FDSuchname='NEU'")), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Konto=20700")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Textschluessel WHERE TSName='NEU' AND Konto=20500 AND Steuer='3'")), 1);
    // The second bank, "0" and "0", does not become a row.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM KontoBankverbindungen WHERE Konto=20500")), 1);   // "0"/"0" is no bank
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Textschluessel WHERE TSName='MIETE'")), 1);       // from the catalogue's keys

    const QList<QDate> daten = KontenUpdateDaten(*dm);
    ASSERT_EQ(daten.size(), 1);
    EXPECT_EQ(daten.first(), QDate(2026, 11, 1));
    QHash<int, QString> bemerkung;
    for (const KontenUpdateZeile& z : KontenUpdateProtokoll(*dm, daten.first()))
        bemerkung.insert(z.Konto, KontenUpdateBemerkung(z));
    EXPECT_EQ(bemerkung.value(94000), QStringLiteral("alter Kontenname \"Mühle alt\"!"));
    EXPECT_EQ(bemerkung.value(20600), QStringLiteral("Textschlüssel \"BELEGT\" konnte nicht angelegt werden!"));
    EXPECT_TRUE(bemerkung.contains(20500));
    EXPECT_EQ(KontenSpeicher(dm->Archiv()).personenkontoName(94000), QStringLiteral("Mühlenwerke Rhein GmbH"));
    // The log page's filters.
    QList<int> jeFilter(6, 0);
    for (const KontenUpdateZeile& z : KontenUpdateProtokoll(*dm, daten.first()))
        for (int f = 0; f < 6; ++f)
            jeFilter[f] += KontenUpdateFilter(z, f) ? 1 : 0;
    EXPECT_EQ(jeFilter[1], 1);   // text key BELEGT
    EXPECT_EQ(jeFilter[2], 1);   // 94000 renamed
    EXPECT_EQ(jeFilter[3], 0);   // no new supplier
    EXPECT_EQ(jeFilter[4], 2);   // 20500, 20600

    // The same catalogue date again: nothing; a newer one runs again.
    const qint64 zeilen = zahl(QStringLiteral("SELECT COUNT(*) FROM KontenUpdateInfo"));
    // The same catalogue date is not run twice; after a newer date and a changed supplier name the
    // run repeats and adds exactly one log row.
    EXPECT_FALSE(KontenUpdatePruefen(status, *dm, dialoge));
    dm->Stamm().ausfuehren(QStringLiteral("UPDATE Kontenupdate SET Datum='2026-12-01 00:00:00'"));
    dm->Stamm().ausfuehren(QStringLiteral("UPDATE Lieferanten SET Kontobezeichnung='Mühlenwerke Rhein AG' WHERE Kreditorennummer=94000"));
    EXPECT_TRUE(KontenUpdatePruefen(status, *dm, dialoge));
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM KontenUpdateInfo")), zeilen + 1);
}

} // namespace
} // namespace kivo::test
