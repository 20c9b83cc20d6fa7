/*
 * Tests kivo-cli end to end as a separate process, one test per command group: setup and check,
 * master data, bookings, payment files, reports, backups, imports, learning entries and the
 * month's closing. Each test builds its own data root in the temp directory, mostly as the sample
 * company via `beispielbetriebEinrichten`. It calls commands with `anmeldungFuer` and the password
 * on stdin, then checks exit codes, German messages and the rows it reads back through
 * `storage::Datenbank` with `test::kPasswort`. As used here, exit code 1 means a refusal or
 * failure and 2 means wrong command-line input. Later steps of a test rely on the bookings of
 * earlier steps, as the running receipt numbers 26_03_1, 26_03_2 and so on show.
 */
#include "storage/Abfrage.h"
#include "payments/XsdPruefung.h"
#include "storage/Datenbank.h"
#include "storage/Pfade.h"
#include "storage/StrukturAnpassen.h"
#include "TestHilfen.h"
#include "transfer/Testserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <tuple>

#include <unistd.h>

using namespace kivo;

#include "cli/CliHilfen.h"

TEST_F(CliTest, InitUndCheck)
{
    const QString root = pfad(QStringLiteral("kivo"));
    Lauf l = kivoCli({QStringLiteral("init"), QStringLiteral("--root"), root});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // The files `init` must leave under the root: the master and log databases, the options file
    // and one structure file for each kind of database.
    for (const char* datei : {"zhk_stamm.mdb", "zhk_log.mdb", "optionen.ini", "mdbdfs/bereich.mdbdf", "mdbdfs/daten.mdbdf",
                              "mdbdfs/archiv.mdbdf", "mdbdfs/zhk_log.mdbdf"})
        EXPECT_TRUE(QFile::exists(root + QLatin1Char('/') + QString::fromLatin1(datei))) << datei;

    // A company file of an older program version lacks a column and has a narrower one.
    const QString daten = root + QStringLiteral("/daten/b1/50240/daten.mdb");
    // Creates the company folder so the file can be made with `OeffnenOderAnlegen` before any
    // command has touched it.
    QDir().mkpath(QFileInfo(daten).absolutePath());
    {
        auto db = storage::Datenbank::oeffnen(daten, test::kPasswort, storage::Datenbank::Modus::OeffnenOderAnlegen);
        // This table has no Inhaber column, a Firmenname column only 30 wide, and no Erfassungen
        // table. `check` has to add the first, widen the second and create the third.
        db->ausfuehren(QStringLiteral("CREATE TABLE Firmendaten (MNr VARCHAR(10), Firmenname VARCHAR(30))"));
        db->ausfuehren(QStringLiteral("INSERT INTO Firmendaten VALUES ('50240', 'Müller & Söhne')"));
    }
    l = kivoCli({QStringLiteral("check"), QStringLiteral("--root"), root});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("daten/b1/50240/daten.mdb: Spalte Firmendaten.Inhaber angelegt"))) << l.aus.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Spalte Firmendaten.Firmenname geändert auf VARCHAR(100)"))) << l.aus.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Tabelle Erfassungen angelegt")));
    auto db = storage::Datenbank::oeffnen(daten, test::kPasswort);
    // The row written with the narrow column keeps its umlaut text after the widening.
    EXPECT_EQ(db->einzelwert(QStringLiteral("SELECT Firmenname FROM Firmendaten")).toString(), QStringLiteral("Müller & Söhne"));

    // The plain SQLite tool cannot read what was written.
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    // Runs only where a sqlite3 tool is on the PATH; otherwise this part is skipped without a
    // message.
    if (!sqlite3.isEmpty()) {
        QProcess p;
        // Any query on the master file has to fail in the plain tool with "not a database". The
        // test checks only that message.
        p.start(sqlite3, {root + QStringLiteral("/zhk_stamm.mdb"), QStringLiteral("SELECT COUNT(*) FROM Banken;")});
        p.waitForFinished(20000);
        EXPECT_NE(p.exitCode(), 0);
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("not a database")));
    }
}

TEST_F(CliTest, FehlerGebenDeutscheMeldungUndExitCode)
{
    // A folder that `init` never set up.
    Lauf l = kivoCli({QStringLiteral("check"), QStringLiteral("--root"), pfad(QStringLiteral("leer"))});
    EXPECT_NE(l.rc, 0);
    EXPECT_TRUE(l.err.contains(QStringLiteral("kein eingerichtetes Datenverzeichnis"))) << l.err.toStdString();
    // Exit code 2 for an unknown command and for `--root` given without a value.
    l = kivoCli({QStringLiteral("unbekannt")});
    EXPECT_EQ(l.rc, 2);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Unbekannter Befehl")));
    l = kivoCli({QStringLiteral("init"), QStringLiteral("--root")});
    EXPECT_EQ(l.rc, 2);
    // A mistyped option is an error, not a silent default (here: a data folder in the program folder).
    for (const QStringList& falsch : {QStringList{QStringLiteral("init"), QStringLiteral("--rot"), pfad(QStringLiteral("x"))},
                                      QStringList{QStringLiteral("check"), QStringLiteral("--root"), pfad(QStringLiteral("x")),
                                                  QStringLiteral("ueberzaehlig")}}) {
        l = kivoCli(falsch);
        EXPECT_EQ(l.rc, 2) << falsch.join(QLatin1Char(' ')).toStdString();
        // Both error texts must begin with "Un", so neither run falls through to a message of some
        // other kind.
        EXPECT_TRUE(l.err.startsWith(QStringLiteral("Un"))) << l.err.toStdString();
    }
    // `l` still holds the last loop run, so this checks that the surplus word is named in its
    // message.
    EXPECT_TRUE(l.err.contains(QStringLiteral("ueberzaehlig")));
    EXPECT_FALSE(QFileInfo::exists(pfad(QStringLiteral("x"))));

    // A file that is not a database is reported and makes check fail.
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_EQ(kivoCli({QStringLiteral("init"), QStringLiteral("--root"), root}).rc, 0);
    QDir().mkpath(root + QStringLiteral("/daten/b1/50240"));
    QFile kaputt(root + QStringLiteral("/daten/b1/50240/daten.mdb"));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    // 2048 bytes of the letter x in the place of a company database.
    kaputt.write(QByteArray(2048, 'x'));
    kaputt.close();
    l = kivoCli({QStringLiteral("check"), QStringLiteral("--root"), root});
    // `check` goes on past the broken file but ends with 1, and prints the file's relative path
    // followed by "Fehler:".
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.aus.contains(QStringLiteral("daten/b1/50240/daten.mdb: Fehler:"))) << l.aus.toStdString();

    // A company file of 0 bytes is reported and stays as it is, not filled as a new empty company.
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly | QIODevice::Truncate));
    kaputt.close();
    l = kivoCli({QStringLiteral("check"), QStringLiteral("--root"), root});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.aus.contains(QStringLiteral("daten/b1/50240/daten.mdb: Fehler: Die Datei"))) << l.aus.toStdString();
    // Still 0 bytes after `check`, so the empty file was reported and not turned into a new
    // company.
    EXPECT_EQ(QFileInfo(kaputt.fileName()).size(), 0);

    // A structure file cut short is reported, not read as "no change".
    QFile::remove(kaputt.fileName());
    QFile struktur(root + QStringLiteral("/mdbdfs/daten.mdbdf"));
    ASSERT_TRUE(struktur.open(QIODevice::ReadWrite));
    // Keeps only the first half of the structure file.
    struktur.resize(struktur.size() / 2);
    struktur.close();
    l = kivoCli({QStringLiteral("check"), QStringLiteral("--root"), root});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.aus.contains(QStringLiteral("mdbdfs/daten.mdbdf: Fehler: Die Strukturdatei ist beschädigt"))) << l.aus.toStdString();
    // A new `init` on the same root writes the structure files again, and `check` then ends with
    // 0.
    ASSERT_EQ(kivoCli({QStringLiteral("init"), QStringLiteral("--root"), root}).rc, 0);
    EXPECT_EQ(kivoCli({QStringLiteral("check"), QStringLiteral("--root"), root}).rc, 0);
}

// A damaged area file ends a command with a German message and exit code 1,
// never with an uncaught exception, and without the statement.
TEST_F(CliTest, BeschaedigteDateiBeendetMitMeldung)
{
    const QString root = pfad(QStringLiteral("kivo"));
    beispielbetriebEinrichten(root);
    QFile bereich(root + QStringLiteral("/daten/b1/bereich.mdb"));
    ASSERT_TRUE(bereich.open(QIODevice::ReadWrite));
    // Overwrites 8192 bytes from offset 4096 of the area file with one repeated byte value,
    // leaving the file's start as it was.
    bereich.seek(4096);
    bereich.write(QByteArray(8192, '\x5a'));
    bereich.close();
    const Lauf l = kivoCli(QStringList{QStringLiteral("bereiche")} + anmeldungFuer(root), "geheim\n");
    EXPECT_EQ(l.rc, 1) << l.err.toStdString();
    // "terminate" would come from an uncaught exception, and "SELECT" would mean a statement
    // leaked into the message.
    EXPECT_FALSE(l.err.contains(QStringLiteral("terminate"))) << l.err.toStdString();
    EXPECT_FALSE(l.err.contains(QStringLiteral("SELECT"))) << l.err.toStdString();
    // The damage may show up either as a broken file or as a failed database password check, so
    // both messages are accepted.
    EXPECT_TRUE(l.err.contains(QStringLiteral("beschädigt")) || l.err.contains(QStringLiteral("Datenbankkennwort"))) << l.err.toStdString();
}

// A user of status 2 sees open items only with the right for payments, as in the program.
TEST_F(CliTest, OffenePostenNurMitRechtZahlungsverkehr)
{
    const QString root = pfad(QStringLiteral("kivo"));
    beispielbetriebEinrichten(root);
    {
        auto bereich = storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/bereich.mdb"), test::kPasswort);
        // Copies user 1 through a temp table and stores it as user 2 Bert with status 2. Bert
        // keeps Anna's stored password, so "geheim" signs him in. His one rights row for company
        // 50240 has RID1 0 and RID2 1, which this test treats as lacking the payments right.
        bereich->skriptAusfuehren(QStringLiteral(
            "CREATE TEMP TABLE b AS SELECT * FROM Benutzer WHERE ID=1;"
            "UPDATE b SET ID=2, BenutzerName='Bert', Kuerzel='BB', UserStatus=2;"
            "INSERT INTO Benutzer SELECT * FROM b;"
            "INSERT INTO Benutzerrechte (ID, MNr, RID1, RID2) VALUES (2, '50240', 0, 1);"));
    }
    QStringList bert = anmeldungFuer(root);
    // Replaces the user name in the sign-in list and leaves root, area and company as they are.
    bert[bert.indexOf(QStringLiteral("Anna"))] = QStringLiteral("Bert");
    Lauf l = kivoCli(QStringList{QStringLiteral("offene-posten")} + bert, "geheim\n");
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("keine Berechtigung"))) << l.err.toStdString();
    // Nothing reaches stdout before the refusal.
    EXPECT_TRUE(l.aus.isEmpty()) << l.aus.toStdString();
    {
        auto bereich = storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/bereich.mdb"), test::kPasswort);
        // A second rights row, RID1 5, gives Bert the right, and the same command then succeeds.
        bereich->ausfuehren(QStringLiteral("INSERT INTO Benutzerrechte (ID, MNr, RID1, RID2) VALUES (2, '50240', 5, 0)"));
    }
    l = kivoCli(QStringList{QStringLiteral("offene-posten")} + bert, "geheim\n");
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
}

// A data folder the user may only read still serves the reading commands;
// a booking is refused with the German reason. Needs a second user id, so it
// runs where the tests run as root (a read-only folder does not stop root).
TEST_F(CliTest, SchreibgeschuetztesVerzeichnisErlaubtLesen)
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    // Skips unless the tests run as root with `setpriv` available, because only another user id
    // makes the read-only folder bite.
    if (::geteuid() != 0 || setpriv.isEmpty())
        GTEST_SKIP() << "braucht root und setpriv";
    const QString root = pfad(QStringLiteral("kivo"));
    beispielbetriebEinrichten(root);
    // The whole temp tree becomes readable and traversable for everyone and writable for no one.
    QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a+rX,a-w"), tmp.path()});
    auto alsGast = [&](const QStringList& argumente) {
        QProcess p;
        // Runs kivo-cli as user and group 65534 with no supplementary groups, so none of root's
        // rights apply to the data folder.
        p.start(setpriv, QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                                     QStringLiteral(KIVO_CLI)} + argumente + anmeldungFuer(root));
        p.write("geheim\n");
        p.closeWriteChannel();
        p.waitForFinished(60000);
        return Lauf{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    };
    Lauf l = alsGast({QStringLiteral("bereiche")});
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    // The area list shows the cash area, read from files the user cannot write.
    EXPECT_TRUE(l.aus.contains(QStringLiteral(";Kasse;"))) << l.aus.toStdString();
    l = alsGast({QStringLiteral("offene-posten")});
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    // A valid cash booking for today; the only reason for refusal left is the missing write right.
    l = alsGast({QStringLiteral("buchen"), QStringLiteral("--erfassungsbereich"), QStringLiteral("1"), QStringLiteral("--datum"),
                 QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("--gkonto"), QStringLiteral("4400"),
                 QStringLiteral("--betrag"), QStringLiteral("1,00"), QStringLiteral("--seite"), QStringLiteral("E"), QStringLiteral("--text"),
                 QStringLiteral("x")});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Keine Schreibrechte im Datenverzeichnis"))) << l.err.toStdString();
    // Gives the owner write rights back so the temp folder can be deleted after the test.
    QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), tmp.path()});
}

TEST_F(CliTest, SetupLegtErstenBereichAn)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_EQ(kivoCli({QStringLiteral("init"), QStringLiteral("--root"), root}).rc, 0);
    const QStringList argumente = {QStringLiteral("setup"), QStringLiteral("--root"), root, QStringLiteral("--bereich"),
                                   QStringLiteral("b1"), QStringLiteral("--mnr"), QStringLiteral("50240"), QStringLiteral("--firma"),
                                   QStringLiteral("Bäckerei Korn"), QStringLiteral("--beginn"), QStringLiteral("03.2026"),
                                   QStringLiteral("--benutzer"), QStringLiteral("Anna Korn"), QStringLiteral("--kuerzel"),
                                   QStringLiteral("AK")};
    // The password goes in on stdin; `setup` has no option for it.
    Lauf l = kivoCli(argumente, "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    auto bereich = storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/bereich.mdb"), test::kPasswort);
    // The user's password is stored as an Argon2id hash string and does not contain the clear
    // text.
    const QString hash = bereich->einzelwert(QStringLiteral("SELECT Passwort FROM Benutzer WHERE ID=1")).toString();
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(hash.contains(QStringLiteral("geheim")));
    // The first run happens once; a bad month is refused with a message.
    l = kivoCli(argumente, "geheim\n");
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("bereits ein Datenbereich")));
}

TEST_F(CliTest, StammdatenMitAnmeldung)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    Lauf l = kivoCli(QStringList{QStringLiteral("bereiche")} + anmeldung, "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // One line of the area list in semicolon form. The cash area 1 has account 1600, is active
    // from 01.01.2026 and has 250.00 in its last column.
    EXPECT_TRUE(l.aus.contains(QStringLiteral("1;Kasse;1600;Kasse;aktiv;01.01.2026;250.00")));
    // Exactly five lines of output.
    EXPECT_EQ(l.aus.count(QLatin1Char('\n')), 5);

    // A customer with spaces inside the IBAN, direct debit, customer number and mandate.
    l = kivoCli(QStringList{QStringLiteral("konto-anlegen"), QStringLiteral("--art"), QStringLiteral("kunde"), QStringLiteral("--name"),
                            QStringLiteral("Zahnarzt Weiß"), QStringLiteral("--tsname"), QStringLiteral("WEISS"), QStringLiteral("--iban"),
                            QStringLiteral("DE89 3704 0044 0532 0130 00"), QStringLiteral("--bankeinzug"), QStringLiteral("ja"),
                            QStringLiteral("--kundennummer"), QStringLiteral("77"), QStringLiteral("--mandat"), QStringLiteral("W-1"),
                            QStringLiteral("--mandatsdatum"), QStringLiteral("01.02.2026")} + anmeldung, "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // The program picks the account number itself; in the sample company the first new customer
    // gets 22800.
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Konto 22800 \"Zahnarzt Weiß\" angelegt.")));
    // A BIC of the wrong form is refused before anything is stored.
    for (const QString& bic : {QStringLiteral("XYZ"), QStringLiteral("COBADEFFXXXXXXXXXXXXXX")}) {
        l = kivoCli(QStringList{QStringLiteral("konto-anlegen"), QStringLiteral("--art"), QStringLiteral("kunde"), QStringLiteral("--name"),
                                QStringLiteral("Bank Falsch"), QStringLiteral("--iban"), QStringLiteral("DE02120300000000202051"),
                                QStringLiteral("--bic"), bic} + anmeldung, "geheim\n");
        EXPECT_EQ(l.rc, 2) << l.err.toStdString();
        EXPECT_TRUE(l.err.startsWith(QStringLiteral("Die BIC \"") + bic + QStringLiteral("\" ist ungültig"))) << l.err.toStdString();
    }
    // A refused account names each red field with its reason.
    l = kivoCli(QStringList{QStringLiteral("konto-anlegen"), QStringLiteral("--art"), QStringLiteral("lieferant"), QStringLiteral("--name"),
                            QStringLiteral("Ohne Kundennummer"), QStringLiteral("--tsname"), QStringLiteral("WEISS"), QStringLiteral("--iban"),
                            QStringLiteral("DE02120300000000202051")} + anmeldung, "geheim\n");
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Textschlüsselname: \"WEISS\" ist bereits vergeben"))) << l.err.toStdString();
    l = kivoCli(QStringList{QStringLiteral("konten"), QStringLiteral("--suche"), QStringLiteral("weiß")} + anmeldung, "geheim\n");
    // The lower-case search finds "Weiß". The IBAN is listed without spaces, and the BIC column
    // shows COBADEFFXXX although no `--bic` was given for this account.
    EXPECT_EQ(l.aus.trimmed(), QStringLiteral("22800;Zahnarzt Weiß;;DE89370400440532013000;COBADEFFXXX"));

    // The same checks as the form: a cash book number outside the cash range is refused.
    l = kivoCli(QStringList{QStringLiteral("bereich-anlegen"), QStringLiteral("--art"), QStringLiteral("1"), QStringLiteral("--konto"),
                            QStringLiteral("1800"), QStringLiteral("--name"), QStringLiteral("Kasse 2")} + anmeldung, "geheim\n");
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Das Konto \"1800\" ist ungültig!")));
    // A wrong password signs nobody in.
    l = kivoCli(QStringList{QStringLiteral("konten")} + anmeldung, "falsch\n");
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Ungültiges Passwort!")));
}

TEST_F(CliTest, BuchenUndErfassungenListen)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    // Cash area 1, counter account 4400, tax key 3, side E and the text "Tageskasse"; only date,
    // amount and extra options vary.
    auto buchen = [&](const QString& datum, const QString& betrag, const QStringList& mehr = {}) {
        return kivoCli(QStringList{QStringLiteral("buchen"), QStringLiteral("--erfassungsbereich"), QStringLiteral("1"), QStringLiteral("--datum"),
                                   datum, QStringLiteral("--gkonto"), QStringLiteral("4400"), QStringLiteral("--steuer"), QStringLiteral("3"),
                                   QStringLiteral("--betrag"), betrag, QStringLiteral("--seite"), QStringLiteral("E"), QStringLiteral("--text"),
                                   QStringLiteral("Tageskasse")} + mehr + anmeldung,
                       "geheim\n");
    };
    Lauf l = buchen(QStringLiteral("10.03.2026"), QStringLiteral("119,00"));
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // The first booking of the company gets number 1.
    EXPECT_EQ(l.aus.trimmed(), QStringLiteral("Erfassung 1 gespeichert."));

    // The record check speaks through the error text and the column.
    l = buchen(QStringLiteral("11.03.2026"), QStringLiteral("12,345"));
    EXPECT_EQ(l.rc, 1);
    EXPECT_EQ(l.err.trimmed(), QStringLiteral("Ungültiger Betrag! (Spalte Betrag)"));
    // The same booking again is a duplicate: refused unless the question is answered.
    EXPECT_EQ(buchen(QStringLiteral("10.03.2026"), QStringLiteral("119,00")).rc, 1);
    EXPECT_EQ(buchen(QStringLiteral("10.03.2026"), QStringLiteral("119,00"), {QStringLiteral("--fragen"), QStringLiteral("ja")}).rc, 0);

    l = kivoCli(QStringList{QStringLiteral("erfassungen"), QStringLiteral("--erfassungsbereich"), QStringLiteral("1"), QStringLiteral("--monat"),
                            QStringLiteral("03.2026")} + anmeldung, "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // The list for area 1, March 2026: number, a letter column, date, empty text key, account
    // 1600, counter account 4400, amount, side, tax key, receipt number 26_03_n, text, empty
    // invoice number and the user's initials AK.
    EXPECT_EQ(l.aus, QStringLiteral("1;H;10.03.2026;;1600;4400;119,00;E;3;26_03_1;Tageskasse;;AK\n"
                                    "2;H;10.03.2026;;1600;4400;119,00;E;3;26_03_2;Tageskasse;;AK\n"));

    // The daily account sums follow the bookings; a day changed behind the program's back is found and repaired.
    l = kivoCli({QStringLiteral("check"), QStringLiteral("--root"), root});
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Kontosummen b1/50240: in Ordnung"))) << l.aus.toStdString();
    {
        auto db = storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/50240/daten.mdb"), test::kPasswort);
        // Raises the stored day sum of account 1600 for 10.03.2026 by 1, outside the program.
        db->ausfuehren(QStringLiteral("UPDATE Kontosummen SET Zugang = Zugang + 1 WHERE Konto=1600 AND Tag=?"), {QDate(2026, 3, 10)});
    }
    l = kivoCli({QStringLiteral("check"), QStringLiteral("--root"), root});
    // The next `check` recomputes exactly that day, and the one after it finds everything in order
    // again.
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Kontosummen b1/50240: 1 Tag(e) neu berechnet"))) << l.aus.toStdString();
    l = kivoCli({QStringLiteral("check"), QStringLiteral("--root"), root});
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Kontosummen b1/50240: in Ordnung"))) << l.aus.toStdString();

    // A text key fills counter account, side, tax key and text; what is given wins.
    l = kivoCli(QStringList{QStringLiteral("buchen"), QStringLiteral("--erfassungsbereich"), QStringLiteral("5"), QStringLiteral("--datum"),
                            QStringLiteral("12.03.2026"), QStringLiteral("--ts"), QStringLiteral("SWK"), QStringLiteral("--konto"), QStringLiteral("6325"),
                            QStringLiteral("--betrag"), QStringLiteral("119,00"), QStringLiteral("--rechnr"), QStringLiteral("S-3"),
                            QStringLiteral("--bankeinzug"), QStringLiteral("ja")} + anmeldung, "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    l = kivoCli(QStringList{QStringLiteral("erfassungen"), QStringLiteral("--erfassungsbereich"), QStringLiteral("5"), QStringLiteral("--monat"),
                            QStringLiteral("03.2026")} + anmeldung, "geheim\n");
    // Booking 3: counter account 89000, side A, tax key 9 and the text "Stadtwerke Köln" come from
    // the key, while account 6325 and invoice number S-3 come from the command line.
    EXPECT_EQ(l.aus, QStringLiteral("3;H;12.03.2026;SWK;6325;89000;119,00;A;9;26_03_3;Stadtwerke Köln;S-3;AK\n"));

    // The cost invoice is an open item of the cost supplier.
    l = kivoCli(QStringList{QStringLiteral("offene-posten"), QStringLiteral("--konto"), QStringLiteral("89000")} + anmeldung, "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // A first line followed by exactly one open item, for invoice S-3 of 12.03.2026 on account
    // 89000.
    const QStringList zeilen = l.aus.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 2);
    EXPECT_TRUE(zeilen[1].startsWith(QStringLiteral("89000;Stadtwerke Köln;S-3;12.03.2026;"))) << zeilen[1].toStdString();
    // 119,00 appears twice in a row, so the open amount still equals the invoice amount.
    EXPECT_TRUE(zeilen[1].contains(QStringLiteral(";119,00;119,00;"))) << zeilen[1].toStdString();
    // An unknown `--art` for the open items is wrong input, code 2.
    EXPECT_EQ(kivoCli(QStringList{QStringLiteral("offene-posten"), QStringLiteral("--art"), QStringLiteral("x")} + anmeldung, "geheim\n").rc, 2);

    // Only the months the mask offers take bookings, and texts without line breaks or ";".
    for (const QStringList& falsch : {QStringList{QStringLiteral("--datum"), QStringLiteral("15.12.2025")},
                                      QStringList{QStringLiteral("--datum"), QDate::currentDate().addMonths(1).toString(QStringLiteral("dd.MM.yyyy"))},
                                      QStringList{QStringLiteral("--datum"), QStringLiteral("31.12.9999")},
                                      QStringList{QStringLiteral("--datum"), QStringLiteral("13.03.2026"), QStringLiteral("--text"),
                                                  QStringLiteral("a\r\nb")},
                                      QStringList{QStringLiteral("--datum"), QStringLiteral("13.03.2026"), QStringLiteral("--rechnr"),
                                                  QStringLiteral("R;1")}}) {
        l = kivoCli(QStringList{QStringLiteral("buchen"), QStringLiteral("--erfassungsbereich"), QStringLiteral("1"), QStringLiteral("--gkonto"),
                                QStringLiteral("4400"), QStringLiteral("--betrag"), QStringLiteral("1,00"), QStringLiteral("--seite"),
                                QStringLiteral("E")} + falsch + anmeldung,
                    "geheim\n");
        EXPECT_NE(l.rc, 0) << falsch.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(l.aus.contains(QStringLiteral("gespeichert"))) << falsch.join(QLatin1Char(' ')).toStdString();
    }

    // Without --steuer the line gets the key the mask fills in for the accounts:
    // 3 for cash takings, 8 for a supplier invoice typed from its text key
    // (the key books on the 7 % goods account 5300).
    const struct {
        const char* bereich;
        QStringList angaben;
        const char* steuer;
    } ohneSteuer[] = {
        {"1", {QStringLiteral("--gkonto"), QStringLiteral("4400"), QStringLiteral("--seite"), QStringLiteral("E"), QStringLiteral("--text"),
               QStringLiteral("Tageskasse")}, ";E;3;"},
        {"3", {QStringLiteral("--ts"), QStringLiteral("MUEHLE"), QStringLiteral("--rechnr"), QStringLiteral("M-1")}, ";5300;94000;107,00;A;8;"},
    };
    for (const auto& f : ohneSteuer) {
        l = kivoCli(QStringList{QStringLiteral("buchen"), QStringLiteral("--erfassungsbereich"), QString::fromLatin1(f.bereich),
                                QStringLiteral("--datum"), QStringLiteral("13.03.2026"), QStringLiteral("--betrag"), QStringLiteral("107,00")}
                        + f.angaben + anmeldung,
                    "geheim\n");
        ASSERT_EQ(l.rc, 0) << f.bereich << l.err.toStdString();
        l = kivoCli(QStringList{QStringLiteral("erfassungen"), QStringLiteral("--erfassungsbereich"), QString::fromLatin1(f.bereich),
                                QStringLiteral("--monat"), QStringLiteral("03.2026")} + anmeldung, "geheim\n");
        const QStringList liste = l.aus.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(liste.isEmpty());
        // Only the last listed line is checked, which is where the booking just made is expected.
        EXPECT_TRUE(liste.last().contains(QLatin1String(f.steuer))) << liste.last().toStdString();
    }

    // A closed month takes no more bookings.
    {
        auto db = storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/50240/daten.mdb"), test::kPasswort);
        // A row in Abschluss for month 3 of 2026 is enough for the booking command to treat March
        // as closed.
        db->ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (3, 2026)"));
    }
    l = buchen(QStringLiteral("12.03.2026"), QStringLiteral("50,00"));
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Der Monat 3/2026 ist bereits abgeschlossen!\nSie können daher keine weiteren Erfassungen in diesem Monat mehr vornehmen.")))
        << l.err.toStdString();
}

TEST_F(CliTest, Zahlungsdateien)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    // Three orders, 1.234,50 + 19,99 + 0,05 = 1.254,54. The first name has umlauts and an
    // ampersand.
    const QString csv = schreiben(QStringLiteral("auftraege.csv"),
                                  "Name;IBAN;BIC;Betrag;Verwendungszweck\n"
                                  "Mühle & Söhne GmbH;DE02120300000000202051;BYLADEM1001;1.234,50;Rechnung 4711 vom 01.03.2026\n"
                                  "Stadtwerke;DE89370400440532013000;COBADEFFXXX;19,99;Abschlag März\n"
                                  "Kleinkram;DE02120300000000202051;BYLADEM1001;0,05;Porto\n");
    // The execution date is three days from today, so it is never in the past.
    const QString ausfuehrung = QDate::currentDate().addDays(3).toString(QStringLiteral("dd.MM.yyyy"));
    auto datei = [&](const QString& art, const QString& ziel, const QStringList& mehr = {}) {
        return kivoCli(QStringList{QStringLiteral("zahlungsdatei"), QStringLiteral("--art"), art, QStringLiteral("--auftraege"), csv,
                                   QStringLiteral("--datei"), ziel, QStringLiteral("--iban"), QStringLiteral("DE89370400440532013000"),
                                   QStringLiteral("--bic"), QStringLiteral("COBADEFFXXX"), QStringLiteral("--ausfuehrung"), ausfuehrung}
                           + mehr + anmeldung,
                       "geheim\n");
    };
    // Each format is checked against its own schema: "aktuell" against pain.001.001.09, "alt"
    // against pain.001.002.03.
    for (const auto& [format, schema] : {std::pair{QStringLiteral("aktuell"), QStringLiteral("pain.001.001.09")},
                                         std::pair{QStringLiteral("alt"), QStringLiteral("pain.001.002.03")}}) {
        const QString ziel = pfad(QStringLiteral("ueberweisung-%1.xml").arg(format));
        const Lauf l = datei(QStringLiteral("ueberweisung"), ziel, {QStringLiteral("--format"), format});
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
        EXPECT_TRUE(l.aus.contains(QStringLiteral("3 Aufträge, Summe 1.254,54"))) << l.aus.toStdString();
        QFile f(ziel);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray xml = f.readAll();
        QStringList fehler;
        // `XsdPruefen` fills `fehler` with the schema messages that are printed on failure.
        EXPECT_TRUE(XsdPruefen(xml, schema, fehler)) << fehler.join(QLatin1Char('\n')).toStdString();
        // The control sum uses a decimal point and no thousands separator.
        EXPECT_TRUE(xml.contains("<CtrlSum>1254.54</CtrlSum>"));
    }
    // DTAUS: the E record carries count and sums.
    const QString dta = pfad(QStringLiteral("dtaus0.txt"));
    Lauf l = datei(QStringLiteral("dtaus"), dta);
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    QFile f(dta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray daten = f.readAll();
    // A 128-byte A record, three 256-byte C records (one per order) and a 128-byte E record: 1152
    // bytes.
    ASSERT_EQ(daten.size(), 128 + 3 * 256 + 128);
    const QByteArray e = daten.right(128);
    // The E record: 7 digits from offset 10 hold the order count, 0000003.
    EXPECT_EQ(e.mid(10, 7), "0000003");
    // 13 digits from offset 64 hold the amount sum in cents, 125454 for 1.254,54.
    EXPECT_EQ(e.mid(64, 13), "0000000125454");
    // 17 digits from offset 30 hold the sum of the account numbers taken from the IBANs: 202051 +
    // 532013000 + 202051.
    EXPECT_EQ(e.mid(30, 17).toLongLong(), 202051LL + 532013000LL + 202051LL);
    // 17 digits from offset 47 hold the sum of the bank codes: 12030000 + 37040044 + 12030000.
    EXPECT_EQ(e.mid(47, 17).toLongLong(), 12030000LL + 37040044LL + 12030000LL);
    // Orders in the past or broken lines are refused with the reason.
    l = kivoCli(QStringList{QStringLiteral("zahlungsdatei"), QStringLiteral("--art"), QStringLiteral("ueberweisung"), QStringLiteral("--auftraege"),
                            schreiben(QStringLiteral("kaputt.csv"), "A;DE00;X;1,00;x\n"), QStringLiteral("--datei"), pfad(QStringLiteral("x.xml")),
                            QStringLiteral("--iban"), QStringLiteral("DE89370400440532013000"), QStringLiteral("--ausfuehrung"), ausfuehrung}
                    + anmeldung,
                "geheim\n");
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Zeile 1: Die IBAN DE00 ist ungültig."))) << l.err.toStdString();
    // German amounts mean what a German reader means, up to the largest a transfer carries.
    const QString gross = schreiben(QStringLiteral("gross.csv"), "Name;IBAN;BIC;Betrag;Verwendungszweck\n"
                                                                 "A;DE02120300000000202051;BYLADEM1001;603.238.357,07;x\n"
                                                                 "B;DE02120300000000202051;BYLADEM1001;1.000;y\n"
                                                                 "M\xFCller;DE02120300000000202051;BYLADEM1001;1,00;Windows-1252\n");
    l = kivoCli(QStringList{QStringLiteral("zahlungsdatei"), QStringLiteral("--art"), QStringLiteral("ueberweisung"), QStringLiteral("--auftraege"), gross,
                            QStringLiteral("--datei"), pfad(QStringLiteral("gross.xml")), QStringLiteral("--iban"), QStringLiteral("DE89370400440532013000"),
                            QStringLiteral("--bic"), QStringLiteral("COBADEFFXXX"), QStringLiteral("--ausfuehrung"), ausfuehrung}
                    + anmeldung,
                "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("3 Aufträge, Summe 603.239.358,07"))) << l.aus.toStdString();
    QFile grossXml(pfad(QStringLiteral("gross.xml")));
    ASSERT_TRUE(grossXml.open(QIODevice::ReadOnly));
    // The Windows-1252 ü comes out as "ue" in the XML name.
    EXPECT_TRUE(grossXml.readAll().contains("<Nm>Mueller</Nm>"));
    // None of the group or other permission bits (mask 0x0077) are set on the written file.
    EXPECT_EQ(grossXml.permissions() & 0x0077, QFileDevice::Permissions());
    // Exponent form, a decimal point and three decimals are each refused with "ist ungültig".
    for (const char* falsch : {"1e3", "1234.50", "12,345"}) {
        const QString csv = schreiben(QStringLiteral("falsch.csv"), QByteArray("A;DE02120300000000202051;BYLADEM1001;") + falsch + ";x\n");
        l = kivoCli(QStringList{QStringLiteral("zahlungsdatei"), QStringLiteral("--art"), QStringLiteral("ueberweisung"), QStringLiteral("--auftraege"),
                                csv, QStringLiteral("--datei"), pfad(QStringLiteral("f.xml")), QStringLiteral("--iban"),
                                QStringLiteral("DE89370400440532013000"), QStringLiteral("--bic"), QStringLiteral("COBADEFFXXX"),
                                QStringLiteral("--ausfuehrung"), ausfuehrung}
                        + anmeldung,
                    "geheim\n");
        EXPECT_EQ(l.rc, 1) << falsch;
        EXPECT_TRUE(l.err.contains(QStringLiteral("ist ungültig"))) << falsch << l.err.toStdString();
    }
}


// A booked cash month printed as the account sheet and exported as the cash
// journal, as the program would: same sign-in, same checks.
TEST_F(CliTest, KontoblattUndKassenexport)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    Lauf l = kivoCli(QStringList{QStringLiteral("buchen"), QStringLiteral("--erfassungsbereich"), QStringLiteral("1"), QStringLiteral("--datum"),
                                 QStringLiteral("10.03.2026"), QStringLiteral("--gkonto"), QStringLiteral("4400"), QStringLiteral("--steuer"),
                                 QStringLiteral("3"), QStringLiteral("--betrag"), QStringLiteral("119,00"), QStringLiteral("--seite"),
                                 QStringLiteral("E"), QStringLiteral("--text"), QStringLiteral("Tageskasse")} + anmeldung,
                     "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    const QString pdf = pfad(QStringLiteral("k.pdf"));
    l = kivoCli(QStringList{QStringLiteral("bericht"), QStringLiteral("kontoblatt"), QStringLiteral("--konto"), QStringLiteral("1600"),
                            QStringLiteral("--von"), QStringLiteral("01.03.2026"), QStringLiteral("--bis"), QStringLiteral("31.03.2026"),
                            QStringLiteral("--pdf"), pdf} + anmeldung,
                "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    QProcess text;
    // Turns the PDF back into layout text on stdout. The test relies on pdftotext being installed.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished();
    const QString inhalt = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(inhalt.contains(QStringLiteral("Tageskasse")));
    // The one booking fits on a single page, and the footer names the signed-in user.
    EXPECT_TRUE(inhalt.contains(QStringLiteral("Seite 1 von 1")));
    EXPECT_TRUE(inhalt.contains(QStringLiteral("gedruckt von: Anna")));

    // A missing folder is a German message and no file; an unknown report is an error.
    l = kivoCli(QStringList{QStringLiteral("bericht"), QStringLiteral("firmendaten"), QStringLiteral("--pdf"), pfad(QStringLiteral("fehlt/x.pdf"))}
                    + anmeldung,
                "geheim\n");
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("gibt es nicht"))) << l.err.toStdString();
    // An unknown report name is wrong input, code 2.
    l = kivoCli(QStringList{QStringLiteral("bericht"), QStringLiteral("bilanz"), QStringLiteral("--pdf"), pdf} + anmeldung, "geheim\n");
    EXPECT_EQ(l.rc, 2);

    const QString ordner = pfad(QStringLiteral("export"));
    l = kivoCli(QStringList{QStringLiteral("kassenexport"), QStringLiteral("--von"), QStringLiteral("01.03.2026"), QStringLiteral("--bis"),
                            QStringLiteral("31.03.2026"), QStringLiteral("--ordner"), ordner} + anmeldung,
                "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    QFile kasse(ordner + QStringLiteral("/kasse.csv"));
    ASSERT_TRUE(kasse.open(QIODevice::ReadOnly));
    // `kasse.csv` must have exactly two CR LF line ends for the one booked month.
    EXPECT_EQ(kasse.readAll().count("\r\n"), 2);
}

// Back up, book, restore the company: the booking is gone and the one
// before is there; without confirmation nothing is restored.
TEST_F(CliTest, SicherungUndRuecksicherung)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    // Always passes `--fragen ja`, so a repeated booking of the same amount and date is not
    // refused as a duplicate.
    auto buchen = [&](const QString& text) {
        return kivoCli(QStringList{QStringLiteral("buchen"), QStringLiteral("--erfassungsbereich"), QStringLiteral("1"), QStringLiteral("--datum"),
                                   QStringLiteral("10.03.2026"), QStringLiteral("--gkonto"), QStringLiteral("4400"), QStringLiteral("--steuer"),
                                   QStringLiteral("3"), QStringLiteral("--betrag"), QStringLiteral("10,00"), QStringLiteral("--seite"),
                                   QStringLiteral("E"), QStringLiteral("--text"), text, QStringLiteral("--fragen"), QStringLiteral("ja")} + anmeldung,
                       "geheim\n");
    };
    ASSERT_EQ(buchen(QStringLiteral("vorher")).rc, 0);
    const QString datei = pfad(QStringLiteral("s.dasi"));
    Lauf l = kivoCli(QStringList{QStringLiteral("sicherung"), QStringLiteral("--datei"), datei} + anmeldung, "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    ASSERT_EQ(buchen(QStringLiteral("nachher")).rc, 0);
    // `--umfang betrieb` restores the company of the sign-in from the backup file.
    const QStringList zurueck{QStringLiteral("ruecksicherung"), QStringLiteral("--datei"), datei, QStringLiteral("--umfang"), QStringLiteral("betrieb")};
    l = kivoCli(zurueck + anmeldung, "geheim\n");
    EXPECT_EQ(l.rc, 1);   // the question is answered No without --fragen ja
    auto liste = [&] {
        return kivoCli(QStringList{QStringLiteral("erfassungen"), QStringLiteral("--erfassungsbereich"), QStringLiteral("1"), QStringLiteral("--monat"),
                                   QStringLiteral("03.2026")} + anmeldung,
                       "geheim\n").aus;
    };
    // Nothing was restored, so the later booking is still listed.
    EXPECT_TRUE(liste().contains(QStringLiteral("nachher")));
    l = kivoCli(zurueck + anmeldung + QStringList{QStringLiteral("--fragen"), QStringLiteral("ja")}, "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // After the confirmed restore only the booking made before the backup is listed.
    const QString danach = liste();
    EXPECT_TRUE(danach.contains(QStringLiteral("vorher")));
    EXPECT_FALSE(danach.contains(QStringLiteral("nachher")));
}

// An MT940 statement with the IBAN of the bank area in field 25 goes into
// the area's import pool for the month: analysis per bank connection, the
// month's rows written with text, side and details, the file recorded; the
// same file again asks first.
TEST_F(CliTest, Mt940InDenImportPool)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    // Three `:61:` lines. Two in March (a credit of 100,00 and a debit of 19,99) and one on
    // 01.04.2026. Names and purposes are written as Latin-1 bytes.
    const QString datei = schreiben(QStringLiteral("auszug.sta"),
                                    QByteArray(":20:STARTUMS\r\n:25:DE17370501980012071953\r\n:28C:00003/001\r\n:60F:C260228EUR4830,55\r\n"
                                               ":61:2603020302CR100,00NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20Rechnung 12 M\xFCller?32M\xDCLLER GMBH\r\n"
                                               ":61:2603050305D19,99NDDTNONREF\r\n:86:105?00LASTSCHRIFT?20Telefon M\xE4rz?32TELEKOM\r\n"
                                               ":61:2604010401D5,00NMSCNONREF\r\n:86:105?00LASTSCHRIFT\r\n:62F:C260401EUR4905,56\r\n-\r\n"));
    const QStringList import{QStringLiteral("import"), QStringLiteral("--erfassungsbereich"), QStringLiteral("2"), QStringLiteral("--monat"),
                             QStringLiteral("03.2026"), QStringLiteral("--datei"), datei};
    // `--nur-analyse ja` reports the bank connection without writing to the pool.
    Lauf l = kivoCli(import + anmeldung + QStringList{QStringLiteral("--nur-analyse"), QStringLiteral("ja")}, "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // Bank code 37050198 and account 12071953 come from the IBAN in field 25, and all three lines
    // are counted.
    EXPECT_TRUE(l.aus.contains(QStringLiteral("37050198 / 12071953 - Sparkasse KölnBonn: Sätze 3"))) << l.aus.toStdString();
    // Only the two March lines fit month 03.2026; the April line is not importable.
    EXPECT_TRUE(l.aus.contains(QStringLiteral("importierbar 2 (02.03.2026-05.03.2026)")));
    l = kivoCli(import + anmeldung, "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("2 Sätze in den Import-Pool übernommen.")));
    {
        auto db = storage::Datenbank::oeffnen(storage::DatenDateiName(root + QLatin1Char('/'), QStringLiteral("b1"), QStringLiteral("50240")),
                                              test::kPasswort);
        // The last column compares BuchungsID with ID and is 1 where they are equal.
        storage::Abfrage a(*db, QStringLiteral("SELECT Buchungstext, Buchungsseite, Betrag, Konto, mt940_Verwendung, BuchungsID = ID "
                                               "FROM Erfassungen_Import WHERE BuchungsBereich = 2 ORDER BY Belegdatum"));
        ASSERT_TRUE(a.naechste());
        // The booking text comes from subfield ?32 and the purpose from ?20. The Latin-1 Ü and ü
        // come out as proper umlauts.
        EXPECT_EQ(a.text(0), QStringLiteral("MÜLLER GMBH"));
        EXPECT_EQ(a.text(1), QStringLiteral("E"));
        EXPECT_EQ(a.betrag(2), Cent(10000));
        // Account 1800 is the bank account of area 2.
        EXPECT_EQ(a.ganzzahl(3), 1800);
        EXPECT_EQ(a.text(4), QStringLiteral("Rechnung 12 Müller"));
        EXPECT_EQ(a.ganzzahl(5), 1);
        ASSERT_TRUE(a.naechste());
        EXPECT_EQ(a.text(1), QStringLiteral("A"));
        EXPECT_FALSE(a.naechste());
    }
    // The same file a second time: code 1, and stdout shows it as already imported.
    l = kivoCli(import + anmeldung, "geheim\n");
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.aus.contains(QStringLiteral("bereits importiert ja")));
}

// "Kontosuche anhand der Bankverbindung": statement lines whose other side
// is the bank connection of a customer or supplier get that account, with
// its name as booking text when asked; a line of an unknown account stays open.
TEST_F(CliTest, KontosucheAnhandDerBankverbindung)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    QList<int> konten;
    // A customer and a supplier, each with its own IBAN; the text key names X0 and X1 only keep
    // them distinct.
    for (const auto& [art, name, iban] : {std::tuple{"kunde", "Müller GmbH", "DE89370400440532013000"},
                                          std::tuple{"lieferant", "Telekom Deutschland", "DE02120300000000202051"}}) {
        const Lauf l = kivoCli(QStringList{QStringLiteral("konto-anlegen"), QStringLiteral("--art"), QString::fromLatin1(art), QStringLiteral("--name"),
                                           QString::fromUtf8(name), QStringLiteral("--tsname"), QStringLiteral("X%1").arg(konten.size()),
                                           QStringLiteral("--iban"), QString::fromLatin1(iban), QStringLiteral("--fragen"), QStringLiteral("ja")}
                                   + anmeldung,
                               "geheim\n");
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
        // The new account number is the second word of the "Konto N ..." message.
        konten << l.aus.section(QLatin1Char(' '), 1, 1).toInt();
    }
    // The first line names the customer's IBAN in ?31 (with a BIC in ?30). The second names the
    // supplier's bank code in ?30 and account number in ?31, both taken from its IBAN. The third
    // names an IBAN no account has.
    const QString datei = schreiben(QStringLiteral("auszug.sta"),
                                    QByteArray(":20:STARTUMS\r\n:25:DE17370501980012071953\r\n:28C:00004/001\r\n:60F:C260228EUR100,00\r\n"
                                               ":61:2603020302CR100,00NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20RE 12?30COBADEFFXXX?31DE89370400440532013000?32MUELLER\r\n"
                                               ":61:2603050305D19,99NDDTNONREF\r\n:86:105?00LASTSCHRIFT?20Telefon?3012030000?31202051?32TELEKOM\r\n"
                                               ":61:2603060306D5,00NMSCNONREF\r\n:86:105?00LASTSCHRIFT?31DE75512108001245126199?32UNBEKANNT\r\n"
                                               ":62F:C260306EUR175,01\r\n-\r\n"));
    const Lauf l = kivoCli(QStringList{QStringLiteral("import"), QStringLiteral("--erfassungsbereich"), QStringLiteral("2"), QStringLiteral("--monat"),
                                       QStringLiteral("03.2026"), QStringLiteral("--datei"), datei, QStringLiteral("--kontosuche"), QStringLiteral("ja"),
                                       QStringLiteral("--kontoname"), QStringLiteral("ja")} + anmeldung, "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString() << l.aus.toStdString();
    auto db = storage::Datenbank::oeffnen(storage::DatenDateiName(root + QLatin1Char('/'), QStringLiteral("b1"), QStringLiteral("50240")),
                                          test::kPasswort);
    storage::Abfrage a(*db, QStringLiteral("SELECT GKonto, LernID, Buchungstext FROM Erfassungen_Import WHERE BuchungsBereich = 2 ORDER BY Belegdatum"));
    // The two known lines get their account as counter account, LernID -2 and, because of
    // `--kontoname ja`, the account name as text. The unknown line keeps 0, 0 and its statement
    // name.
    const struct {
        int gkonto, lernID;
        QString text;
    } erwartet[] = {{konten[0], -2, QStringLiteral("Müller GmbH")}, {konten[1], -2, QStringLiteral("Telekom Deutschland")}, {0, 0, QStringLiteral("UNBEKANNT")}};
    for (const auto& e : erwartet) {
        ASSERT_TRUE(a.naechste());
        EXPECT_EQ(a.ganzzahl(0), e.gkonto);
        EXPECT_EQ(a.ganzzahl(1), e.lernID);
        EXPECT_EQ(a.text(2), e.text);
    }
    EXPECT_FALSE(a.naechste());
}

// The other interfaces through the same command: a camt.053.001.08 statement
// of the bank area (its balance checked), the bank's turnover CSV, and a
// DATEV booking batch whose lines go to the areas their accounts name.
TEST_F(CliTest, CamtCsvUndDatevInDenImportPool)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    auto import = [&](const char* bereich, const char* schnittstelle, const QString& datei, const QStringList& mehr = {}) {
        return kivoCli(QStringList{QStringLiteral("import"), QStringLiteral("--erfassungsbereich"), QString::fromLatin1(bereich),
                                   QStringLiteral("--monat"), QStringLiteral("03.2026"), QStringLiteral("--schnittstelle"),
                                   QString::fromLatin1(schnittstelle), QStringLiteral("--datei"), datei}
                           + anmeldung + mehr,
                       "geheim\n");
    };
    // Every pool row in ID order as area|account|counter account|amount|side|text, read with a new
    // database handle on each call.
    auto pool = [&]() {
        auto db = storage::Datenbank::oeffnen(storage::DatenDateiName(root + QLatin1Char('/'), QStringLiteral("b1"), QStringLiteral("50240")),
                                              test::kPasswort);
        storage::Abfrage a(*db, QStringLiteral("SELECT BuchungsBereich, Konto, GKonto, Betrag, Buchungsseite, Buchungstext FROM Erfassungen_Import "
                                               "ORDER BY ID"));
        QStringList zeilen;
        while (a.naechste())
            zeilen << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(a.ganzzahl(0)).arg(a.ganzzahl(1)).arg(a.ganzzahl(2)).arg(a.betrag(3).text(),
                                                                                                                 a.text(4), a.text(5));
        return zeilen;
    };

    const QByteArray camt = R"(<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.08"><BkToCstmrStmt><GrpHdr><MsgId>1</MsgId><CreDtTm>2026-03-31T20:00:00</CreDtTm></GrpHdr>
<Stmt><Id>S1</Id><ElctrncSeqNb>3</ElctrncSeqNb><Acct><Id><IBAN>DE17370501980012071953</IBAN></Id></Acct>
<Bal><Tp><CdOrPrtry><Cd>PRCD</Cd></CdOrPrtry></Tp><Amt Ccy="EUR">4830.55</Amt><CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2026-03-01</Dt></Dt></Bal>
<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy="EUR">4900.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2026-03-31</Dt></Dt></Bal>
<Ntry><Amt Ccy="EUR">100.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts><BookgDt><Dt>2026-03-02</Dt></BookgDt>
 <NtryDtls><TxDtls><RltdPties><Dbtr><Pty><Nm>Müller GmbH</Nm></Pty></Dbtr></RltdPties><RmtInf><Ustrd>Rechnung 12</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>
<Ntry><Amt Ccy="EUR">19.99</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts><BookgDt><Dt>2026-03-05</Dt></BookgDt>
 <NtryDtls><TxDtls><RltdPties><Cdtr><Pty><Nm>Telekom</Nm></Pty></Cdtr></RltdPties></TxDtls></NtryDtls></Ntry>
</Stmt></BkToCstmrStmt></Document>)";
    Lauf l = import("2", "5", schreiben(QStringLiteral("auszug.xml"), camt));
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // The opening 4.830,55 + 100,00 − 19,99 = 4.910,56 against the stated closing balance
    // 4.900,00. This gives only a note; the run still ends with 0.
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Hinweis: Saldo der Datei stimmt nicht: Auszug 3 nennt als Endsaldo 4.900,00, die Umsätze ergeben 4.910,56")))
        << l.aus.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("2 Sätze in den Import-Pool übernommen.")));
    // Both entries go to area 2 on bank account 1800 with no counter account, sides E and A, and
    // the party names as text.
    EXPECT_EQ(pool(), (QStringList{QStringLiteral("2|1800|0|100,00|E|Müller GmbH"), QStringLiteral("2|1800|0|19,99|A|Telekom")}));

    // Latin-1 CSV with one March line and one April line; only the March line lands, so the pool
    // grows from 2 to 3.
    const QByteArray bank = "Buchungstag;Valutadatum;Auftraggeber/Empf\xE4nger;Verwendungszweck;Betrag\r\n"
                            "10.03.2026;10.03.2026;Sch\xE4" "fer KG;Rechnung 13;1.190,00\r\n"
                            "01.04.2026;01.04.2026;Telekom;April;-19,99\r\n";
    l = import("2", "6", schreiben(QStringLiteral("umsaetze.csv"), bank));
    ASSERT_EQ(l.rc, 0) << l.err.toStdString() << l.aus.toStdString();
    // The reported date range is accepted in either order.
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Importdaten: Sätze 2, gesamter Bereich 01.04.2026-10.03.2026")) ||
                l.aus.contains(QStringLiteral("Importdaten: Sätze 2, gesamter Bereich 10.03.2026-01.04.2026"))) << l.aus.toStdString();
    EXPECT_EQ(pool().size(), 3);
    EXPECT_EQ(pool().last(), QStringLiteral("2|1800|0|1.190,00|E|Schäfer KG"));

    // A DATEV header line for company 50240 and booking period 01.03.2026–31.03.2026.
    QByteArray datev = "\"EXTF\";700;21;\"Buchungsstapel\";9;20260306102500000;;\"XY\";\"\";\"\";1001;50240;20260101;4;20260301;20260331;"
                       "\"Beispiel\";\"\";1;;0;\"EUR\"\r\n";
    {
        QFile muster(QStringLiteral(KIVO_TESTDATEN "/datev/EXTF_Buchungsstapel.csv"));
        ASSERT_TRUE(muster.open(QIODevice::ReadOnly));
        // Skips the sample file's own header and takes its second line, the column headings.
        muster.readLine();
        datev += muster.readLine();
    }
    // A cash sale (1600 against 4400, date 0503) and a fee (10000 against 4400, date 0603), each
    // in a different area.
    datev += "119,00;\"S\";\"\";;;\"\";1600;4400;\"\";0503;\"B-1\";\"\";;\"Barverkauf\"\r\n"
             "5950,00;\"S\";\"\";;;\"\";10000;4400;\"\";0603;\"RE-7\";\"\";;\"Honorar M\xE4rz\"\r\n";
    const QString datevDatei = schreiben(QStringLiteral("EXTF_Buchungsstapel.csv"), datev);
    l = import("1", "2", datevDatei, {QStringLiteral("--nur-analyse"), QStringLiteral("ja")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // The analysis assigns the first line to area 1 (Kasse) and the second to area 4
    // (Rechnungsausgang), one line each.
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Bereich 1: Kasse  03/2026  05.03. - 05.03.  1"))) << l.aus.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Bereich 4: Rechnungsausgang  03/2026  06.03. - 06.03.  1"))) << l.aus.toStdString();
    l = import("1", "2", datevDatei, {QStringLiteral("--bereiche"), QStringLiteral("alle")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    const QStringList alle = pool();
    ASSERT_EQ(alle.size(), 5);
    // With `--bereiche alle` both lines land. The cash sale gets side A; the fee is stored with
    // account 4400, counter account 10000 and side E.
    EXPECT_EQ(alle[3], QStringLiteral("1|1600|4400|119,00|A|Barverkauf"));
    EXPECT_EQ(alle[4], QStringLiteral("4|4400|10000|5.950,00|E|Honorar März"));

    // The same batch again asks first; a header spanning two years is refused.
    l = import("1", "2", datevDatei);
    EXPECT_EQ(l.rc, 1);
    // Pushes the period's end into 2027, so the booking year of the file is ambiguous.
    datev.replace("20260301;20260331", "20260301;20270331");
    l = import("1", "2", schreiben(QStringLiteral("zwei_jahre.csv"), datev));
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Buchungsjahr in der Datei nicht eindeutig"))) << l.err.toStdString();
    // Neither refused run adds a row; the pool stays at 5.
    EXPECT_EQ(pool().size(), 5);
}

// Learning entries assign the statement's lines in the pool; automatic
// posting books them through the checks, stops at a line without counter
// account and at a stop mark, and leaves every later line in the pool.
TEST_F(CliTest, LerneintraegeUndVerbuchung)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    // Four March lines: Müller (credit), Telekom, rent and a bank fee.
    const QString datei = schreiben(QStringLiteral("auszug.sta"),
                                    QByteArray(":20:STARTUMS\r\n:25:DE17370501980012071953\r\n:28C:00003/001\r\n:60F:C260228EUR4830,55\r\n"
                                               ":61:2603020302CR100,00NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20Rechnung 12?32M\xDC" "LLER GMBH\r\n"
                                               ":61:2603050305D19,99NDDTNONREF\r\n:86:105?00LASTSCHRIFT?20Telefon?32TELEKOM\r\n"
                                               ":61:2603060306D50,00NDDTNONREF\r\n:86:105?00LASTSCHRIFT?20Miete?32Hausverwaltung\r\n"
                                               ":61:2603070307D5,00NMSCNONREF\r\n:86:105?00ENTGELT\r\n-\r\n"));
    ASSERT_EQ(kivoCli(QStringList{QStringLiteral("import"), QStringLiteral("--erfassungsbereich"), QStringLiteral("2"), QStringLiteral("--monat"),
                                  QStringLiteral("03.2026"), QStringLiteral("--datei"), datei} + anmeldung, "geheim\n").rc, 0);
    auto regel = [&](const QStringList& optionen) {
        return kivoCli(QStringList{QStringLiteral("lernregeln"), QStringLiteral("--neu"), QStringLiteral("ja")} + optionen + anmeldung, "geheim\n");
    };
    // `*gmbh` on the recipient field, "Telekom" on the recipient field, and "entgelt" on the
    // booking text.
    ASSERT_EQ(regel({QStringLiteral("--suchfeld"), QStringLiteral("empfaenger"), QStringLiteral("--suchtext"), QStringLiteral("*gmbh"),
                     QStringLiteral("--konto"), QStringLiteral("4400"), QStringLiteral("--steuer"), QStringLiteral("3")}).rc, 0);
    ASSERT_EQ(regel({QStringLiteral("--suchfeld"), QStringLiteral("empfaenger"), QStringLiteral("--suchtext"), QStringLiteral("Telekom"),
                     QStringLiteral("--konto"), QStringLiteral("6805"), QStringLiteral("--steuer"), QStringLiteral("9")}).rc, 0);
    ASSERT_EQ(regel({QStringLiteral("--suchfeld"), QStringLiteral("buchungstext"), QStringLiteral("--suchtext"), QStringLiteral("entgelt"),
                     QStringLiteral("--konto"), QStringLiteral("6855")}).rc, 0);
    // A second rule for the search text Telekom is refused, even with a different account.
    Lauf l = regel({QStringLiteral("--suchfeld"), QStringLiteral("empfaenger"), QStringLiteral("--suchtext"), QStringLiteral("Telekom"),
                    QStringLiteral("--konto"), QStringLiteral("6800")});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Ein Lerneintrag für den Suchtext ist bereits vorhanden!"))) << l.err.toStdString();
    // A double quote in the search text is refused.
    l = regel({QStringLiteral("--suchtext"), QStringLiteral("x\"y"), QStringLiteral("--konto"), QStringLiteral("6800")});
    EXPECT_TRUE(l.err.contains(QStringLiteral("ist im Suchtext nicht erlaubt"))) << l.err.toStdString();

    const QStringList pool{QStringLiteral("importpool"), QStringLiteral("--erfassungsbereich"), QStringLiteral("2"), QStringLiteral("--monat"),
                           QStringLiteral("03.2026")};
    l = kivoCli(pool + anmeldung, "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // The pool lists the Müller line with counter account 4400, tax key 3 and one matching rule.
    // The rent line has counter account 0 and no rule.
    EXPECT_TRUE(l.aus.contains(QStringLiteral("1|100,00|4400||MÜLLER GMBH|3|Regeln 1"))) << l.aus.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("3|50,00|0||Hausverwaltung|0|Regeln 0"))) << l.aus.toStdString();

    // The rent line has no rule: posting books the first two and stops there.
    l = kivoCli(pool + QStringList{QStringLiteral("--verbuchen"), QStringLiteral("automatisch")} + anmeldung, "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("2 Erfassungen verbucht, 2 im Import-Pool."))) << l.aus.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Angehalten bei Erfassung 3: Ungültiges Gegenkonto!"))) << l.aus.toStdString();

    // With a rule for it and a stop mark on the fee line, the rent is booked and the fee waits.
    ASSERT_EQ(regel({QStringLiteral("--suchtext"), QStringLiteral("Miete"), QStringLiteral("--konto"), QStringLiteral("6310")}).rc, 0);
    l = kivoCli(pool + QStringList{QStringLiteral("--halte-markierung"), QStringLiteral("4"), QStringLiteral("--verbuchen"), QStringLiteral("automatisch")}
                    + anmeldung,
                "geheim\n");
    EXPECT_TRUE(l.aus.contains(QStringLiteral("1 Erfassungen verbucht, 1 im Import-Pool."))) << l.aus.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Angehalten bei Erfassung 4: Halte-Markierung"))) << l.aus.toStdString();
    l = kivoCli(QStringList{QStringLiteral("erfassungen"), QStringLiteral("--erfassungsbereich"), QStringLiteral("2"), QStringLiteral("--monat"),
                            QStringLiteral("03.2026")} + anmeldung,
                "geheim\n");
    // The posted lines continue the receipt numbers 26_03_1 to 26_03_3 and keep the tax key of
    // their rule: 3, 9 and 0.
    EXPECT_TRUE(l.aus.contains(QStringLiteral("1800;4400;100,00;E;3;26_03_1;MÜLLER GMBH"))) << l.aus.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("1800;6805;19,99;A;9;26_03_2;TELEKOM"))) << l.aus.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("1800;6310;50,00;A;0;26_03_3;Hausverwaltung"))) << l.aus.toStdString();
}

// The month's closing end to end: close January (the question confirmed),
// the month file built, uploaded over FTPS to the firm's server and the
// clerk notified by mail through the relay (hosted installation); the
// settings of the firm come from the start file beside the program.
TEST_F(CliTest, MonatsabschlussUndUebertragung)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    ASSERT_EQ(kivoCli(QStringList{QStringLiteral("buchen"), QStringLiteral("--erfassungsbereich"), QStringLiteral("1"), QStringLiteral("--datum"),
                                  QStringLiteral("10.01.2026"), QStringLiteral("--gkonto"), QStringLiteral("4400"), QStringLiteral("--steuer"),
                                  QStringLiteral("3"), QStringLiteral("--betrag"), QStringLiteral("10,00"), QStringLiteral("--seite"),
                                  QStringLiteral("E"), QStringLiteral("--text"), QStringLiteral("Januar")} + anmeldung,
                      "geheim\n").rc, 0);
    {
        auto db = storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/50240/daten.mdb"), test::kPasswort);
        // The clerk address that the notification is sent to.
        db->ausfuehren(QStringLiteral("UPDATE Firmendaten SET FDSachbearbeiterEMail='sb@kanzlei.de'"));
    }
    QString zertifikat, schluessel;
    // A certificate and key in the temp folder for the FTPS test server.
    ASSERT_TRUE(test::ZertifikatErzeugen(tmp.path(), zertifikat, schluessel));
    const QString ftp = pfad(QStringLiteral("ftp")), post = pfad(QStringLiteral("post"));
    QDir().mkpath(ftp);
    QDir().mkpath(post);
    test::Testserver ftpServer, smtpServer;
    // The Python test servers report their ports, and a value of 0 or below means a server did not
    // start.
    const int ftpPort = ftpServer.starten(QStringLiteral("ftp_server.py"),
                                          {ftp, QStringLiteral("kanzlei"), QStringLiteral("s3cret"), QStringLiteral("--tls"), zertifikat, schluessel});
    const int smtpPort = smtpServer.starten(QStringLiteral("smtp_server.py"), {post});
    ASSERT_TRUE(ftpPort > 0 && smtpPort > 0);
    // The program with its own start file.
    const QString programm = pfad(QStringLiteral("bin/kivo-cli"));
    QDir().mkpath(pfad(QStringLiteral("bin")));
    // A copy of kivo-cli in its own bin folder, so the start file written next to it is the one
    // read.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_CLI), programm));
    // Host and port, user, password and certificate of the FTP server, plus the mail relay and
    // sender.
    schreiben(QStringLiteral("bin/zhk.KIVO_Online.ini"),
              QStringLiteral("[Kanzlei]\nFirmenFtpHost=127.0.0.1:%1\nFirmenFtpBenutzer=kanzlei\nFirmenFtpPasswort=s3cret\nFirmenFtpZertifikat=%2\n"
                             "MailRelayHost=127.0.0.1:%3\nMailAbsender=kivo@kanzlei.de\n")
                  .arg(ftpPort).arg(zertifikat).arg(smtpPort).toUtf8());
    QFile optionen(root + QStringLiteral("/optionen.ini"));
    ASSERT_TRUE(optionen.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Replaces the options file with `Online=1`.
    optionen.write("[System]\nOnline=1\n");
    optionen.close();

    const QStringList abschluss{QStringLiteral("abschluss"), QStringLiteral("--monat"), QStringLiteral("01.2026")};
    Lauf l = kivoCliVon(programm, abschluss + anmeldung, "geheim\n");
    EXPECT_EQ(l.rc, 1);   // the question is answered No without --fragen ja
    // Confirms the closing, asks for the upload and gives a contact address.
    l = kivoCliVon(programm, abschluss + anmeldung + QStringList{QStringLiteral("--fragen"), QStringLiteral("ja"), QStringLiteral("--uebertragen"),
                                                               QStringLiteral("ja"), QStringLiteral("--email"), QStringLiteral("info@korn.de")},
                   "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString() << l.aus.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Monat 1/2026 abgeschlossen.")));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/Sicherungen/b1/AutoSicherung_Abschluss_b1.dasi")));   // the backup before it
    // The month file lands on the FTP server under ftp/50240, named after company and year.
    EXPECT_TRUE(QFile::exists(ftp + QStringLiteral("/ftp/50240/50240_2026.mdaten")));
    // The first mail the SMTP test server stored.
    QFile mail(post + QStringLiteral("/1.eml"));
    ASSERT_TRUE(mail.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(mail.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Subject: Betreff: Monatsdaten 1/2026 50240"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("online bereitgestellt.")));

    // The log shows the upload and the notification; January is closed, February next.
    {
        auto log = storage::Datenbank::oeffnen(root + QStringLiteral("/zhk_log.mdb"), test::kPasswort);
        // Log rows in ID order: first the upload, then the notification, both OK.
        EXPECT_EQ(log->einzelwert(QStringLiteral("SELECT group_concat(Versandart || ':' || Status, ',') FROM (SELECT * FROM OnlineVersandInfo ORDER BY ID)"))
                      .toString(),
                  QStringLiteral("Monatsdatei (Online-Übertragung):OK,Monatsdatei (Benachrichtigung):OK"));
    }
    // Closing January again is refused, and the message names 2/2026 as the next month.
    l = kivoCliVon(programm, abschluss + anmeldung + QStringList{QStringLiteral("--fragen"), QStringLiteral("ja")}, "geheim\n");
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Als nächster Monat ist 2/2026 abzuschließen."))) << l.err.toStdString();
    const QString kopie = pfad(QStringLiteral("kopie.mdaten"));
    // `monatsdatei` writes the January file again to a path of the caller's choice.
    l = kivoCliVon(programm, QStringList{QStringLiteral("monatsdatei"), QStringLiteral("--monat"), QStringLiteral("01.2026"), QStringLiteral("--datei"), kopie}
                                 + anmeldung,
                   "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(QFile::exists(kopie));
    // `uebertragen` for March, which is not closed, is refused with 1.
    l = kivoCliVon(programm, QStringList{QStringLiteral("uebertragen"), QStringLiteral("--monat"), QStringLiteral("03.2026")} + anmeldung, "geheim\n");
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Der Monat 3/2026 ist nicht abgeschlossen.")));
}
