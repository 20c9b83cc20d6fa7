/*
 * Tests the encrypted database wrapper: opening with a key, reading types with defaults for NULL,
 * date and time text forms, binding texts, constraint messages, nested transactions, two
 * connections on one file, statement reuse and column-wise updates. Each test creates its own file
 * in the fixture's temporary directory through neueDb, and later opens it with test::kPasswort.
 * Datenbank::oeffnen without a mode only opens a file that already exists. Values go in as bound
 * parameters. Reads go through Abfrage, whose getters take a column name or index and an optional
 * default.
 */
#include "storage/Abfrage.h"
#include "storage/Datenbank.h"
#include "storage/Spaltentabelle.h"
#include "TestHilfen.h"

#include <QFile>
#include <sqlite3.h>

using namespace kivo;
using namespace kivo::storage;

class DatenbankTest : public test::TempVerzeichnisTest {};

TEST_F(DatenbankTest, DateiIstVerschluesseltUndNurMitKennwortLesbar)
{
    {
        auto db = neueDb(QStringLiteral("a.mdb"));
        EXPECT_FALSE(db->cipherVersion().isEmpty());
        db->ausfuehren(QStringLiteral("CREATE TABLE T (Name VARCHAR(50))"));
        db->ausfuehren(QStringLiteral("INSERT INTO T VALUES (?)"), {QStringLiteral("Geheimer Kunde")});
    }
    QFile roh(pfad(QStringLiteral("a.mdb")));
    ASSERT_TRUE(roh.open(QIODevice::ReadOnly));
    // The raw bytes carry neither the plain SQLite header nor the stored text, so the content is
    // encrypted on disk.
    const QByteArray inhalt = roh.readAll();
    EXPECT_FALSE(inhalt.startsWith("SQLite format 3"));
    EXPECT_FALSE(inhalt.contains("Geheimer Kunde"));

    // A wrong key and an empty key both throw DbFehler with the wrong-password text.
    for (const QString& falsch : {QStringLiteral("falsch"), QString()}) {
        try {
            Datenbank::oeffnen(pfad(QStringLiteral("a.mdb")), falsch);
            ADD_FAILURE() << "opened with wrong password";
        } catch (const DbFehler& f) {
            EXPECT_TRUE(f.meldung().contains(QStringLiteral("Datenbankkennwort ist falsch"))) << f.meldung().toStdString();
        }
    }
    auto db = Datenbank::oeffnen(pfad(QStringLiteral("a.mdb")), test::kPasswort);
    EXPECT_EQ(db->einzelwert(QStringLiteral("SELECT Name FROM T")).toString(), QStringLiteral("Geheimer Kunde"));
}

TEST_F(DatenbankTest, FehlendeDateiWirdNurAufWunschAngelegt)
{
    // Without a create mode a missing file throws, and no file is left behind.
    EXPECT_THROW(Datenbank::oeffnen(pfad(QStringLiteral("fehlt.mdb")), test::kPasswort), DbFehler);
    EXPECT_FALSE(QFile::exists(pfad(QStringLiteral("fehlt.mdb"))));
}

TEST_F(DatenbankTest, TypenUndVorgabenBeiNull)
{
    auto db = neueDb(QStringLiteral("t.mdb"));
    db->ausfuehren(QStringLiteral(
        "CREATE TABLE T (JaNein SMALLINT, Zahl INTEGER, Betrag DOUBLE PRECISION, Datum TIMESTAMP, Text VARCHAR(20))"));
    db->ausfuehren(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?, ?)"),
                   {true, 42, 12.34, QDate(2024, 2, 29), QStringLiteral("Ä'; DROP TABLE T; --")});
    // In the second row every column except JaNein is bound as a null QVariant. In the third row
    // JaNein is NULL as well.
    db->ausfuehren(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?, ?)"), {false, QVariant(), QVariant(), QVariant(), QVariant()});
    db->ausfuehren(QStringLiteral("INSERT INTO T (JaNein) VALUES (NULL)"));

    Abfrage a(*db, QStringLiteral("SELECT * FROM T ORDER BY rowid"));
    ASSERT_TRUE(a.naechste());
    // Column names match regardless of letter case.
    EXPECT_EQ(a.ganzzahl(QStringLiteral("janein")), -1);   // yes is stored as -1
    EXPECT_TRUE(a.janein(QStringLiteral("JaNein"), false));
    EXPECT_EQ(a.ganzzahl(QStringLiteral("Zahl")), 42);
    EXPECT_DOUBLE_EQ(a.zahl(QStringLiteral("Betrag")), 12.34);
    EXPECT_EQ(a.datum(QStringLiteral("Datum")), QDate(2024, 2, 29));
    EXPECT_EQ(a.text(QStringLiteral("Text")), QStringLiteral("Ä'; DROP TABLE T; --"));
    ASSERT_TRUE(a.naechste());
    EXPECT_FALSE(a.janein(QStringLiteral("JaNein"), true));
    // For a NULL column, each getter returns the default it is given: 7, -1.0, 2000-01-01 or
    // "leer".
    EXPECT_EQ(a.ganzzahl(QStringLiteral("Zahl"), 7), 7);
    EXPECT_DOUBLE_EQ(a.zahl(QStringLiteral("Betrag"), -1.0), -1.0);
    EXPECT_EQ(a.datum(QStringLiteral("Datum"), QDate(2000, 1, 1)), QDate(2000, 1, 1));
    EXPECT_EQ(a.text(QStringLiteral("Text"), QStringLiteral("leer")), QStringLiteral("leer"));
    ASSERT_TRUE(a.naechste());
    // A yes/no column holding nothing reads as the caller's default, either way.
    EXPECT_TRUE(a.janein(0, true));
    EXPECT_FALSE(a.janein(0, false));
    EXPECT_FALSE(a.naechste());
}

TEST_F(DatenbankTest, DatumUndZeitpunktWieGeschrieben)
{
    // Timestamps come back as the local time they were written in, the same
    // instant as a local date-time (also on the days summer time starts and
    // ends); dates come back as dates, whatever time of day the text carries.
    struct Fall { const char* text; QDate datum; QTime zeit; };
    // A bare date reads as midnight, and the T separator is accepted as well as a space.
    const Fall faelle[] = {
        {"2026-03-10 08:15:30", QDate(2026, 3, 10), QTime(8, 15, 30)},
        {"2026-03-29 03:30:00", QDate(2026, 3, 29), QTime(3, 30)},
        {"2026-10-25 01:59:59", QDate(2026, 10, 25), QTime(1, 59, 59)},
        {"2026-07-01", QDate(2026, 7, 1), QTime(0, 0)},
        {"2026-07-01T12:00:00", QDate(2026, 7, 1), QTime(12, 0)},
    };
    for (const Fall& f : faelle) {
        const QDateTime z = ZeitpunktAusText(QString::fromLatin1(f.text));
        EXPECT_EQ(z.date(), f.datum) << f.text;
        EXPECT_EQ(z.time(), f.zeit) << f.text;
        // The parsed value equals a local date-time built from the same fields, and both write
        // back to the same text.
        EXPECT_EQ(z, QDateTime(f.datum, f.zeit)) << f.text;
        EXPECT_EQ(ZeitpunktAlsText(z), ZeitpunktAlsText(QDateTime(f.datum, f.zeit))) << f.text;
        EXPECT_EQ(DatumAusText(QString::fromLatin1(f.text)), f.datum) << f.text;
    }
    EXPECT_FALSE(DatumAusText(QStringLiteral("kein Datum")).isValid());

    // Written as the pattern "yyyy-MM-dd HH:mm:ss" writes them, bound or as text, years of other lengths included.
    auto db = neueDb(QStringLiteral("z.mdb"));
    db->ausfuehren(QStringLiteral("CREATE TABLE T (D TEXT, Z TEXT)"));
    for (const QDateTime& z : {QDateTime(QDate(2026, 1, 5), QTime(0, 0)), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)),
                               QDateTime(QDate(9999, 7, 9), QTime(9, 5, 7)), QDateTime(QDate(999, 2, 3), QTime(4, 5, 6))}) {
        const QString muster = z.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        EXPECT_EQ(ZeitpunktAlsText(z), muster);
        // DatumAlsText writes the date with a time of 00:00:00. For 1999-12-31 23:59:59 it gives
        // "1999-12-31 00:00:00", since left(size - 8) keeps the date and the space.
        EXPECT_EQ(DatumAlsText(z.date()), muster.left(muster.size() - 8) + QStringLiteral("00:00:00"));
        db->ausfuehren(QStringLiteral("DELETE FROM T"));
        // A bound QDate is stored as DatumAlsText writes it, and a bound QDateTime as
        // ZeitpunktAlsText writes it.
        db->ausfuehren(QStringLiteral("INSERT INTO T VALUES (?, ?)"), {z.date(), z});
        EXPECT_EQ(db->einzelwert(QStringLiteral("SELECT Z FROM T")).toString(), muster);
        EXPECT_EQ(db->einzelwert(QStringLiteral("SELECT D FROM T")).toString(), DatumAlsText(z.date()));
    }
    db->ausfuehren(QStringLiteral("DELETE FROM T"));
    // An invalid date and an invalid date-time both bind as NULL.
    db->ausfuehren(QStringLiteral("INSERT INTO T VALUES (?, ?)"), {QDate(), QDateTime()});
    EXPECT_EQ(db->einzelwert(QStringLiteral("SELECT COUNT(*) FROM T WHERE D IS NULL AND Z IS NULL")).toInt(), 1);
}

TEST_F(DatenbankTest, TexteWieGebunden)
{
    // Texts come back as bound, typed or through QVariant: a null text is an
    // empty one, not NULL; a short text after a long one keeps nothing of it.
    auto db = neueDb(QStringLiteral("txt.mdb"));
    db->ausfuehren(QStringLiteral("CREATE TABLE T (N INTEGER, A TEXT, B TEXT)"));
    // Each 10-unit piece holds one non-BMP character, so the long text is 200,000 UTF-16 units.
    // The shorter texts bound after it must keep nothing of it.
    const QString lang = QString(QStringLiteral("Straße 😀 ")).repeated(20000);
    const QString texte[] = {QString(), QStringLiteral(""), QStringLiteral("Ä'; DROP TABLE T; --"), lang, QStringLiteral("kurz"), QStringLiteral("😀")};
    int n = 0;
    for (const QString& t : texte) {
        Abfrage a(*db, QStringLiteral("INSERT INTO T VALUES (?, ?, ?)"));
        // Column A goes through the typed binder and column B through the QVariant binder. The
        // first text is a null QString.
        a.bindenGanzzahl(1, ++n).bindenText(2, t).binden(3, t);
        a.ausfuehren();
    }
    Abfrage a(*db, QStringLiteral("SELECT A, B, A IS NULL OR B IS NULL FROM T ORDER BY N"));
    for (const QString& t : texte) {
        ASSERT_TRUE(a.naechste());
        EXPECT_EQ(a.text(0), t.isNull() ? QStringLiteral("") : t);
        EXPECT_EQ(a.text(1), a.text(0));
        // Neither column is NULL, even for the null QString.
        EXPECT_EQ(a.ganzzahl(2), 0);
    }
}

TEST_F(DatenbankTest, ZuLangerTextGibtKlarenFehler)
{
    auto db = neueDb(QStringLiteral("l.mdb"));
    // The CHECK constraint is named. Its violation is turned into a message naming the column and
    // its limit of 5 characters.
    db->ausfuehren(QStringLiteral("CREATE TABLE T (PLZ VARCHAR(5) CONSTRAINT \"Laenge_PLZ_5\" CHECK (length(PLZ) <= 5))"));
    db->ausfuehren(QStringLiteral("INSERT INTO T VALUES (?)"), {QStringLiteral("01067")});
    try {
        db->ausfuehren(QStringLiteral("INSERT INTO T VALUES (?)"), {QStringLiteral("123456")});
        ADD_FAILURE() << "too long text accepted";
    } catch (const DbFehler& f) {
        EXPECT_TRUE(f.meldung().contains(QStringLiteral("\"PLZ\" ist länger als die erlaubten 5 Zeichen"))) << f.meldung().toStdString();
    }
    // The rejected insert leaves only the first row.
    EXPECT_EQ(db->einzelwert(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
}

TEST_F(DatenbankTest, TransaktionRolltZurueckWennNichtBestaetigt)
{
    auto db = neueDb(QStringLiteral("tx.mdb"));
    db->ausfuehren(QStringLiteral("CREATE TABLE T (N INTEGER)"));
    {
        // The unconfirmed inner part takes only the 2 with it, while the confirmed one keeps the
        // 3. The total is 1 + 3 = 4.
        Transaktion t(*db);
        db->ausfuehren(QStringLiteral("INSERT INTO T VALUES (1)"));
        {
            Transaktion innen(*db);
            db->ausfuehren(QStringLiteral("INSERT INTO T VALUES (2)"));
        }   // inner part rolled back alone
        {
            Transaktion innen(*db);
            db->ausfuehren(QStringLiteral("INSERT INTO T VALUES (3)"));
            innen.bestaetigen();
        }
        t.bestaetigen();
    }
    EXPECT_EQ(db->einzelwert(QStringLiteral("SELECT SUM(N) FROM T")).toInt(), 4);

    // A write that fails half way leaves nothing of the step behind.
    db->setzeSchreibfehlerNach(1);
    try {
        Transaktion t(*db);
        db->ausfuehren(QStringLiteral("INSERT INTO T VALUES (10)"));
        db->ausfuehren(QStringLiteral("INSERT INTO T VALUES (20)"));
        t.bestaetigen();
        ADD_FAILURE() << "simulated failure did not happen";
    } catch (const DbFehler&) {
    }
    EXPECT_EQ(db->einzelwert(QStringLiteral("SELECT SUM(N) FROM T")).toInt(), 4);
}

TEST_F(DatenbankTest, ZweiterArbeitsplatzSiehtBestaetigteDaten)
{
    auto a = neueDb(QStringLiteral("geteilt.mdb"));
    a->ausfuehren(QStringLiteral("CREATE TABLE T (N INTEGER)"));
    // The second connection sees the first one's insert at once, because a statement outside a
    // transaction commits on its own in SQLite.
    auto b = Datenbank::oeffnen(pfad(QStringLiteral("geteilt.mdb")), test::kPasswort);
    a->ausfuehren(QStringLiteral("INSERT INTO T VALUES (5)"));
    EXPECT_EQ(b->einzelwert(QStringLiteral("SELECT N FROM T")).toInt(), 5);
    // The rollback journal is kept in delete mode, not WAL.
    EXPECT_EQ(a->einzelwert(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
}

TEST_F(DatenbankTest, WiederverwendeteAnweisungenHaltenNichtsFest)
{
    auto a = neueDb(QStringLiteral("vorrat.mdb"));
    a->skriptAusfuehren(QStringLiteral("CREATE TABLE T (N INTEGER, S TEXT); INSERT INTO T VALUES (1, 'x'); INSERT INTO T VALUES (2, 'y');"));
    const QString lesen = QStringLiteral("SELECT * FROM T WHERE N >= ? ORDER BY N");
    {
        // Left after the first of two rows: the kept statement must not hold the read lock.
        Abfrage q(*a, lesen);
        // The statement is left with a row still pending. After the Abfrage ends, the second
        // connection must write within its 200 ms busy timeout, which a leftover read lock would
        // make fail.
        q.bindenAlle({1});
        ASSERT_TRUE(q.naechste());
    }
    auto b = Datenbank::oeffnen(pfad(QStringLiteral("vorrat.mdb")), test::kPasswort);
    sqlite3_busy_timeout(b->handle(), 200);
    EXPECT_NO_THROW(b->ausfuehren(QStringLiteral("INSERT INTO T VALUES (3, 'z')")));

    // Bound values do not stay behind, and a changed table is read with its new shape.
    a->ausfuehren(QStringLiteral("ALTER TABLE T ADD COLUMN Neu INTEGER"));
    {
        // Without binding, the parameter is NULL and N >= NULL matches no row, so a value bound
        // earlier was not kept.
        Abfrage ungebunden(*a, lesen);
        EXPECT_FALSE(ungebunden.naechste());
    }
    Abfrage q(*a, lesen);
    q.bindenAlle({3});
    ASSERT_TRUE(q.naechste());
    EXPECT_EQ(q.text(QStringLiteral("S")), QStringLiteral("z"));
    // Three columns appear after the ALTER TABLE, so the statement was prepared again for the new
    // shape.
    EXPECT_EQ(q.spaltenAnzahl(), 3);
    // The same text open twice at once gets two statements.
    Abfrage zweite(*a, lesen);
    zweite.bindenAlle({1});
    ASSERT_TRUE(zweite.naechste());
    EXPECT_EQ(zweite.ganzzahl(0), 1);
    // q keeps its own position on row 3 while zweite reads row 1 from a separate statement.
    EXPECT_EQ(q.ganzzahl(0), 3);
}

namespace {
// Record mapped to columns through Feld. Only name and betrag are mapped below.
struct TestSatz {
    int nr = 0;
    QString name;
    Betrag betrag;
};
} // namespace

// An update of a stored record writes only what differs (so indexes over
// unchanged columns stay untouched), and a text stored as NULL is written
// as the empty text it would have become with a full update.
TEST_F(DatenbankTest, ZeilenAendernSetztNurGeaenderteSpalten)
{
    auto db = neueDb(QStringLiteral("a.mdb"));
    db->ausfuehren(QStringLiteral("CREATE TABLE T (Nr INTEGER, Name VARCHAR(50), Betrag DOUBLE PRECISION)"));
    db->ausfuehren(QStringLiteral("INSERT INTO T VALUES (1, NULL, 10.5)"));
    // Nr stays out of the mapping and is used only in the WHERE part.
    const QList<Spalte<TestSatz>> spalten{Feld("Name", &TestSatz::name), Feld("Betrag", &TestSatz::betrag)};
    Abfrage lesen(*db, Auswahl(spalten, QStringLiteral("T")));
    ASSERT_TRUE(lesen.naechste());
    const TestSatz alt = ZeileLesen(spalten, lesen);
    lesen.zuruecksetzen();

    QStringList anweisungen;
    // Every statement executed from here on is collected, so the number of updates and their SET
    // parts can be checked.
    db->anweisungenMitschreiben([&](const QString& s) { anweisungen << s; });
    struct Fall {
        QString name;
        Betrag betrag;
        QString erwartetSet;
    };
    // In the first case 1050 cents equals the stored 10.5, so only Name is written, because the
    // stored NULL differs from empty text. In the second case 1100 cents differs as well, so both
    // columns are set.
    const QList<Fall> faelle{{QString(), Cent(1050), QStringLiteral("SET \"Name\"=? WHERE")},
                             {QString(), Cent(1100), QStringLiteral("SET \"Name\"=?, \"Betrag\"=? WHERE")}};
    for (const Fall& f : faelle) {
        anweisungen.clear();
        TestSatz neu = alt;
        neu.name = f.name;
        neu.betrag = f.betrag;
        ZeilenAendern(*db, QStringLiteral("T"), spalten, alt, neu, QStringLiteral("Nr=?"), {1});
        ASSERT_EQ(anweisungen.size(), 1);
        EXPECT_TRUE(anweisungen[0].contains(f.erwartetSet)) << anweisungen[0].toStdString();
    }
    // The NULL name was written as empty text, and Betrag as 11.0 from 1100 cents.
    EXPECT_EQ(db->einzelwert(QStringLiteral("SELECT Name IS NOT NULL AND Name = '' FROM T")).toInt(), 1);
    EXPECT_EQ(db->einzelwert(QStringLiteral("SELECT Betrag FROM T")).toDouble(), 11.0);

    // Unchanged against what is stored now: nothing is written.
    TestSatz jetzt = alt;
    jetzt.name = QStringLiteral("");
    jetzt.betrag = Cent(1100);
    anweisungen.clear();
    // Old and new both equal the row now stored, so no statement runs.
    ZeilenAendern(*db, QStringLiteral("T"), spalten, jetzt, jetzt, QStringLiteral("Nr=?"), {1});
    EXPECT_TRUE(anweisungen.isEmpty());
}
