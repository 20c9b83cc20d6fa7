/*
 * Tests the storage layer's path rules, its start settings and the data module that connects the
 * area, archive and company files. The free tests check how file names are built under a data root
 * and how the start ini file sets the root and the password. The fixture tests first build a root
 * with DatenwurzelEinrichten. They then connect files through TDataModule1 and inspect tables
 * through Bereich(), Archiv() and Daten(). Order matters throughout: the status fields a call
 * reads, such as Kontenplan, MNr and BenutzerID, are set before that call, and a file is connected
 * before it is queried.
 */
#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "storage/Importlaeufe.h"
#include "storage/Datenbank.h"
#include "storage/DbFehler.h"
#include "storage/Datenwurzel.h"
#include "storage/Pfade.h"
#include "storage/Sichtbarkeit.h"
#include "storage/StartEinstellungen.h"
#include "storage/UpdateTransaktionen.h"
#include "storage/Verzeichnisse.h"
#include "common/ProgrammStatus.h"
#include "common/SkriptDialoge.h"
#include "TestHilfen.h"

#include <QDir>
#include <QFile>

using namespace kivo;
using namespace kivo::storage;

TEST(Pfade, Datenwurzel)
{
    // The root is given here with a trailing slash and to LogDateiName without one. Both produce a
    // single slash, so the builders accept either form.
    const QString r = QStringLiteral("/kivo/");
    EXPECT_EQ(StammDateiName(r), QStringLiteral("/kivo/zhk_stamm.mdb"));
    EXPECT_EQ(LogDateiName(QStringLiteral("/kivo")), QStringLiteral("/kivo/zhk_log.mdb"));
    EXPECT_EQ(BereichVerzeichnis(r, QStringLiteral("b50240")), QStringLiteral("/kivo/daten/b50240"));
    EXPECT_EQ(BereichDateiName(r, QStringLiteral("b1")), QStringLiteral("/kivo/daten/b1/bereich.mdb"));
    EXPECT_EQ(ArchivDateiName(r, QStringLiteral("b1"), 77), QStringLiteral("/kivo/daten/b1/archiv_77.mdb"));
    EXPECT_EQ(DatenDateiName(r, QStringLiteral("b1"), QStringLiteral("50240")), QStringLiteral("/kivo/daten/b1/50240/daten.mdb"));
    EXPECT_EQ(ImportVerzeichnis(r, QStringLiteral("b1"), QStringLiteral("50240")), QStringLiteral("/kivo/daten/b1/50240/import"));
    EXPECT_EQ(TempVerzeichnis(r, QStringLiteral("x")), QStringLiteral("/kivo/TEMP/x"));
    EXPECT_EQ(SicherungsVerzeichnis(r, QStringLiteral("y")), QStringLiteral("/kivo/Sicherungen/y"));
    // A plan of 0 becomes 77 while any other plan, such as 5, passes unchanged. The archive tests
    // below rely on this.
    EXPECT_EQ(KontenplanNormalisieren(0), 77);
    EXPECT_EQ(KontenplanNormalisieren(5), 5);
}

class StartEinstellungenTest : public test::TempVerzeichnisTest {};

TEST_F(StartEinstellungenTest, DatenwurzelUndKennwort)
{
    const QString prog = tmp.path();
    // no file: program directory, default password
    auto e = StartEinstellungenLesen(prog);
    EXPECT_EQ(e.kivoVerzeichnis, prog + QLatin1Char('/'));
    EXPECT_EQ(e.datenbankPasswort, QStringLiteral("velktor2861"));

    // An empty KIVO-Verzeichnis entry counts as if the file had none.
    schreiben(QStringLiteral("zhk.KIVO_Online.ini"), "[System]\r\nKIVO-Verzeichnis=\r\n");
    EXPECT_EQ(StartEinstellungenLesen(prog).kivoVerzeichnis, prog + QLatin1Char('/'));

    // A relative entry is resolved against the program directory, and its backslashes become
    // slashes: daten\kivo gives <prog>/daten/kivo/.
    schreiben(QStringLiteral("zhk.KIVO_Online.ini"), "[System]\r\nKIVO-Verzeichnis=daten\\kivo\r\nDatenbankkennwort=anders\r\n");
    e = StartEinstellungenLesen(prog);
    EXPECT_EQ(e.kivoVerzeichnis, prog + QStringLiteral("/daten/kivo/"));
    EXPECT_EQ(e.datenbankPasswort, QStringLiteral("anders"));

    // An absolute entry is taken as it stands and gets a trailing slash. KivoVerzeichnisErmitteln
    // reads the same ini file.
    schreiben(QStringLiteral("zhk.KIVO_Online.ini"), "[System]\r\nKIVO-Verzeichnis=/srv/kivo\r\n");
    EXPECT_EQ(KivoVerzeichnisErmitteln(prog), QStringLiteral("/srv/kivo/"));
}

// Setting up again under another key must not rebuild the shared reference
// file (every workstation would be locked out): nothing is written.
TEST_F(StartEinstellungenTest, FalscherSchluesselSchreibtNichts)
{
    const QString root = tmp.path() + QStringLiteral("/kivo/");
    // The root is set up under the test key, and a company file in area b1 is then created under
    // the same key. A second set-up therefore finds files it cannot open with another key.
    DatenwurzelEinrichten(root, test::kPasswort);
    QDir().mkpath(root + QStringLiteral("daten/b1/50240"));
    Datenbank::oeffnen(root + QStringLiteral("daten/b1/50240/daten.mdb"), test::kPasswort, Datenbank::Modus::OeffnenOderAnlegen)
        ->ausfuehren(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    QFile stamm(StammDateiName(root));
    ASSERT_TRUE(stamm.open(QIODevice::ReadOnly));
    // The reference file's bytes before the failing call are compared byte for byte afterwards.
    const QByteArray vorher = stamm.readAll();
    stamm.close();
    try {
        DatenwurzelEinrichten(root, QStringLiteral("falsch"));
        // This line is reached only if the set-up under the wrong key does not throw.
        ADD_FAILURE() << "kein Fehler";
    } catch (const DbFehler& f) {
        EXPECT_TRUE(f.meldung().contains(QStringLiteral("Es wurde nichts geändert"))) << f.meldung().toStdString();
    }
    ASSERT_TRUE(stamm.open(QIODevice::ReadOnly));
    EXPECT_EQ(stamm.readAll(), vorher);
    // The reference file still opens with the first key.
    EXPECT_NO_THROW(Datenbank::oeffnen(StammDateiName(root), test::kPasswort));
    // A company file alone under another key stops it as well.
    QFile::remove(StammDateiName(root));
    QFile::remove(LogDateiName(root));
    EXPECT_THROW(DatenwurzelEinrichten(root, QStringLiteral("falsch")), DbFehler);
    EXPECT_FALSE(QFile::exists(StammDateiName(root)));
}

TEST_F(StartEinstellungenTest, TempUndPunktVerzeichnisseSindKeineBereiche)
{
    // Directory names ending in _TEMP in any letter case, and names starting with a dot, are
    // skipped at both the area level and the company level. A plain file under daten is not an
    // area either.
    for (const char* name : {"daten/b1", "daten/b2_TEMP", "daten/b3_temp", "daten/.versteckt", "daten/b1/50240",
                             "daten/b1/50241_Temp", "daten/b1/.git"})
        QDir().mkpath(pfad(QString::fromLatin1(name)));
    schreiben(QStringLiteral("daten/datei.txt"), "x");
    EXPECT_EQ(BereicheAuflisten(tmp.path()), QStringList{QStringLiteral("b1")});
    EXPECT_EQ(BetriebeAuflisten(tmp.path(), QStringLiteral("b1")), QStringList{QStringLiteral("50240")});
}

// Fixture with a root set up under the test key and a module for area b1 and company 50240. Each
// test connects only the files it needs.
class DataModuleTest : public test::TempVerzeichnisTest {
protected:
    ProgrammStatus status;
    SkriptDialoge dialoge;
    std::unique_ptr<TDataModule1> dm;

    void SetUp() override
    {
        status.KivoVerzeichnis = tmp.path() + QLatin1Char('/');
        status.DatenbankPasswort = test::kPasswort;
        status.Bereich = QStringLiteral("b1");
        status.MNr = QStringLiteral("50240");
        // The root must exist before the module is built on the status.
        DatenwurzelEinrichten(status.KivoVerzeichnis, test::kPasswort);
        dm = std::make_unique<TDataModule1>(status, dialoge);
    }
    QString root() const { return status.KivoVerzeichnis; }

    // The older single-file form of an area, holding users and master data together.
    void altesArchivAnlegen()
    {
        // The area directory must exist before the old archive file can be created inside it.
        QDir().mkpath(BereichVerzeichnis(root(), status.Bereich));
        auto db = Datenbank::oeffnen(AltArchivDateiName(root(), status.Bereich), test::kPasswort,
                                     Datenbank::Modus::OeffnenOderAnlegen);
        db->skriptAusfuehren(QStringLiteral(
            "CREATE TABLE Benutzer (ID INTEGER, BenutzerName VARCHAR(50));"
            "INSERT INTO Benutzer VALUES (1, 'Chefin');"
            "CREATE TABLE benutzerrechte (ID INTEGER, MNr VARCHAR(10));"
            "CREATE TABLE Kunden (ID INTEGER PRIMARY KEY AUTOINCREMENT, Konto INTEGER, Bezeichnung VARCHAR(50));"
            "INSERT INTO Kunden (Konto, Bezeichnung) VALUES (20100, 'Alt GmbH');"
            "CREATE TABLE Sonstiges (A INTEGER);"));
    }
};

TEST_F(DataModuleTest, BereichAusAltemArchivBehaeltNurBenutzertabellen)
{
    altesArchivAnlegen();
    // Only the old single-file archive exists, so creating the area file builds it from that
    // archive. User tables are taken over, master tables such as Kunden are not, and the structure
    // update adds UpdateTransaktionen.
    dm->ADOConnection_BereichVerbinden(BereichDateiName(root(), status.Bereich), test::kPasswort, true);
    Datenbank& db = dm->Bereich();
    const QStringList tabellen = db.tabellen();
    EXPECT_TRUE(tabellen.contains(QStringLiteral("Benutzer")));
    EXPECT_TRUE(tabellen.contains(QStringLiteral("benutzerrechte")));
    EXPECT_TRUE(tabellen.contains(QStringLiteral("UpdateTransaktionen")));   // from the structure update
    EXPECT_FALSE(tabellen.contains(QStringLiteral("Kunden")));
    EXPECT_FALSE(tabellen.contains(QStringLiteral("Sonstiges")));
    EXPECT_EQ(db.einzelwert(QStringLiteral("SELECT BenutzerName FROM Benutzer WHERE ID=1")).toString(), QStringLiteral("Chefin"));
    EXPECT_TRUE(dialoge.meldungen().isEmpty());
}

TEST_F(DataModuleTest, ArchivKopieNurFuerPlan77)
{
    altesArchivAnlegen();
    status.Kontenplan = 77;
    // With plan 77 the new archive takes the old archive's master data but no user tables.
    dm->ADOConnection_ArchivVerbinden(ArchivDateiName(root(), status.Bereich, 77), test::kPasswort, true);
    EXPECT_EQ(dm->Archiv().einzelwert(QStringLiteral("SELECT Bezeichnung FROM Kunden WHERE Konto=20100")).toString(),
              QStringLiteral("Alt GmbH"));
    EXPECT_FALSE(dm->Archiv().tabellen().contains(QStringLiteral("Benutzer")));
    // The archive is closed before the archive of another plan is connected.
    dm->DaoArchivSchliessen();

    status.Kontenplan = 5;
    // For plan 5 nothing is copied from the old archive: Kunden exists but is empty.
    dm->ADOConnection_ArchivVerbinden(ArchivDateiName(root(), status.Bereich, 5), test::kPasswort, true);
    EXPECT_EQ(dm->Archiv().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Kunden")).toInt(), 0);
}

TEST_F(DataModuleTest, NeuesArchivErhaeltSachkontenAusKatalog)
{
    status.Kontenplan = 0;   // 0 means plan 77
    // KontenplanNormalisieren(0) gives 77, so the file is archiv_77.mdb, as the last assertion
    // checks.
    const QString datei = ArchivDateiName(root(), status.Bereich, KontenplanNormalisieren(status.Kontenplan));
    dm->ADOConnection_ArchivVerbinden(datei, test::kPasswort, true);
    // A newly created archive has Sachkonten filled from the catalogue. Account 4400 is checked
    // for its name, tax key and tax area.
    Abfrage a(dm->Archiv(), QStringLiteral("SELECT Bezeichnung, Steuer, Steuerbereich FROM Sachkonten WHERE Konto=4400"));
    ASSERT_TRUE(a.naechste());
    EXPECT_EQ(a.text(0), QStringLiteral("Erlöse 19 % USt"));
    EXPECT_EQ(a.text(1), QStringLiteral("3"));
    EXPECT_EQ(a.text(2), QStringLiteral("u"));
    EXPECT_TRUE(datei.endsWith(QStringLiteral("archiv_77.mdb")));
}

TEST_F(DataModuleTest, KontenplanNullOderNullWird77)
{
    const QString datei = DatenDateiName(root(), status.Bereich, status.MNr);
    dm->ADOConnection_DatenVerbinden(datei, test::kPasswort, true);
    // A NULL plan is stored, then the file is reconnected without create. The query afterwards
    // reads 77, so the stored NULL was rewritten during connecting.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Firmendaten (MNr, Kontenplan) VALUES (?, NULL)"), {status.MNr});
    dm->ADOConnection_DatenTrennen();
    dm->ADOConnection_DatenVerbinden(datei, test::kPasswort, false);
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT Kontenplan FROM Firmendaten")).toInt(), 77);
    // A 0 stored after connecting stays in the table, but KontenplanLesen maps it to 77 when
    // reading.
    dm->Daten().ausfuehren(QStringLiteral("UPDATE Firmendaten SET Kontenplan=0"));
    EXPECT_EQ(TDataModule1::KontenplanLesen(dm->Daten()), 77);
}

// Closing the company file removes the import runs of this process with
// their staging rows; those of another process of the same user (another
// workstation, or a second program on this one) stay.
TEST_F(DataModuleTest, SchliessenLoeschtNurArbeitsdatenDesProzesses)
{
    dm->ADOConnection_DatenVerbinden(DatenDateiName(root(), status.Bereich, status.MNr), test::kPasswort, true);
    // BenutzerID is set before the run is created. Both runs below belong to user 1.
    status.BenutzerID = 1;
    const int eigener = ImportlaufSpeicher(dm->Daten()).anlegen(1);
    // The second run has the same user and the same process id but another host name. Only the
    // host tells the two runs apart.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Importlaeufe (BenutzerID, Rechner, ProzessID) VALUES (1, 'anderer-platz', ?)"),
                           {ImportlaufSpeicher::prozess()});
    // letzteId gives the id of the row just inserted, the other run's number.
    const int fremder = int(dm->Daten().letzteId());
    // Each staging table gets one row per run, so four rows in all.
    for (const char* tabelle : {"Erfassungen_CSV", "Erfassungen_DatevSelf"})
        for (int lauf : {eigener, fremder})
            dm->Daten().ausfuehren(QStringLiteral("INSERT INTO %1 (BenutzerID, Importlauf, Betrag) VALUES (1, ?, 1.0)").arg(QLatin1String(tabelle)),
                                   {lauf});
    // Closing the company file removes this process's run and its staging rows, and leaves the
    // connection closed.
    dm->DaoDatenSchliessen();
    EXPECT_FALSE(dm->ADOConnection_Daten.offen());
    for (const char* tabelle : {"Erfassungen_CSV", "Erfassungen_DatevSelf"}) {
        const QString zaehlen = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Importlauf=?").arg(QLatin1String(tabelle));
        // In each table, 0 rows remain for the own run and 1 remains for the other.
        EXPECT_EQ(dm->Daten().einzelwert(zaehlen, {eigener}).toInt(), 0) << tabelle;
        EXPECT_EQ(dm->Daten().einzelwert(zaehlen, {fremder}).toInt(), 1) << tabelle;
    }
    // Only the other run is left in Importlaeufe.
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Importlaeufe")).toInt(), 1);
}

TEST_F(DataModuleTest, StrukturfehlerWirdGemeldet)
{
    // 4096 bytes of 'x' are not a database under the key. Connecting therefore throws DbFehler and
    // also shows exactly one message naming daten.mdb.
    const QString datei = schreiben(QStringLiteral("daten/b1/50240/daten.mdb"), QByteArray(4096, 'x'));
    EXPECT_THROW(dm->ADOConnection_DatenVerbinden(datei, test::kPasswort, true), DbFehler);
    EXPECT_EQ(dialoge.texte(), QStringList{QStringLiteral("Es ist ein Fehler bei der Aktualisierung der Datenstruktur (daten.mdb) aufgetreten!")});
}

TEST_F(DataModuleTest, KomprimierenUeberDatenmodul)
{
    const QString datei = DatenDateiName(root(), status.Bereich, status.MNr);
    dm->ADOConnection_DatenVerbinden(datei, test::kPasswort, true);
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Firmendaten (MNr, Firmenname) VALUES (?, ?)"), {status.MNr, QStringLiteral("Bäckerei Korn")});
    // After compacting through the module, the same Daten() handle still reads the row written
    // before.
    EXPECT_TRUE(dm->DatenKomprimieren());
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT Firmenname FROM Firmendaten")).toString(), QStringLiteral("Bäckerei Korn"));
}

TEST_F(DataModuleTest, SichtbarkeitGeteilterStammdaten)
{
    status.Kontenplan = 77;
    dm->ADOConnection_ArchivVerbinden(ArchivDateiName(root(), status.Bereich, 77), test::kPasswort, true);
    Datenbank& a = dm->Archiv();
    // Four customers: public from another company, private from another company, private from this
    // company, and a NULL flag from another company.
    a.skriptAusfuehren(QStringLiteral(
        "INSERT INTO Kunden (Konto, Oeffentlich, AngelegtVonMNr) VALUES (20100, -1, '11111');"
        "INSERT INTO Kunden (Konto, Oeffentlich, AngelegtVonMNr) VALUES (20101, 0, '11111');"
        "INSERT INTO Kunden (Konto, Oeffentlich, AngelegtVonMNr) VALUES (20102, 0, '50240');"
        "INSERT INTO Kunden (Konto, Oeffentlich, AngelegtVonMNr) VALUES (20103, NULL, '11111');"));
    // SichtbarkeitsBedingung takes the table alias and leaves one parameter, which is bound to the
    // current company number.
    Abfrage q(a, QStringLiteral("SELECT Konto FROM Kunden k WHERE %1 ORDER BY Konto").arg(SichtbarkeitsBedingung(QStringLiteral("k"))));
    q.binden(1, QStringLiteral("50240"));
    QList<int> konten;
    while (q.naechste())
        konten << int(q.ganzzahl(0));
    // The public row (-1) and the row created by 50240 are visible. A private row of another
    // company is not, and neither is a row whose flag is NULL.
    EXPECT_EQ(konten, (QList<int>{20100, 20102}));
}

TEST_F(DataModuleTest, KorrekturLaeuftEinmalJeBereich)
{
    status.Kontenplan = 77;
    status.BenutzerID = 3;
    dm->ADOConnection_BereichVerbinden(BereichDateiName(root(), status.Bereich), test::kPasswort, true);
    dm->ADOConnection_ArchivVerbinden(ArchivDateiName(root(), status.Bereich, 77), test::kPasswort, true);
    // Four public customers with numbers on both sides of 30000 and 69999.
    dm->Archiv().skriptAusfuehren(QStringLiteral(
        "INSERT INTO Kunden (Konto, Oeffentlich) VALUES (29999, -1);"
        "INSERT INTO Kunden (Konto, Oeffentlich) VALUES (30000, -1);"
        "INSERT INTO Kunden (Konto, Oeffentlich) VALUES (69998, -1);"
        "INSERT INTO Kunden (Konto, Oeffentlich) VALUES (69999, -1);"));
    // The first start returns true and leaves two of the four rows public.
    EXPECT_TRUE(UpdateTransaktionenArchivStarten(*dm, status, QDateTime::currentDateTime()));
    EXPECT_EQ(dm->Archiv().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Oeffentlich<>0")).toInt(), 2);
    dm->Archiv().ausfuehren(QStringLiteral("UPDATE Kunden SET Oeffentlich=-1"));
    // After all rows are made public again, a second start returns false and changes nothing. The
    // run is recorded in the area file's UpdateTransaktionen with the user id taken from status,
    // 3.
    EXPECT_FALSE(UpdateTransaktionenArchivStarten(*dm, status, QDateTime::currentDateTime()));
    EXPECT_EQ(dm->Archiv().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Oeffentlich<>0")).toInt(), 4);
    EXPECT_EQ(dm->Bereich().einzelwert(QStringLiteral("SELECT AktualisiertVon FROM UpdateTransaktionen WHERE TransaktionsID=1")).toInt(), 3);

    // A company of another account plan in the same area: its archive is corrected too, once.
    status.Kontenplan = 78;
    status.MNr = QStringLiteral("50241");
    // A company on plan 78 has its own archive file. The correction runs there once as well,
    // leaving no public row, and then returns false.
    dm->ADOConnection_ArchivVerbinden(ArchivDateiName(root(), status.Bereich, 78), test::kPasswort, true);
    dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO Kunden (Konto, Oeffentlich) VALUES (30001, -1)"));
    EXPECT_TRUE(UpdateTransaktionenArchivStarten(*dm, status, QDateTime::currentDateTime()));
    EXPECT_EQ(dm->Archiv().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Oeffentlich<>0")).toInt(), 0);
    EXPECT_FALSE(UpdateTransaktionenArchivStarten(*dm, status, QDateTime::currentDateTime()));
}
