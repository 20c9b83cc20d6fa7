/*
 * Reads and writes the program options. SystemEinstellungenLesen takes the online flag, mail
 * encryption and the tax reduction dates from the options ini file. OptionenLaden resets all other
 * options to their defaults and fills them from the "Optionen" row of the company file, the
 * "SEPAInfo" row of the archive, and, outside hosted mode, the "OptionenKommunikation" row. The
 * save functions write those company-file rows back as a list of column names paired by position
 * with a list of values. The rest converts file sizes and update intervals for display.
 */
#include "app/Optionen.h"
#include "common/IniDatei.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/EinstellungsSpeicher.h"
#include "storage/DataModule.h"
#include "storage/DbFehler.h"
#include "storage/Pfade.h"

#include <QFileInfo>
#include <QLocale>

namespace kivo {

using storage::Abfrage;
using storage::Datenbank;

namespace {

// The formats are tried in order and the first valid parse wins; text that none of them fits,
// including empty text, gives an invalid date.
QDate datumAusIni(const QString& text)
{
    const QString t = text.trimmed();
    for (const QString& format : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy"), QStringLiteral("dd.MM.yy"),
                                  QStringLiteral("yyyy-MM-dd")}) {
        QDate d = QDate::fromString(t, format);
        if (d.isValid()) {
            // Qt puts two-digit years into 1900 to 1999, so "01.07.20" parses as 01.07.1920 and
            // becomes 01.07.2020.
            if (format == QStringLiteral("dd.MM.yy"))
                d = d.addYears(100);   // two-digit years are of this century
            return d;
        }
    }
    return QDate();
}

bool schalter(const QString& text)
{
    // Only text that reads as a nonzero integer counts as on: " 1 " or "2" is on, while "0", "" or
    // "ja" is off.
    bool ok = false;
    const int wert = text.trimmed().toInt(&ok);
    return ok && wert != 0;
}

} // namespace

void SystemEinstellungenLesen(ProgrammStatus& status)
{
    const QString datei = storage::OptionenDateiName(status.KivoVerzeichnis);
    const IniDatei ini = IniDatei::lesen(datei);
    // Without an ini file the program runs offline, and the mail and date options keep whatever
    // they held.
    if (!ini.vorhanden()) {
        status.Online = false;
        status.Optionen.Online = false;
        return;
    }
    const QString s = QStringLiteral("System");
    status.Online = schalter(ini.wert(s, QStringLiteral("Online")));
    status.Optionen.Online = status.Online;
    status.Optionen.FidurantMailVerschluesselung = schalter(ini.wert(s, QStringLiteral("FidurantMailVerschluesselung")));
    status.Optionen.SteuerErmaessigungVon = datumAusIni(ini.wert(s, QStringLiteral("SteuerErmaessigungVon")));
    status.Optionen.SteuerErmaessigungBis = datumAusIni(ini.wert(s, QStringLiteral("SteuerErmaessigungBis")));
}

void OptionenLaden(ProgrammStatus& status, storage::TDataModule1& dm, bool app256Farben)
{
    // The ini file is read first so its values can be carried over the reset below.
    SystemEinstellungenLesen(status);
    tOptionen& o = status.Optionen;
    const tOptionen vorgaben;
    // Everything read from the company and archive files starts at its default.
    const bool online = o.Online;
    const bool mail = o.FidurantMailVerschluesselung;
    const QDate von = o.SteuerErmaessigungVon;
    const QDate bis = o.SteuerErmaessigungBis;
    o = vorgaben;
    o.Online = online;
    o.FidurantMailVerschluesselung = mail;
    o.SteuerErmaessigungVon = von;
    o.SteuerErmaessigungBis = bis;
    o.App256Farben = app256Farben;

    // Values from the company file's "Optionen" row replace the defaults just set.
    storage::EinstellungsSpeicher(dm.Daten()).zeileLesen(QStringLiteral("Optionen"), [&](const Abfrage& a) {
        o.KontoAnzeige = a.janein(QStringLiteral("KontoAnzeige"), true);
        o.AufteilungInBuchungsListeAnzeigen = a.janein(QStringLiteral("AufteilungInBuchungsListeAnzeigen"), true);
        o.DaSiVerzeichnis = a.text(QStringLiteral("DaSiVerzeichnis"));
        o.DaSiVerzeichnisAuto = a.text(QStringLiteral("DaSiVerzeichnisAuto"));
        o.AutoSicherungBeimBeenden = a.janein(QStringLiteral("AutoSicherungBeimBeenden"), true);
        o.AutoSicherungVorherNachfragen = a.janein(QStringLiteral("AutoSicherungVorherNachfragen"), false);
        o.DaSiMaske = a.text(QStringLiteral("DaSiMaske"));
        o.OPOS = a.janein(QStringLiteral("OPOS"), true);
        o.RechNrPflicht = a.janein(QStringLiteral("RechNrPflicht"), true);
        o.ErstesEingabeFeld = int(a.ganzzahl(QStringLiteral("ErstesEingabefeld"), 0));
        o.StandardZahlbank = int(a.ganzzahl(QStringLiteral("StandardZahlbank"), 0));
        o.ZVFaelligkeitstage = int(a.ganzzahl(QStringLiteral("ZVFaelligkeitstage"), 0));
        o.ZVSkontoTage = int(a.ganzzahl(QStringLiteral("ZVSkontoTage"), 0));
        o.WannSkontoZiehen = int(a.ganzzahl(QStringLiteral("WannSkontoZiehen"), 0));
        o.SEPAFormat = int(a.ganzzahl(QStringLiteral("SEPAFormat"), 0));
        o.UpdateCheckIntervall = int(a.ganzzahl(QStringLiteral("UpdateCheckIntervall"), 0));
        o.DatenImportAktiv = a.janein(QStringLiteral("DatenImportAktiv"), false);
        o.WiederkErfassungenAktiv = a.janein(QStringLiteral("WiederkErfassungenAktiv"), false);
        o.DTAUSVerschluesselung = a.janein(QStringLiteral("DTAUSVerschluesselung"), false);
        o.BankensammlerDrucken = a.janein(QStringLiteral("BankensammlerDrucken"), false);
        o.DiskettenBegleitzettelDrucken = a.janein(QStringLiteral("DiskettenBegleitzettelDrucken"), false);
        o.KassenminusbestandIgnorieren = a.janein(QStringLiteral("KassenminusbestandIgnorieren"), false);
    });
    // OPOS always implies a required invoice number; OptionenSpeichern applies the same rule
    // before writing.
    if (o.OPOS)
        o.RechNrPflicht = true;

    // The SEPA conversion data lives in the archive file, not in the company file.
    storage::EinstellungsSpeicher(dm.Archiv()).zeileLesen(QStringLiteral("SEPAInfo"), [&](const Abfrage& a) {
        o.SEPAInfo.Umgestellt = a.janein(QStringLiteral("Umgestellt"), false);
        o.SEPAInfo.UmgestelltVon = a.text(QStringLiteral("UmgestelltVon"));
        o.SEPAInfo.UmgestelltAm = a.zeitpunkt(QStringLiteral("UmgestelltAm"));
        o.SEPAInfo.MandatsreferenzAuswahl = int(a.ganzzahl(QStringLiteral("MandatsreferenzAuswahl"), 0));
    });

    if (o.Online)
        return;   // the hosted installation does not use the stored transfer settings
    // f refers into the status options, so the callback fills them in place; v supplies the
    // default for each yes/no column.
    TFTPUebertragung& f = o.FTPUebertragung;
    const TFTPUebertragung v;
    const bool gelesen = storage::EinstellungsSpeicher(dm.Daten()).zeileLesen(QStringLiteral("OptionenKommunikation"), [&](const Abfrage& a) {
        f.PassiveModus = a.janein(QStringLiteral("FTPPassiveModus"), v.PassiveModus);
        f.ProxyModus = int(a.ganzzahl(QStringLiteral("FTPProxyModus"), 0));
        // A stored ProxyModus of 0 is read as 3.
        if (f.ProxyModus == 0)
            f.ProxyModus = 3;
        f.ProxyHost = a.text(QStringLiteral("FTPProxyHost"));
        f.ProxyUser = a.text(QStringLiteral("FTPProxyUser"));
        f.ProxyPasswort = a.text(QStringLiteral("FTPProxyPasswort"));
        f.ProxyPort = int(a.ganzzahl(QStringLiteral("FTPProxyPort"), 0));
        f.Account = a.text(QStringLiteral("FTPAccount"));
        f.AuthCmd = int(a.ganzzahl(QStringLiteral("FTPAuthCmd"), 0));
        f.AutoLogin = a.janein(QStringLiteral("FTPAutoLogin"), v.AutoLogin);
        f.DataPort = int(a.ganzzahl(QStringLiteral("FTPDataPort"), 0));
        f.DataPortMax = int(a.ganzzahl(QStringLiteral("FTPDataPortMax"), 0));
        f.DataPortMin = int(a.ganzzahl(QStringLiteral("FTPDataPortMin"), 0));
        f.DataPortProtection = int(a.ganzzahl(QStringLiteral("FTPDataPortProtection"), 0));
        f.ExternalIP = a.text(QStringLiteral("FTPExternalIP"));
        f.IPVersion = int(a.ganzzahl(QStringLiteral("FTPIPVersion"), 0));
        f.ListenTimeout = int(a.ganzzahl(QStringLiteral("FTPListenTimeOut"), 0));
        f.PassiveUseControlHost = a.janein(QStringLiteral("FTPPassiveUseControlHost"), v.PassiveUseControlHost);
        f.TransferPort = int(a.ganzzahl(QStringLiteral("FTPTransferPort"), 0));
        f.ReadTimeOut = int(a.ganzzahl(QStringLiteral("FTPReadTimeOut"), 0));
        f.TransferTimeout = int(a.ganzzahl(QStringLiteral("FTPTransferTimeOut"), 0));
        f.TryNATFastTrack = a.janein(QStringLiteral("FTPTryNATFastTrack"), v.TryNATFastTrack);
        f.UseCCC = a.janein(QStringLiteral("FTPUseCCC"), v.UseCCC);
        f.UseExtensionDataPort = a.janein(QStringLiteral("FTPUseExtensionDataPort"), v.UseExtensionDataPort);
        f.UseHost = a.janein(QStringLiteral("FTPUseHost"), v.UseHost);
        f.UseMLIS = a.janein(QStringLiteral("FTPUseMLIS"), v.UseMLIS);
        f.UseTLS = int(a.ganzzahl(QStringLiteral("FTPUseTLS"), 0));
    });
    // The defaults come from the reset of all options above, since FTPUebertragung is part of
    // tOptionen.
    if (!gelesen) {
        // The defaults are stored on first use; a folder that may only be read keeps them in memory.
        try {
            KommunikationsOptionenSpeichern(status, dm);
        } catch (const storage::DbFehler& f) {
            // Only a write refusal on a read-only folder is swallowed; any other database error
            // still propagates.
            if (!f.schreibgeschuetzt())
                throw;
        }
    }
}

// Applies the OPOS rule, then writes the "Optionen" row and the communication row. Column and
// value lists are matched by position, so a new option needs an entry at the same place in both
// lists and a matching read in OptionenLaden.
void OptionenSpeichern(ProgrammStatus& status, storage::TDataModule1& dm)
{
    tOptionen& o = status.Optionen;
    if (o.OPOS)
        o.RechNrPflicht = true;
    storage::EinstellungsSpeicher(dm.Daten()).zeileSchreiben(QStringLiteral("Optionen"),
                   {QStringLiteral("KontoAnzeige"), QStringLiteral("AufteilungInBuchungsListeAnzeigen"),
                    QStringLiteral("DaSiVerzeichnis"), QStringLiteral("DaSiVerzeichnisAuto"),
                    QStringLiteral("AutoSicherungBeimBeenden"), QStringLiteral("AutoSicherungVorherNachfragen"),
                    QStringLiteral("DaSiMaske"), QStringLiteral("OPOS"), QStringLiteral("RechNrPflicht"),
                    QStringLiteral("ErstesEingabefeld"), QStringLiteral("StandardZahlbank"),
                    QStringLiteral("ZVFaelligkeitstage"), QStringLiteral("ZVSkontoTage"), QStringLiteral("WannSkontoZiehen"),
                    QStringLiteral("SEPAFormat"), QStringLiteral("UpdateCheckIntervall"), QStringLiteral("DatenImportAktiv"),
                    QStringLiteral("WiederkErfassungenAktiv"), QStringLiteral("BankensammlerDrucken"),
                    QStringLiteral("DiskettenBegleitzettelDrucken"), QStringLiteral("KassenminusbestandIgnorieren")},
                   {o.KontoAnzeige, o.AufteilungInBuchungsListeAnzeigen, o.DaSiVerzeichnis, o.DaSiVerzeichnisAuto,
                    o.AutoSicherungBeimBeenden, o.AutoSicherungVorherNachfragen, o.DaSiMaske, o.OPOS, o.RechNrPflicht,
                    o.ErstesEingabeFeld, o.StandardZahlbank, o.ZVFaelligkeitstage, o.ZVSkontoTage, o.WannSkontoZiehen, o.SEPAFormat,
                    o.UpdateCheckIntervall, o.DatenImportAktiv, o.WiederkErfassungenAktiv, o.BankensammlerDrucken,
                    o.DiskettenBegleitzettelDrucken, o.KassenminusbestandIgnorieren});
    KommunikationsOptionenSpeichern(status, dm);
}

// Writes the row that OptionenLaden reads outside hosted mode; it also runs from OptionenLaden on
// first use to store the defaults.
void KommunikationsOptionenSpeichern(ProgrammStatus& status, storage::TDataModule1& dm)
{
    const TFTPUebertragung& f = status.Optionen.FTPUebertragung;
    storage::EinstellungsSpeicher(dm.Daten()).zeileSchreiben(QStringLiteral("OptionenKommunikation"),
                   {QStringLiteral("FTPPassiveModus"), QStringLiteral("FTPProxyModus"), QStringLiteral("FTPProxyHost"),
                    QStringLiteral("FTPProxyUser"), QStringLiteral("FTPProxyPasswort"), QStringLiteral("FTPProxyPort"),
                    QStringLiteral("FTPAccount"), QStringLiteral("FTPAuthCmd"), QStringLiteral("FTPAutoLogin"),
                    QStringLiteral("FTPDataPort"), QStringLiteral("FTPDataPortMax"), QStringLiteral("FTPDataPortMin"),
                    QStringLiteral("FTPDataPortProtection"), QStringLiteral("FTPExternalIP"), QStringLiteral("FTPIPVersion"),
                    QStringLiteral("FTPListenTimeOut"), QStringLiteral("FTPPassiveUseControlHost"),
                    QStringLiteral("FTPTransferPort"), QStringLiteral("FTPReadTimeOut"), QStringLiteral("FTPTransferTimeOut"),
                    QStringLiteral("FTPTryNATFastTrack"), QStringLiteral("FTPUseCCC"), QStringLiteral("FTPUseExtensionDataPort"),
                    QStringLiteral("FTPUseHost"), QStringLiteral("FTPUseMLIS"), QStringLiteral("FTPUseTLS")},
                   {f.PassiveModus, f.ProxyModus, f.ProxyHost, f.ProxyUser, f.ProxyPasswort, f.ProxyPort, f.Account,
                    f.AuthCmd, f.AutoLogin, f.DataPort, f.DataPortMax, f.DataPortMin, f.DataPortProtection, f.ExternalIP,
                    f.IPVersion, f.ListenTimeout, f.PassiveUseControlHost, f.TransferPort, f.ReadTimeOut, f.TransferTimeout,
                    f.TryNATFastTrack, f.UseCCC, f.UseExtensionDataPort, f.UseHost, f.UseMLIS, f.UseTLS});
}

QString GroesseAlsKb(qint64 bytes)
{
    // Divides by 1024 and formats with two decimals in German style, so 1536 bytes give "1,50 kb".
    return QLocale(QLocale::German, QLocale::Germany).toString(double(bytes) / 1024.0, 'f', 2) + QStringLiteral(" kb");
}

QString DateiGroesseText(const QString& datei)
{
    const QFileInfo info(datei);
    // A missing file is reported as "0,00 kb".
    return GroesseAlsKb(info.exists() ? info.size() : 0);
}

// Maps days to a list position: 7 gives 1, 30 gives 2, anything else gives 0.
int UpdateIntervallPosition(int tage)
{
    switch (tage) {
    case 7: return 1;
    case 30: return 2;
    default: return 0;   // 0 and any other value: "keine Updateprüfung"
    }
}

// Reverses UpdateIntervallPosition, so a stored 14 shows at position 0 and is saved back as 0.
int UpdateIntervallAusPosition(int position)
{
    switch (position) {
    case 1: return 7;
    case 2: return 30;
    default: return 0;
    }
}

} // namespace kivo
