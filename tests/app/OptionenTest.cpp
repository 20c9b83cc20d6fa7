/*
 * Tests loading and saving the options into status.Optionen. It covers defaults for an empty
 * table, NULL columns, the coupling of OPOS and RechNrPflicht, and settings read from the
 * installation file. It also covers the mapping of the update interval to a list position and the
 * formatting of file sizes. SetUp opens the data before every test, since OptionenLaden reads the
 * data and archive databases.
 */
#include "app/Optionen.h"
#include "AppFixture.h"
#include "storage/Pfade.h"

#include <QFile>

using namespace kivo;

class OptionenTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        oeffnen();
    }
    // Replaces the installation settings file in the root with the given bytes.
    void iniSchreiben(const QByteArray& inhalt)
    {
        QFile f(storage::OptionenDateiName(root()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhalt);
    }
};

TEST_F(OptionenTest, LeereTabelleGibtVorgabenUndErsterSpeichernLegtZeileAn)
{
    // With no Optionen row, loading yields defaults and creates no row in Optionen.
    OptionenLaden(status, *dm);
    const tOptionen& o = status.Optionen;
    EXPECT_TRUE(o.KontoAnzeige);
    EXPECT_TRUE(o.OPOS);
    EXPECT_TRUE(o.RechNrPflicht);
    EXPECT_EQ(o.ErstesEingabeFeld, 1);
    EXPECT_EQ(o.StandardZahlbank, -1);
    EXPECT_EQ(o.UpdateCheckIntervall, 7);
    EXPECT_TRUE(o.AutoSicherungBeimBeenden);
    EXPECT_EQ(o.SEPAInfo.MandatsreferenzAuswahl, -1);
    // The transfer settings row is created with its defaults.
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT FTPListenTimeOut FROM OptionenKommunikation")).toInt(), 10000);
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Optionen")).toInt(), 0);

    status.Optionen.ZVFaelligkeitstage = 5;
    OptionenSpeichern(status, *dm);
    // Saving twice must update the row written by the first save, not add another.
    OptionenSpeichern(status, *dm);
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Optionen")).toInt(), 1);
    OptionenLaden(status, *dm);
    EXPECT_EQ(status.Optionen.ZVFaelligkeitstage, 5);
}

TEST_F(OptionenTest, LeereSpaltenUndOposKopplung)
{
    // Only OPOS and RechNrPflicht are set. Every other column is NULL, which is what the
    // expectations below read.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Optionen (OPOS, RechNrPflicht) VALUES (-1, 0)"));
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO OptionenKommunikation (FTPProxyModus) VALUES (0)"));
    dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO SEPAInfo (Umgestellt) VALUES (NULL)"));
    OptionenLaden(status, *dm);
    const tOptionen& o = status.Optionen;
    EXPECT_TRUE(o.RechNrPflicht);             // OPOS forces it on
    EXPECT_EQ(o.ErstesEingabeFeld, 0);        // empty column reads 0, not the table default 1
    EXPECT_EQ(o.StandardZahlbank, 0);
    EXPECT_EQ(o.UpdateCheckIntervall, 0);
    EXPECT_TRUE(o.KontoAnzeige);
    EXPECT_TRUE(o.AutoSicherungBeimBeenden);
    EXPECT_EQ(o.FTPUebertragung.ProxyModus, 3);     // stored 0 reads as "Kein Proxy"
    EXPECT_TRUE(o.FTPUebertragung.PassiveModus);    // empty yes/no reads as its default
    EXPECT_EQ(o.FTPUebertragung.ListenTimeout, 0);  // empty number reads as 0
    EXPECT_FALSE(o.SEPAInfo.Umgestellt);
    EXPECT_EQ(o.SEPAInfo.MandatsreferenzAuswahl, 0);
    OptionenSpeichern(status, *dm);
    // The value forced by OPOS is written back on saving.
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT RechNrPflicht FROM Optionen")).toInt(), -1);
}

TEST_F(OptionenTest, InstallationsEinstellungen)
{
    // A new installation knows the reduced rates of the second half of 2020.
    SystemEinstellungenLesen(status);
    EXPECT_EQ(status.Optionen.SteuerErmaessigungVon, QDate(2020, 7, 1));
    EXPECT_EQ(status.Optionen.SteuerErmaessigungBis, QDate(2020, 12, 31));

    QFile::remove(storage::OptionenDateiName(root()));
    status.Online = true;
    // Without the settings file, Online is reset to false.
    SystemEinstellungenLesen(status);
    EXPECT_FALSE(status.Online);

    // The lines end in CR LF. A flag given as x reads as false.
    iniSchreiben("[System]\r\nOnline=1\r\nSteuerErmaessigungVon=01.07.2020\r\nSteuerErmaessigungBis=31.12.2020\r\n"
                 "FidurantMailVerschluesselung=x\r\n");
    dm->Daten().ausfuehren(QStringLiteral("DELETE FROM OptionenKommunikation"));
    OptionenLaden(status, *dm);
    EXPECT_TRUE(status.Online);
    EXPECT_EQ(status.Optionen.SteuerErmaessigungVon, QDate(2020, 7, 1));
    EXPECT_EQ(status.Optionen.SteuerErmaessigungBis, QDate(2020, 12, 31));
    EXPECT_FALSE(status.Optionen.FidurantMailVerschluesselung);
    // The hosted installation neither reads nor creates the transfer settings.
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM OptionenKommunikation")).toInt(), 0);
}

TEST_F(OptionenTest, UpdateIntervallUndGroesse)
{
    struct Fall { int tage; int position; int gespeichert; };
    // The known intervals 0, 7 and 30 days map to positions 0, 1 and 2 and back. Any other value,
    // here 14, maps to position 0 and is then stored as 0.
    for (const Fall& f : {Fall{0, 0, 0}, Fall{7, 1, 7}, Fall{30, 2, 30}, Fall{14, 0, 0}}) {
        EXPECT_EQ(UpdateIntervallPosition(f.tage), f.position);
        EXPECT_EQ(UpdateIntervallAusPosition(UpdateIntervallPosition(f.tage)), f.gespeichert);
    }
    // 1264128 bytes / 1024 = 1234.5 kb, written with a German thousands point and decimal comma.
    EXPECT_EQ(GroesseAlsKb(1264128), QStringLiteral("1.234,50 kb"));
    // A missing file counts as size 0.
    EXPECT_EQ(DateiGroesseText(pfad(QStringLiteral("fehlt.mdb"))), QStringLiteral("0,00 kb"));
}
