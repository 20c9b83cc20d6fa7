/*
 * Opens, prepares and closes the five connections of TDataModule1, with file paths built from the
 * program status. When a structure update is asked for, the connection it opened is handed to the
 * Verbindung instead of opening the file again. If the update fails, a message is shown and a
 * plain open follows. A missing area or archive file is made by copying the template file and
 * dropping every table not on a keep list. A new, empty archive is then filled with ledger
 * accounts from the reference file. Closing the company file first ends this process's import
 * runs, and compacting closes a file, compacts it and opens it again.
 */
#include "storage/DataModule.h"
#include "storage/Abfrage.h"
#include "storage/Komprimieren.h"
#include "storage/Importlaeufe.h"
#include "storage/Pfade.h"
#include "storage/StrukturAnpassen.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "common/Dateirechte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kivo::storage {

namespace {

// Tables a new area file keeps from the template; names are compared after GrossSchreiben.
const QStringList kBereichTabellen = {
    QStringLiteral("BENUTZER"), QStringLiteral("BENUTZERRECHTE"), QStringLiteral("BENUTZEREINSTELLUNGEN"),
    QStringLiteral("PROGRAMMUPDATES"), QStringLiteral("UPDATETRANSAKTIONEN")};

// Tables a new archive keeps; because the comparison is upper-cased, the mixed case here does not
// matter.
const QStringList kArchivTabellen = {
    QStringLiteral("AufteilungskontenTextschluessel"), QStringLiteral("KontenUpdateInfo"),
    QStringLiteral("KontoBankverbindungen"), QStringLiteral("KontoZVDaten"), QStringLiteral("KundenSEPASequenz"),
    QStringLiteral("Kunden"), QStringLiteral("Lieferanten"), QStringLiteral("Sachkonten"),
    QStringLiteral("Textschluessel"), QStringLiteral("LernEintraege"), QStringLiteral("KontenImportBlackList"),
    QStringLiteral("SEPAInfo"), QStringLiteral("SEPAInfoKonten")};

// Makes the file's folder so that copying or creating the file in a new folder can succeed.
void verzeichnisFuer(const QString& datei)
{
    OrdnerAnlegen(QFileInfo(datei).absolutePath());
}

} // namespace

TDataModule1::TDataModule1(ProgrammStatus& status, Dialoge& dialoge) : m_status(status), m_dialoge(dialoge) {}

TDataModule1::~TDataModule1()
{
    AlleDatenbankenSchliessen();
    // AlleDatenbankenSchliessen leaves the area connection open, so it is closed here separately.
    ADOConnection_Bereich.schliessen();
}

const QString& TDataModule1::Passwort() const
{
    return m_status.DatenbankPasswort;
}

// Only DbFehler becomes a message plus nullptr; other exceptions pass to the caller. The
// definition file is found in the program folder.
std::unique_ptr<Datenbank> TDataModule1::strukturAnpassenMitMeldung(const QString& definition, const QString& datei, const QString& dateiName)
{
    try {
        verzeichnisFuer(datei);
        return StrukturAnpassenUndOeffnen(MdbdfDateiName(m_status.KivoVerzeichnis, definition), datei, Passwort());
    } catch (const DbFehler&) {
        m_dialoge.fehler(QStringLiteral("Es ist ein Fehler bei der Aktualisierung der Datenstruktur (%1) aufgetreten!").arg(dateiName));
    }
    return nullptr;
}

void TDataModule1::verbinden(Verbindung& verbindung, bool strukturanpassung, const QString& definition, const QString& dateiName)
{
    // Each opening derives the key anew; the structure update's connection is kept.
    std::unique_ptr<Datenbank> db;
    // Without an update, or when the update failed, db stays empty and the file is opened
    // normally.
    if (strukturanpassung)
        db = strukturAnpassenMitMeldung(definition, verbindung.pfad(), dateiName);
    if (db)
        verbindung.uebernehmen(verbindung.pfad(), verbindung.passwort(), std::move(db));
    else
        verbindung.oeffnen();
}

// QFile::copy refuses an existing target, so this is only reached when ziel is missing; a failed
// copy throws DbFehler.
void TDataModule1::ausVorlageKopieren(const QString& ziel, const QStringList& behalten)
{
    const QString vorlage = AltArchivDateiName(m_status.KivoVerzeichnis, m_status.Bereich);
    verzeichnisFuer(ziel);
    if (!QFile::copy(vorlage, ziel))
        throw DbFehler(QStringLiteral("Die Vorlage \"%1\" kann nicht nach \"%2\" kopiert werden.").arg(vorlage, ziel));
    DateirechteSetzen(ziel);
    QStringList gross;
    for (const auto& name : behalten)
        gross << GrossSchreiben(name);
    {
        // The inner scope closes the file before it is compacted.
        auto db = Datenbank::oeffnen(ziel, Passwort());
        // Comparing upper-cased names keeps "Kunden" for "KUNDEN"; Bezeichner wraps the table name
        // for the DROP.
        for (const QString& tabelle : db->tabellen())
            if (!gross.contains(GrossSchreiben(tabelle)))
                db->ausfuehren(QStringLiteral("DROP TABLE %1").arg(Datenbank::Bezeichner(tabelle)));
    }
    DatenbankKomprimieren(ziel, Passwort());
}

void TDataModule1::ADOConnection_StammConnectionStringSetzen()
{
    ADOConnection_Stamm.zeigen(StammDateiName(m_status.KivoVerzeichnis), Passwort());
}

void TDataModule1::ADOConnection_StammVerbinden()
{
    ADOConnection_StammConnectionStringSetzen();
    ADOConnection_Stamm.oeffnen();
}

void TDataModule1::ADOConnection_LogConnectionStringSetzen()
{
    ADOConnection_Log.zeigen(LogDateiName(m_status.KivoVerzeichnis), Passwort());
}

void TDataModule1::ADOConnection_LogVerbinden()
{
    ADOConnection_LogConnectionStringSetzen();
    verbinden(ADOConnection_Log, true, QStringLiteral("zhk_log.mdbdf"), QStringLiteral("zhk_log.mdb"));
}

// The passwort argument is ignored; the installation password from Passwort() is always used.
void TDataModule1::ADOConnection_BereichVerbinden(const QString& dbName, const QString&, bool strukturanpassung)
{
    // New files always get the installation's password.
    ADOConnection_Bereich.zeigen(dbName, Passwort());
    if (!QFileInfo::exists(dbName) && QFileInfo::exists(AltArchivDateiName(m_status.KivoVerzeichnis, m_status.Bereich)))
        ausVorlageKopieren(dbName, kBereichTabellen);
    verbinden(ADOConnection_Bereich, strukturanpassung, QStringLiteral("bereich.mdbdf"), QStringLiteral("bereich.mdb"));
}

void TDataModule1::ADOConnection_DatenVerbinden(const QString& dbName, const QString& passwort, bool strukturanpassung)
{
    ADOConnection_Daten.zeigen(dbName, passwort);
    verbinden(ADOConnection_Daten, strukturanpassung, QStringLiteral("daten.mdbdf"), QStringLiteral("daten.mdb"));
    // Written only when needed: signing in to a read-only folder must not write.
    Datenbank& db = ADOConnection_Daten.db();
    // Only rows whose Kontenplan is NULL are set to 77.
    if (db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Firmendaten WHERE Kontenplan IS NULL")).toLongLong() > 0)
        db.ausfuehren(QStringLiteral("UPDATE Firmendaten SET Kontenplan=77 WHERE Kontenplan IS NULL"));
}

void TDataModule1::ADOConnection_ArchivVerbinden(const QString& dbName, const QString&, bool strukturanpassung)
{
    ADOConnection_Archiv.zeigen(dbName, Passwort());
    // Only plan 77 gets an archive copied from the template; for other plans no copy is made here.
    if (!QFileInfo::exists(dbName) && QFileInfo::exists(AltArchivDateiName(m_status.KivoVerzeichnis, m_status.Bereich))
        && KontenplanNormalisieren(m_status.Kontenplan) == 77)
        ausVorlageKopieren(dbName, kArchivTabellen);
    verbinden(ADOConnection_Archiv, strukturanpassung, QStringLiteral("archiv.mdbdf"), QStringLiteral("archiv.mdb"));
    // Runs on every connect, but changes nothing unless Sachkonten exists and is empty.
    sachkontenAusKatalog(ADOConnection_Archiv.db());
}

void TDataModule1::sachkontenAusKatalog(Datenbank& archiv)
{
    // A new archive starts with the plan's general-ledger accounts from the
    // central catalogue of the reference file.
    try {
        // An archive that already has accounts is left alone, so repeated connects never duplicate
        // them.
        if (!archiv.tabelleVorhanden(QStringLiteral("Sachkonten"))
            || archiv.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Sachkonten")).toLongLong() > 0)
            return;
        const QString stamm = StammDateiName(m_status.KivoVerzeichnis);
        if (!QFileInfo::exists(stamm))
            return;
        auto katalog = Datenbank::oeffnen(stamm, Passwort());
        if (!katalog->tabelleVorhanden(QStringLiteral("Sachkonten")))
            return;
        Abfrage lesen(*katalog, QStringLiteral(
            "SELECT Kontonummer, KontobezeichnungFibu, Steuerschluessel, Steuerbereich, Suchname "
            "FROM Sachkonten WHERE Kontenplan=? ORDER BY Kontonummer"));
        lesen.binden(1, KontenplanNormalisieren(m_status.Kontenplan));
        // The inserts count only once bestaetigen runs; a DbFehler before that skips it and lands
        // in the catch.
        Transaktion transaktion(archiv);
        Abfrage schreiben(archiv, QStringLiteral(
            "INSERT INTO Sachkonten (Konto, Bezeichnung, Steuer, Steuerbereich, FDSuchname, Verwendet) "
            "VALUES (?, ?, ?, ?, ?, ?)"));
        while (lesen.naechste()) {
            schreiben.zuruecksetzen();
            // A NULL tax key becomes "0", and every copied account starts as not used.
            schreiben.bindenAlle({lesen.ganzzahl(0), lesen.text(1), lesen.text(2, QStringLiteral("0")),
                                  lesen.text(3), lesen.text(4), false});
            schreiben.ausfuehren();
        }
        transaktion.bestaetigen();
    } catch (const DbFehler&) {
        // the catalogue is a convenience; an archive without it still works
    }
}

void TDataModule1::DaoStammOeffnen()
{
    ADOConnection_StammVerbinden();
}

Datenbank& TDataModule1::LogVerbunden()
{
    // Only the first use connects, and that connect includes the structure update.
    if (!ADOConnection_Log.offen())
        ADOConnection_LogVerbinden();
    return Log();
}

void TDataModule1::DaoLogOeffnen()
{
    ADOConnection_LogVerbinden();
}

bool TDataModule1::DaoArchivOeffnen(const QString& bereich)
{
    try {
        // No structure update here. A DbFehler gives false, while other exceptions propagate.
        ADOConnection_Archiv.zeigen(ArchivDateiName(m_status.KivoVerzeichnis, bereich, KontenplanNormalisieren(m_status.Kontenplan)), Passwort());
        ADOConnection_Archiv.oeffnen();
        return true;
    } catch (const DbFehler&) {
        return false;
    }
}

bool TDataModule1::DaoDatenOeffnen(const QString& bereich, const QString& mnr)
{
    try {
        ADOConnection_Daten.zeigen(DatenDateiName(m_status.KivoVerzeichnis, bereich, mnr), Passwort());
        ADOConnection_Daten.oeffnen();
        return true;
    } catch (const DbFehler&) {
        return false;
    }
}

void TDataModule1::DaoDatenSchliessen()
{
    // Cleanup runs when the file is open or at least has a path. Its errors are swallowed so the
    // close below always happens.
    if (ADOConnection_Daten.offen() || !ADOConnection_Daten.pfad().isEmpty()) {
        try {
            // Import staging rows belong to the import runs of this process only:
            // the same user may be importing at another workstation.
            ImportlaufSpeicher(ADOConnection_Daten.db()).prozessBeenden();
        } catch (const DbFehler&) {
        }
    }
    ADOConnection_Daten.schliessen();
}

void TDataModule1::DaoArchivSchliessen()
{
    ADOConnection_Archiv.schliessen();
}

void TDataModule1::BereichSchliessen()
{
    DaoDatenSchliessen();
    DaoArchivSchliessen();
    // Company file and archive close before the area file.
    ADOConnection_Bereich.schliessen();
}

void TDataModule1::AlleDatenbankenSchliessen()
{
    DaoStammSchliessen();
    DaoLogSchliessen();
    DaoArchivSchliessen();
    DaoDatenSchliessen();
}

bool TDataModule1::DatenKomprimieren()
{
    DaoDatenSchliessen();
    // The file is reopened whatever the outcome, and the reopen result is discarded. The returned
    // value therefore reports only the compaction.
    const bool ok = DatenbankKomprimieren(DatenDateiName(m_status.KivoVerzeichnis, m_status.Bereich, m_status.MNr), Passwort());
    DaoDatenOeffnen(m_status.Bereich, m_status.MNr);
    return ok;
}

bool TDataModule1::ArchivKomprimieren()
{
    DaoArchivSchliessen();
    const bool ok = DatenbankKomprimieren(
        ArchivDateiName(m_status.KivoVerzeichnis, m_status.Bereich, KontenplanNormalisieren(m_status.Kontenplan)), Passwort());
    DaoArchivOeffnen(m_status.Bereich);
    return ok;
}

// Counts by stepping through every row, so the cost grows with the size of the result.
int TDataModule1::DatensatzAnzahl(Datenbank& verbindung, const QString& sql)
{
    Abfrage abfrage(verbindung, sql);
    int anzahl = 0;
    while (abfrage.naechste())
        ++anzahl;
    return anzahl;
}

int TDataModule1::KontenplanLesen(Datenbank& daten)
{
    Abfrage abfrage(daten, QStringLiteral("SELECT Kontenplan FROM Firmendaten"));
    // Only the first Firmendaten row is read; a NULL plan is passed on as 0.
    if (!abfrage.naechste())
        return 77;
    return KontenplanNormalisieren(int(abfrage.ganzzahl(0, 0)));
}

} // namespace kivo::storage
