/*
 * Builds the data root each AppFixture test runs on, plus helpers that write companies, users and
 * rights straight into its database files. SetUp points the program status at the test's temporary
 * directory and fills it, either by copying a template built once or by full setup, and only then
 * creates the data module. The helpers open their own database connection on each call. oeffnen
 * then connects the data module as a login would; the company data is loaded before the archive is
 * connected because the archive file name depends on the chart of accounts read there.
 */
#include "AppFixture.h"
#include "accounts/Firmendaten.h"
#include "app/Passwort.h"
#include "storage/Pfade.h"
#include "storage/Datenwurzel.h"
#include "storage/StrukturAnpassen.h"

#include <QDir>

namespace kivo::test {

namespace {

// Runs the whole first-time setup into root: the data root itself, then area, company and main
// user in one call, with password and repetition set to the same text.
void einrichten(const QString& root)
{
    storage::DatenwurzelEinrichten(root, kPasswort);
    ErsteinrichtungsDaten d;
    d.bereich = QStringLiteral("b1");
    d.mnr = QStringLiteral("50240");
    d.firmenname = QStringLiteral("Bäckerei Korn");
    d.inhaber = QStringLiteral("Anna Korn");
    d.erfassungsBeginn = QDate(2026, 1, 1);
    d.benutzerName = QStringLiteral("Chefin");
    d.kuerzel = QStringLiteral("AK");
    d.passwort = d.passwortWiederholung = QStringLiteral("geheim");
    ErsteinrichtungAusfuehren(root, kPasswort, d, QStringLiteral("1.0.0"));
}

// Setting up a data root (reference file, area, company, main user) is the
// slow part of every test: it is done once into a template that each test copies.
const QString& vorlage()
{
    // A function-local static, so the template is looked up or built only on the first call in a
    // process; GeteilteVorlage shares it between processes.
    static const QString pfad = GeteilteVorlage(QStringLiteral("betrieb"), einrichten);
    return pfad;
}

} // namespace

void AppFixture::SetUp()
{
    // The trailing "/" matters: VerzeichnisKopieren appends relative paths directly to this
    // directory.
    status.KivoVerzeichnis = tmp.path() + QLatin1Char('/');
    status.DatenbankPasswort = kPasswort;
    // KIVO_TESTS_OHNE_VORLAGE=1 sets every test up from scratch, to compare the times.
    if (qEnvironmentVariableIsSet("KIVO_TESTS_OHNE_VORLAGE"))
        einrichten(status.KivoVerzeichnis);
    else
        VerzeichnisKopieren(vorlage(), status.KivoVerzeichnis);
    // Created last, so the data module only ever sees a complete data root.
    dm = std::make_unique<storage::TDataModule1>(status, dialoge);
}

void AppFixture::betriebAnlegen(const QString& mnr, const QString& firmenname, const QString& inhaber)
{
    // A new company's folder may not exist yet, hence the mkpath before the file is created.
    const QString datei = storage::DatenDateiName(root(), QStringLiteral("b1"), mnr);
    QDir().mkpath(QFileInfo(datei).absolutePath());
    // Gives the new company file the table structure of the reference file, which the INSERT below
    // relies on.
    storage::StrukturAnpassen(storage::MdbdfDateiName(root(), QStringLiteral("daten.mdbdf")), datei, kPasswort);
    auto db = storage::Datenbank::oeffnen(datei, kPasswort);
    // Chart of accounts 77 is fixed here for every added company.
    db->ausfuehren(QStringLiteral("INSERT INTO Firmendaten (MNr, Firmenname, Inhaber, Kontenplan) VALUES (?, ?, ?, 77)"),
                   {mnr, firmenname, inhaber});
}

int AppFixture::benutzerAnlegen(const QString& name, int userStatus, const QString& passwort, bool nurLesen)
{
    auto db = storage::Datenbank::oeffnen(storage::BereichDateiName(root(), QStringLiteral("b1")), kPasswort);
    // Next ID is MAX(ID) + 1, e.g. with IDs 1 and 2 taken the new user gets 3; on an empty table
    // the NULL converts to 0.
    const int id = int(db->einzelwert(QStringLiteral("SELECT MAX(ID) + 1 FROM Benutzer")).toLongLong());
    // Aktiv is stored as -1 for true, the abbreviation is the first three letters of the name, and
    // the password is stored hashed.
    db->ausfuehren(QStringLiteral("INSERT INTO Benutzer (ID, BenutzerName, Kuerzel, Passwort, Aktiv, UserStatus, NurLesen) "
                                  "VALUES (?, ?, ?, ?, -1, ?, ?)"),
                   {id, name, name.left(3), PasswortHashen(passwort), userStatus, nurLesen});
    return id;
}

void AppFixture::rechtGeben(int id, const QString& mnr, int rid1, int rid2)
{
    auto db = storage::Datenbank::oeffnen(storage::BereichDateiName(root(), QStringLiteral("b1")), kPasswort);
    db->ausfuehren(QStringLiteral("INSERT INTO Benutzerrechte (ID, MNr, RID1, RID2) VALUES (?, ?, ?, ?)"), {id, mnr, rid1, rid2});
}

void AppFixture::oeffnen(int benutzerID, int userStatus)
{
    status.Bereich = QStringLiteral("b1");
    status.MNr = QStringLiteral("50240");
    status.BenutzerID = benutzerID;
    status.UserStatus = userStatus;
    dm->ADOConnection_StammVerbinden();
    dm->ADOConnection_BereichVerbinden(storage::BereichDateiName(root(), status.Bereich), kPasswort, true);
    dm->ADOConnection_DatenVerbinden(storage::DatenDateiName(root(), status.Bereich, status.MNr), kPasswort, true);
    // Must run before the archive connection: it fills status.Kontenplan, from which the archive
    // file name below is built.
    FirmendatenLaden(status, *dm);
    dm->ADOConnection_ArchivVerbinden(storage::ArchivDateiName(root(), status.Bereich, status.Kontenplan), kPasswort, true);
}

} // namespace kivo::test
