/*
 * Checks that StrukturAnpassen brings a database file in line with a text definition, in which
 * bracketed sections name tables, key=value lines name columns and "*INDEX" lines name indexes.
 * Each test writes a definition with anwenden, applies it to d.mdb and reopens the file with db()
 * to inspect tables, declared types, indexes and stored values. Several tests apply the same
 * definition twice. Some effects, such as the key index of a table made in the same run, appear
 * only on the second run, and a repeated run must report no changes.
 */
#include "storage/Abfrage.h"
#include "storage/StrukturAnpassen.h"
#include "TestHilfen.h"

#include <QFile>

using namespace kivo;
using namespace kivo::storage;

class StrukturAnpassenTest : public test::TempVerzeichnisTest {
protected:
    // Writes the definition as test.mdbdf in the temp directory and applies it to d.mdb with the
    // test password. The optional bericht collects what was created or changed, and the result of
    // StrukturAnpassen is passed straight through.
    bool anwenden(const QByteArray& definition, StrukturBericht* bericht = nullptr)
    {
        const QString def = schreiben(QStringLiteral("test.mdbdf"), definition);
        return StrukturAnpassen(def, pfad(QStringLiteral("d.mdb")), test::kPasswort, bericht);
    }
    // Opens d.mdb anew on each call. Tests keep the handle in an inner block so that it is
    // released before the next anwenden works on the same file.
    std::unique_ptr<Datenbank> db() { return Datenbank::oeffnen(pfad(QStringLiteral("d.mdb")), test::kPasswort); }
    // The column name is matched without regard to case. An empty string comes back when the table
    // has no such column.
    static QString typVon(Datenbank& db, const QString& tabelle, const QString& spalte)
    {
        for (const auto& s : db.spalten(tabelle))
            if (s.name.compare(spalte, Qt::CaseInsensitive) == 0)
                return s.deklarierterTyp;
        return QString();
    }
    // Unlike typVon, the index name must match exactly, including case.
    static bool hatIndex(Datenbank& db, const QString& tabelle, const QString& name)
    {
        for (const auto& i : db.indizes(tabelle))
            if (i.name == name)
                return true;
        return false;
    }
};

// A missing definition returns false, leaves the existing table set as it was, and never creates a
// database file that did not exist.
TEST_F(StrukturAnpassenTest, FehlendeDefinitionAendertNichts)
{
    { neueDb(QStringLiteral("d.mdb"))->ausfuehren(QStringLiteral("CREATE TABLE Alt (A INTEGER)")); }
    EXPECT_FALSE(StrukturAnpassen(pfad(QStringLiteral("fehlt.mdbdf")), pfad(QStringLiteral("d.mdb")), test::kPasswort));
    EXPECT_EQ(db()->tabellen(), QStringList{QStringLiteral("Alt")});
    EXPECT_FALSE(StrukturAnpassen(pfad(QStringLiteral("fehlt.mdbdf")), pfad(QStringLiteral("neu.mdb")), test::kPasswort));
    EXPECT_FALSE(QFile::exists(pfad(QStringLiteral("neu.mdb"))));
}

TEST_F(StrukturAnpassenTest, LegtDateiTabellenUndSpaltenAnUndLaesstUnbekanntesStehen)
{
    StrukturBericht bericht;
    // The checks below show that a spec of 10;n;0 yields VARCHAR(n).
    ASSERT_TRUE(anwenden("[Kunden]\nID=$4;0;17\nName=10;50;0\n", &bericht));
    // The first run against a nonexistent file reports that it created the file.
    EXPECT_TRUE(bericht.dateiAngelegt);
    {
        auto d = db();
        // Adds a column, a table and a row the definition does not know, to prove that the next
        // run keeps them.
        d->ausfuehren(QStringLiteral("ALTER TABLE Kunden ADD COLUMN Eigenes INTEGER"));
        d->ausfuehren(QStringLiteral("CREATE TABLE Fremd (X INTEGER)"));
        d->ausfuehren(QStringLiteral("INSERT INTO Kunden (Name, Eigenes) VALUES ('A', 1)"));
    }
    bericht = {};
    // The section header KUNDEN differs in case from the existing table, yet it matches Kunden
    // rather than creating a second table.
    ASSERT_TRUE(anwenden("[KUNDEN]\nID=$4;0;17\nName=10;50;0\nOrt=10;50;0\nAktiv=1;0;0\n[Neu]\nA=4\n", &bericht));
    EXPECT_FALSE(bericht.dateiAngelegt);
    auto d = db();
    EXPECT_EQ(d->tabellen(), (QStringList{QStringLiteral("Fremd"), QStringLiteral("Kunden"), QStringLiteral("Neu")}));
    EXPECT_EQ(typVon(*d, QStringLiteral("Kunden"), QStringLiteral("Ort")), QStringLiteral("VARCHAR(50)"));
    EXPECT_EQ(typVon(*d, QStringLiteral("Kunden"), QStringLiteral("Eigenes")), QStringLiteral("INTEGER"));
    EXPECT_EQ(d->einzelwert(QStringLiteral("SELECT Eigenes FROM Kunden")).toInt(), 1);
    EXPECT_TRUE(bericht.aenderungen.contains(QStringLiteral("Spalte Kunden.Ort angelegt")));
    // Nothing changes on a second run.
    bericht = {};
    // A run with an identical definition must leave the report empty. The joined list in the
    // failure message shows any entry that slipped in.
    anwenden("[KUNDEN]\nID=$4;0;17\nName=10;50;0\nOrt=10;50;0\nAktiv=1;0;0\n[Neu]\nA=4\n", &bericht);
    EXPECT_TRUE(bericht.aenderungen.isEmpty()) << bericht.aenderungen.join(QLatin1Char('|')).toStdString();
}

TEST_F(StrukturAnpassenTest, VerbreiternBehaeltWerteIndizesUndZaehler)
{
    ASSERT_TRUE(anwenden("[Erfassungen]\nID=$4;0;17\nBemerkung=10;100;0\nKonto=4;0;0\n*INDEX E_Konto=Konto\n"));
    {
        auto d = db();
        // The three rows get IDs 1 to 3. Deleting ID 3 leaves the counter above the highest
        // remaining ID, which the widening must keep.
        for (int i = 0; i < 3; ++i)
            d->ausfuehren(QStringLiteral("INSERT INTO Erfassungen (Bemerkung, Konto) VALUES (?, ?)"),
                          {QString(100, QChar(u'ä')), 1000 + i});
        d->ausfuehren(QStringLiteral("DELETE FROM Erfassungen WHERE ID=3"));
    }
    // Widens Bemerkung from 100 to 255 characters while the rows and the E_Konto index already
    // exist.
    ASSERT_TRUE(anwenden("[Erfassungen]\nID=$4;0;17\nBemerkung=10;255;0\nKonto=4;0;0\n*INDEX E_Konto=Konto\n"));
    auto d = db();
    EXPECT_EQ(typVon(*d, QStringLiteral("Erfassungen"), QStringLiteral("Bemerkung")), QStringLiteral("VARCHAR(255)"));
    EXPECT_EQ(d->einzelwert(QStringLiteral("SELECT Bemerkung FROM Erfassungen WHERE ID=2")).toString(), QString(100, QChar(u'ä')));
    EXPECT_TRUE(hatIndex(*d, QStringLiteral("Erfassungen"), QStringLiteral("E_Konto")));
    // the new length is enforced, and the counter does not hand out 3 again
    d->ausfuehren(QStringLiteral("INSERT INTO Erfassungen (Bemerkung) VALUES (?)"), {QString(255, QLatin1Char('x'))});
    // The next row gets ID 4, not 3, so the counter position survived the change.
    EXPECT_EQ(d->letzteId(), 4);
    // 256 characters exceed VARCHAR(255), so the widened column still enforces a limit.
    EXPECT_THROW(d->ausfuehren(QStringLiteral("INSERT INTO Erfassungen (Bemerkung) VALUES (?)"), {QString(256, QLatin1Char('x'))}), DbFehler);
    // column order stays as it was
    EXPECT_EQ(d->spalten(QStringLiteral("Erfassungen"))[1].name, QStringLiteral("Bemerkung"));
}

TEST_F(StrukturAnpassenTest, VerengenMitZuLangenWertenLaesstSpalteUnveraendert)
{
    ASSERT_TRUE(anwenden("[T]\nA=10;20;0\nB=10;20;0\n"));
    { db()->ausfuehren(QStringLiteral("INSERT INTO T VALUES (?, ?)"), {QStringLiteral("zwölf Zeichen"), QStringLiteral("kurz")}); }
    StrukturBericht bericht;
    // The run still returns true. A stays at VARCHAR(20) and the report names the refused change,
    // while B is narrowed.
    ASSERT_TRUE(anwenden("[T]\nA=10;5;0\nB=10;5;0\n", &bericht));
    auto d = db();
    EXPECT_EQ(typVon(*d, QStringLiteral("T"), QStringLiteral("A")), QStringLiteral("VARCHAR(20)"));
    EXPECT_EQ(typVon(*d, QStringLiteral("T"), QStringLiteral("B")), QStringLiteral("VARCHAR(5)"));
    EXPECT_EQ(d->einzelwert(QStringLiteral("SELECT A FROM T")).toString(), QStringLiteral("zwölf Zeichen"));
    EXPECT_TRUE(bericht.aenderungen.contains(QStringLiteral("Spalte T.A konnte nicht auf VARCHAR(5) geändert werden")));
}

TEST_F(StrukturAnpassenTest, PrimaerindexErstBeimNaechstenLauf)
{
    // Existing table without an index on ID: the key index is added.
    { neueDb(QStringLiteral("d.mdb"))->ausfuehren(QStringLiteral("CREATE TABLE Alt (ID INTEGER, Name VARCHAR(10))")); }
    // Alt existed before this run and gets its key index Alt_ID. Neu is created in this same run,
    // so its Neu_Nr index is still missing afterwards.
    ASSERT_TRUE(anwenden("[Alt]\nID=$4;0;17\n[Neu]\nNr=$4;0;0\nName=10;10;0\n"));
    {
        auto d = db();
        EXPECT_TRUE(hatIndex(*d, QStringLiteral("Alt"), QStringLiteral("Alt_ID")));
        EXPECT_FALSE(hatIndex(*d, QStringLiteral("Neu"), QStringLiteral("Neu_Nr")));   // made in this run
    }
    ASSERT_TRUE(anwenden("[Alt]\nID=$4;0;17\n[Neu]\nNr=$4;0;0\nName=10;10;0\n"));
    auto d = db();
    EXPECT_TRUE(hatIndex(*d, QStringLiteral("Neu"), QStringLiteral("Neu_Nr")));
    d->ausfuehren(QStringLiteral("INSERT INTO Neu VALUES (1, 'a')"));
    // A second row with Nr 1 throws, so the key index added on the second run is unique.
    EXPECT_THROW(d->ausfuehren(QStringLiteral("INSERT INTO Neu VALUES (1, 'b')")), DbFehler);
}

TEST_F(StrukturAnpassenTest, NichtNumerischeSpezifikationWirdJaNein)
{
    // A spec that is not numeric falls back to the type checked below, SMALLINT.
    ASSERT_TRUE(anwenden("[T]\nNotiz=abc\n"));
    auto d = db();
    EXPECT_EQ(typVon(*d, QStringLiteral("T"), QStringLiteral("Notiz")), QStringLiteral("SMALLINT"));
}

TEST_F(StrukturAnpassenTest, SpaeterHinzugefuegterZaehlerWirdSchluessel)
{
    { neueDb(QStringLiteral("d.mdb"))->skriptAusfuehren(QStringLiteral(
        "CREATE TABLE T (Name VARCHAR(10)); INSERT INTO T VALUES ('a'); INSERT INTO T VALUES ('b');")); }
    // Adds a counter column to a table that already holds 'a' and 'b'. The existing rows are
    // numbered in insertion order, so 'b' gets 2 and the next insert gets 3.
    ASSERT_TRUE(anwenden("[T]\nID=$4;0;17\nName=10;10;0\n"));
    auto d = db();
    EXPECT_EQ(d->einzelwert(QStringLiteral("SELECT ID FROM T WHERE Name='b'")).toInt(), 2);
    d->ausfuehren(QStringLiteral("INSERT INTO T (Name) VALUES ('c')"));
    EXPECT_EQ(d->einzelwert(QStringLiteral("SELECT ID FROM T WHERE Name='c'")).toInt(), 3);
}

TEST_F(StrukturAnpassenTest, GeaenderterIndexWirdNeuAngelegt)
{
    ASSERT_TRUE(anwenden("[Erfassungen]\nID=$4;0;17\nKonto=4;0;0\nBetrag=7;0;0\n*INDEX E_Konto=Konto\n"));
    StrukturBericht bericht;
    // Only the column list of E_Konto changes, from Konto to Konto,Betrag.
    ASSERT_TRUE(anwenden("[Erfassungen]\nID=$4;0;17\nKonto=4;0;0\nBetrag=7;0;0\n*INDEX E_Konto=Konto,Betrag\n", &bericht));
    auto d = db();
    for (const auto& i : d->indizes(QStringLiteral("Erfassungen")))
        if (i.name == QStringLiteral("E_Konto")) {
            // The rebuilt index lists its columns in definition order.
            EXPECT_EQ(i.spalten, (QStringList{QStringLiteral("Konto"), QStringLiteral("Betrag")}));
        }
    // Unchanged definitions leave the index alone.
    StrukturBericht ruhig;
    // A third, identical run must not mention E_Konto in its report, so an unchanged index is not
    // rebuilt.
    ASSERT_TRUE(anwenden("[Erfassungen]\nID=$4;0;17\nKonto=4;0;0\nBetrag=7;0;0\n*INDEX E_Konto=Konto,Betrag\n", &ruhig));
    EXPECT_FALSE(ruhig.aenderungen.join(QLatin1Char('\n')).contains(QStringLiteral("E_Konto")));
}
