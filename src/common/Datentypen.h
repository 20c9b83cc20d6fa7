#pragma once
#include "common/Betrag.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kivo {

// FTP settings of a company (table OptionenKommunikation, columns "FTP" + field).
struct TFTPUebertragung {
    QString Account;
    int AuthCmd = 0;
    bool AutoLogin = true;
    int DataPort = 0;
    int DataPortMax = 0;
    int DataPortMin = 0;
    int DataPortProtection = 0;
    QString ExternalIP;
    int IPVersion = 0;
    int ListenTimeout = 10000;
    bool PassiveModus = true;
    bool PassiveUseControlHost = false;
    int ProxyModus = 3;            // 3 = "Kein Proxy"
    QString ProxyHost;
    QString ProxyUser;
    QString ProxyPasswort;
    int ProxyPort = 0;
    int TransferPort = 21;
    int ReadTimeOut = 60000;
    int TransferTimeout = 0;
    bool TryNATFastTrack = false;
    bool UseCCC = false;
    bool UseExtensionDataPort = false;
    bool UseHost = true;
    bool UseMLIS = true;
    int UseTLS = 0;

    bool operator==(const TFTPUebertragung&) const = default;
};

struct TSEPAInfo {
    bool Umgestellt = false;
    QString UmgestelltVon;
    QDateTime UmgestelltAm;
    int MandatsreferenzAuswahl = -1;
};

// Company options, loaded from the company file and optionen.ini.
struct tOptionen {
    bool Online = false;
    bool FidurantMailVerschluesselung = false;
    QDate SteuerErmaessigungVon;
    QDate SteuerErmaessigungBis;
    bool App256Farben = false;
    bool KontoAnzeige = true;
    bool AufteilungInBuchungsListeAnzeigen = true;
    QString DaSiVerzeichnis;
    QString DaSiVerzeichnisAuto;
    QString DaSiMaske;
    bool AutoSicherungBeimBeenden = true;
    bool AutoSicherungVorherNachfragen = false;
    bool OPOS = true;
    bool RechNrPflicht = true;
    int ErstesEingabeFeld = 1;
    int StandardZahlbank = -1;
    int ZVFaelligkeitstage = 0;
    int ZVSkontoTage = 0;
    int WannSkontoZiehen = 0;
    int SEPAFormat = 0;            // 0 current versions (pain.001.001.09 / pain.008.001.08), 1 the older German ones
    int UpdateCheckIntervall = 7;
    bool DatenImportAktiv = false;
    bool WiederkErfassungenAktiv = false;
    bool DTAUSVerschluesselung = false;
    bool BankensammlerDrucken = false;
    bool DiskettenBegleitzettelDrucken = false;
    bool KassenminusbestandIgnorieren = false;
    TFTPUebertragung FTPUebertragung;
    TSEPAInfo SEPAInfo;
};

// The company's Firmendaten row.
struct tFirma {
    QString MNr;
    QString Firmenname;
    QString Inhaber;
    QString Strasse;
    QString PLZ;
    QString Ort;
    QString Telefonnummer;
    QString Faxnummer;
    QString eMail;
    QString eMailASPZV;
    QString InternetAdresse;
    QString Amtsgericht;
    QString HRNummer;
    QString SteuerNummer;
    QString UmsatzIDNummer;
    QString GlaeubigerID;
    int NiederlassungID = 0;
    QString FDBerater;
    QString FDBeraterTelefon;
    QString FDBeraterEMail;
    QString FDSachbearbeiter;
    QString FDSachbearbeiterTelefon;
    QString FDSachbearbeiterEMail;
    QString FDLohnSachbearbeiter;
    QString FDLohnSachbearbeiterTelefon;
    QString FDLohnSachbearbeiterEMail;
    QDate ErfassungsBeginn;
    int Wirtschaftsbeginn = 1;
    int Kontenplan = 77;
    // The numbers the advisory firm's accounting system knows the company by (0: not set).
    int DatevBeraternummer = 0;
    int DatevMandantennummer = 0;
};

// A numbered range of accounts of the account plan (Kontenbereiche).
struct tKontenbereich {
    int ID = 0;
    int KontoVon = 0;
    int KontoBis = 0;
    QString Bezeichnung;
    QString Kontentabelle;
};

// One entry of the navigation list of booking areas.
struct tBuchungsbereich {
    int BereichID = 0;
    int Konto = 0;
    QString Bezeichnung;
    int Bereichsart = 0;
    bool Aktiv = true;
    QDate Eroeffnungsdatum;
    Betrag Eroeffnungssaldo;
    int BelegNrVergabe = 1;
    int BelegNrNeuBeginnen = 0;
    QString BelegMaske;
    QString S_H;
    bool KeinHinweisDoppelteBNr = false;
    bool BelegMaskeAendern = false;
    bool BNrAlsRNr = false;
    int Status = 0;   // status of the working month (0 open)
};

// Addresses of the advisory firm's services: settings of the installation,
// never fixed in the program.
struct tEndpunkte {
    QString FirmenFtpHost;
    QString FirmenFtpBenutzer;
    QString FirmenFtpPasswort;
    QString HotlineAdresse;
    QString WebAdresse;
    QString FernwartungAdresse;
    QString UpdateInfoAdresse;
    QString MailRelayHost;
    QString MailAbsender;
    QString Kanzleiname;          // the advisory firm as the statistics print names it
    // The month file goes over FTPS (explicit TLS, certificate checked) unless
    // the firm's server setting says plain FTP explicitly.
    bool FirmenFtpOhneTls = false;
    QString FirmenFtpZertifikat;  // CA file for the firm's server; empty: the system's store
    int MailPort = 25;
    enum class StartTls { Pflicht, WennAngeboten, Aus };
    StartTls MailStartTls = StartTls::WennAngeboten;
    QString MailBenutzer;         // empty: no authentication
    QString MailPasswort;
    QString MailZertifikat;       // CA file for the relay; empty: the system's store
    QString UpdateZertifikat;     // CA file for the update server; empty: the system's store
    QString UpdateSchluessel;     // a second public key for update signatures (base64), for a change of keys
};

} // namespace kivo
