#pragma once
#include "storage/Verbindung.h"

#include <QString>

namespace kivo {
struct ProgrammStatus;
class Dialoge;
}

namespace kivo::storage {

// Owns the five connections of a run: reference data (Stamm), logs (Log),
// users of the data area (Bereich), the company's bookings (Daten) and the
// account master data of the area and plan (Archiv). Each file is reached
// through exactly one connection; record work and bulk statements share it.
class TDataModule1 {
public:
    TDataModule1(ProgrammStatus& status, Dialoge& dialoge);
    ~TDataModule1();

    Verbindung ADOConnection_Stamm{QStringLiteral("Stamm")};
    Verbindung ADOConnection_Log{QStringLiteral("Log")};
    Verbindung ADOConnection_Bereich{QStringLiteral("Bereich")};
    Verbindung ADOConnection_Daten{QStringLiteral("Daten")};
    Verbindung ADOConnection_Archiv{QStringLiteral("Archiv")};

    Datenbank& Stamm() { return ADOConnection_Stamm.db(); }
    Datenbank& Log() { return ADOConnection_Log.db(); }
    // The log file, connected first (with its structure update) when it is not yet.
    Datenbank& LogVerbunden();
    Datenbank& Bereich() { return ADOConnection_Bereich.db(); }
    Datenbank& Daten() { return ADOConnection_Daten.db(); }
    Datenbank& Archiv() { return ADOConnection_Archiv.db(); }

    const QString& Passwort() const;

    void ADOConnection_StammConnectionStringSetzen();
    void ADOConnection_StammVerbinden();
    void ADOConnection_LogConnectionStringSetzen();
    void ADOConnection_LogVerbinden();
    void ADOConnection_BereichVerbinden(const QString& dbName, const QString& passwort, bool strukturanpassung);
    void ADOConnection_DatenVerbinden(const QString& dbName, const QString& passwort, bool strukturanpassung);
    void ADOConnection_ArchivVerbinden(const QString& dbName, const QString& passwort, bool strukturanpassung);
    void ADOConnection_StammTrennen() { ADOConnection_Stamm.schliessen(); }
    void ADOConnection_LogTrennen() { ADOConnection_Log.schliessen(); }
    void ADOConnection_BereichTrennen() { ADOConnection_Bereich.schliessen(); }
    void ADOConnection_DatenTrennen() { ADOConnection_Daten.schliessen(); }
    void ADOConnection_ArchivTrennen() { ADOConnection_Archiv.schliessen(); }

    // Record-set style access: the same connections under the names the
    // rest of the program uses for them.
    void DaoEngineErzeugen() {}
    void DaoStammOeffnen();
    void DaoLogOeffnen();
    bool DaoArchivOeffnen(const QString& bereich);
    bool DaoDatenOeffnen(const QString& bereich, const QString& mnr);
    void DaoDatenSchliessen();
    void DaoArchivSchliessen();
    void DaoStammSchliessen() { ADOConnection_Stamm.schliessen(); }
    void DaoLogSchliessen() { ADOConnection_Log.schliessen(); }
    void BereichSchliessen();
    void AlleDatenbankenSchliessen();

    bool DatenKomprimieren();
    bool ArchivKomprimieren();

    // Number of rows a fixed query returns.
    static int DatensatzAnzahl(Datenbank& verbindung, const QString& sql);

    // Account plan of an open company file: 0 or NULL reads as 77.
    static int KontenplanLesen(Datenbank& daten);

private:
    // Brings the file's structure up to date and hands back the connection it
    // opened for that; nullptr (after the message) when that failed.
    std::unique_ptr<Datenbank> strukturAnpassenMitMeldung(const QString& definition, const QString& datei, const QString& dateiName);
    // Opens the connection, with the structure update first when asked.
    void verbinden(Verbindung& verbindung, bool strukturanpassung, const QString& definition, const QString& dateiName);
    void ausVorlageKopieren(const QString& ziel, const QStringList& behalten);
    void sachkontenAusKatalog(Datenbank& archiv);

    ProgrammStatus& m_status;
    Dialoge& m_dialoge;
};

} // namespace kivo::storage
