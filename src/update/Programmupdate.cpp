/*
 * Runs the program update: the signed update information database is downloaded and checked
 * against the running build, a version is chosen, and after the user agrees each needed package is
 * downloaded, checked for signature and version, unpacked into a temporary folder and copied into
 * place. A downloaded file is used only with a ".sig" file that DateiSignaturPruefen accepts; a
 * file failing that check is deleted. The date of each successfully read information file is
 * stored, and LetzteUpdatePruefung and UpdatePruefungFaellig use it to decide when the next
 * automatic check is due.
 */
#include "update/Programmupdate.h"

#include "backup/ZipDatei.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"
#include "storage/DbFehler.h"
#include "storage/EinstellungsSpeicher.h"
#include "storage/Pfade.h"
#include "update/Herunterladen.h"
#include "update/Installation.h"
#include "update/Signatur.h"
#include "update/UpdateInfoSpeicher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kivo {

namespace {

// The connection hint belongs only to failures where the server could not be reached;
// downloadMeldung picks it.
const QString kDownloadFehler = QStringLiteral("Es ist ein Fehler beim Download des Programmupdates aufgetreten!\r"
                                               "Möglicherweise steht im Moment keine Internetverbindung zur Verfügung.");

// Downloads and the temporary unpack folders live below the update folder of the data root.
QString updateVerzeichnis(const ProgrammStatus& status) { return QDir(status.KivoVerzeichnis).filePath(QStringLiteral("update")); }

// Where "<PROGRAMMVERZEICHNIS>" points: the folder of the running program,
// which need not be the data root.
QString programmVerzeichnis(const ProgrammStatus& status)
{
    // An empty configured folder falls back to the running program's own folder.
    return status.ProgrammVerzeichnis.isEmpty() ? QCoreApplication::applicationDirPath() : status.ProgrammVerzeichnis;
}

// A download that failed, in words: the hint at a missing internet
// connection only where the server could not be reached at all.
QString downloadMeldung(const Netzfehler& f)
{
    if (f.art == Netzfehler::Art::Unerreichbar)
        return kDownloadFehler + QLatin1Char('\r') + f.text();
    return QStringLiteral("Es ist ein Fehler beim Download des Programmupdates aufgetreten!\r") + f.text();
}

// A file and its signed statement from beside the update information. On
// failure either netz holds why the transfer failed or meldung why the file
// is refused.
bool signiertLaden(const ProgrammStatus& status, const QString& name, const UpdateAblauf& ablauf, UpdateAngabe& angabe, QString& meldung,
                   Netzfehler& netz)
{
    // The file is stored under its bare name in the update folder and fetched from beside the
    // update information address, with the configured certificate file and proxy.
    const QString ziel = QDir(updateVerzeichnis(status)).filePath(name);
    const QString adresse = AdresseDaneben(status.Endpunkte.UpdateInfoAdresse, name);
    const QString ca = status.Endpunkte.UpdateZertifikat;
    const TFTPUebertragung& verbindung = status.Optionen.FTPUebertragung;
    // Both outputs are reset so the caller can tell the cases apart: netz of kind Keiner means the
    // refusal is in meldung.
    netz = Netzfehler();
    meldung.clear();
    if (!DateiHerunterladen(adresse, ziel, ca, netz, ablauf.fortschritt, verbindung))
        return false;
    // An old signature is removed first, so a failed signature download cannot leave a stale one
    // next to the new file.
    QFile::remove(ziel + QStringLiteral(".sig"));
    if (!DateiHerunterladen(adresse + QStringLiteral(".sig"), ziel + QStringLiteral(".sig"), ca, netz, {}, verbindung)) {
        // Without its signature the file is not used, whatever kept the signature from arriving.
        QFile::remove(ziel);
        // A refused signature request is reported as an unsigned file, not as a network problem;
        // other transfer errors stay in netz.
        if (netz.art == Netzfehler::Art::Abgelehnt) {
            netz = Netzfehler();
            meldung = QStringLiteral("Die Datei \"%1\" ist nicht signiert und wird nicht verwendet.").arg(name);
        }
        return false;
    }
    if (DateiSignaturPruefen(ziel, UpdateSchluessel(status.Endpunkte.UpdateSchluessel), angabe, meldung))
        return true;
    // What failed the check is not kept: nothing may install it later.
    QFile::remove(ziel);
    QFile::remove(ziel + QStringLiteral(".sig"));
    return false;
}

// A package counts only for the version being installed: an older package,
// however well signed, never replaces newer files.
bool paketGehoertZurVersion(const UpdPaket& p, const UpdateAngabe& angabe, const UpdVersion& version, QString& fehler)
{
    // The signed build must equal the offered version's ID exactly; newer packages are refused as
    // well as older ones.
    if (angabe.version == version.VersionsID)
        return true;
    fehler = QStringLiteral("Das Paket \"%1\" gehört zu Build %2, angeboten wird Version %3 (Build %4); es wird nicht installiert.")
                 .arg(p.UpdatePaketName)
                 .arg(angabe.version)
                 .arg(version.Versionsnummer)
                 .arg(version.VersionsID);
    return false;
}

bool paketInstallieren(const ProgrammStatus& status, const UpdPaket& p, const UpdVersion& version, const QList<UpdDatei>& dateien,
                       Dialoge& dialoge)
{
    const QString archiv = QDir(updateVerzeichnis(status)).filePath(p.UpdatePaketName);
    QString fehler;
    UpdateAngabe angabe;
    // The archive lies in the update folder since its download; it counts only with its signature, for this version.
    if (!DateiSignaturPruefen(archiv, UpdateSchluessel(status.Endpunkte.UpdateSchluessel), angabe, fehler)
        || !paketGehoertZurVersion(p, angabe, version, fehler)) {
        dialoge.fehler(fehler);
        return false;
    }
    // One temp folder per package, the ID padded to three digits: package 7 unpacks to
    // "update/temp007".
    const QString tmp = storage::TempVerzeichnis(status.KivoVerzeichnis, QStringLiteral("update/temp%1").arg(p.PaketID, 3, 10, QLatin1Char('0')));
    // Emptied and recreated so leftovers of an earlier run are not copied.
    QDir(tmp).removeRecursively();
    QDir().mkpath(tmp);
    const EntpackErgebnis e = ZipSicherEntpacken(archiv, QString(), tmp);
    if (e.fehler != EntpackFehler::Keiner) {
        dialoge.fehler(QStringLiteral("Fehler beim Entpacken des Updates!") + (e.eintrag.isEmpty() ? QString() : QStringLiteral("\n") + e.eintrag));
        QDir(tmp).removeRecursively();
        return false;
    }
    // Modes and dates are keyed by the paths below tmp, the same paths DateienKopieren meets.
    const GepackteDateien gepackt = GepackteDateienLesen(archiv, tmp);
    bool ok = true;
    // Each row of the package's file list is copied and each failure is shown; the temp folder is
    // removed afterwards in every case.
    for (const UpdDatei& d : dateien) {
        ok = DateienKopieren(tmp, d.Quelle, ZielAufloesen(d.Ziel, programmVerzeichnis(status), status.KivoVerzeichnis), d.MitUnterVerzeichnissen,
                             fehler, gepackt);
        if (!ok)
            dialoge.fehler(fehler);
    }
    QDir(tmp).removeRecursively();
    return ok;
}

} // namespace

int ProgrammBuild(const QString& programmVersion) { return programmVersion.section(QLatin1Char('.'), 3, 3).toInt(); }
QString ProgrammVersionstext(const QString& programmVersion) { return programmVersion.section(QLatin1Char('.'), 0, 2); }

UpdateErgebnis UpdateStarten(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, bool nurPruefen, const UpdateAblauf& ablauf)
{
    UpdateErgebnis r;
    // The step callback is optional; an empty one is skipped.
    auto schritt = [&](const QString& t) {
        if (ablauf.schritt)
            ablauf.schritt(t);
    };
    const QString infoName = QStringLiteral("KIVOOnlineUpdate.mdb");
    schritt(QStringLiteral("Programmupdateinfo..."));
    QString fehler;
    Netzfehler netz;
    UpdateAngabe infoAngabe;
    const int build = ProgrammBuild(status.ProgrammVersion);
    // Without an address nothing is downloaded and the result stays all false.
    if (status.Endpunkte.UpdateInfoAdresse.isEmpty()) {
        dialoge.fehler(QStringLiteral("Es ist keine Update-Adresse eingetragen ([Kanzlei] UpdateInfoAdresse)."));
        return r;
    }
    if (!signiertLaden(status, infoName, ablauf, infoAngabe, fehler, netz)) {
        // A transfer failure gets the download wording; a refused file gets the refusal text.
        dialoge.fehler(netz.art != Netzfehler::Art::Keiner ? downloadMeldung(netz) : fehler);
        return r;
    }
    // An old update information, however well signed, would offer nothing or hold back a newer one.
    if (infoAngabe.version < build) {
        dialoge.fehler(QStringLiteral("Die Update-Information reicht nur bis Build %1 und ist älter als das installierte Programm (Build %2); "
                                      "sie wird nicht verwendet.")
                           .arg(infoAngabe.version)
                           .arg(build));
        return r;
    }
    std::unique_ptr<storage::Datenbank> info;
    QList<UpdPaket> pakete;
    QHash<int, QList<UpdDatei>> dateien;
    try {
        // The info file is opened with the data module's password; errors while opening or reading
        // land in the DbFehler handler below.
        info = storage::Datenbank::oeffnen(QDir(updateVerzeichnis(status)).filePath(infoName), dm.Passwort(), storage::Datenbank::Modus::NurOeffnen,
                                           false);
        UpdateInfoSpeicher s(*info);
        const QList<UpdVersion> versionen = s.versionen();
        // The highest version ID in the table must be the build the signature names: a file signed
        // for 500 that lists 498 is refused. An empty table skips the check.
        int neueste = 0;
        for (const UpdVersion& v : versionen)
            neueste = qMax(neueste, v.VersionsID);
        if (!versionen.isEmpty() && neueste != infoAngabe.version) {
            dialoge.fehler(QStringLiteral("Die Update-Information passt nicht zu ihrer Signatur (signiert für Build %1, sie nennt Build %2); "
                                          "sie wird nicht verwendet.")
                               .arg(infoAngabe.version)
                               .arg(neueste));
            return r;
        }
        // Set only after the consistency check; the fetch date and version text are then stored,
        // which restarts the interval used by UpdatePruefungFaellig.
        r.infoGeladen = true;
        storage::EinstellungsSpeicher(dm.Bereich()).updateAbrufMerken(QDate::currentDate(), ProgrammVersionstext(status.ProgrammVersion));
        const bool beta = s.betaTester(status.MNr);
        // The beta flag from betaTester and the running build go to VersionWaehlen; when it
        // returns a version, its packages and their file lists are read while the database is
        // still open.
        r.version = VersionWaehlen(versionen, build, beta);
        if (r.version) {
            pakete = s.pakete(r.version->VersionsID);
            for (const UpdPaket& p : pakete)
                dateien.insert(p.PaketID, s.dateien(p.PaketID));
        }
        if (!r.version) {
            dialoge.information(QStringLiteral("Es liegt keine neue Programmversion online bereit!"));
            return r;
        }
        // A check-only run stops here with r.version set, without asking or downloading.
        if (nurPruefen)
            return r;
        QString frage = QStringLiteral("Möchten Sie die neue Programmversion \"%1\" herunterladen?").arg(r.version->Versionsnummer);
        if (beta)
            frage += QStringLiteral("\r(Bitte beachten Sie, dass es sich hierbei um eine Beta-Version handelt!)");
        if (!r.version->Beschreibung.isEmpty())
            frage += QStringLiteral("\r\rBeschreibung:\r") + r.version->Beschreibung;
        if (dialoge.frageJaNein(frage, MeldungsArt::Bestaetigung) != Antwort::Ja)
            return r;
    } catch (const storage::DbFehler& f) {
        dialoge.fehler(QStringLiteral("Die heruntergeladene Update-Information kann nicht gelesen werden.\n") + f.meldung());
        return r;
    }
    for (const UpdPaket& p : pakete) {
        // The name becomes a file name in the update folder and part of the download address, so
        // it is checked before use.
        if (!PaketnameZulaessig(p.UpdatePaketName)) {
            dialoge.fehler(QStringLiteral("Der Paketname \"%1\" ist nicht zulässig.").arg(p.UpdatePaketName));
            return r;
        }
        // A package that PaketNoetig reports as not needed is neither downloaded nor installed.
        if (!PaketNoetig(dateien.value(p.PaketID), programmVerzeichnis(status), status.KivoVerzeichnis))
            continue;
        schritt(QStringLiteral("Paket \"%1\" wird heruntergeladen").arg(p.UpdatePaketName));
        UpdateAngabe angabe;
        // All needed packages are downloaded and checked before any is installed; the first
        // failure ends the update with nothing copied.
        if (!signiertLaden(status, p.UpdatePaketName, ablauf, angabe, fehler, netz) || !paketGehoertZurVersion(p, angabe, *r.version, fehler)) {
            dialoge.fehler(QStringLiteral("Download war nicht erfolgreich!\n") + (netz.art != Netzfehler::Art::Keiner ? netz.text() : fehler));
            return r;
        }
        r.geladen << p.UpdatePaketName;
    }
    // Packages that were not needed stay as they are (their files are current).
    bool ok = true;
    // Only downloaded packages are installed, in list order; the first failing package stops the
    // loop.
    for (const UpdPaket& p : pakete)
        if (r.geladen.contains(p.UpdatePaketName) && !(ok = paketInstallieren(status, p, *r.version, dateien.value(p.PaketID), dialoge)))
            break;
    if (!ok) {
        dialoge.fehler(QStringLiteral("Programmupdate war nicht erfolgreich!"));
        return r;
    }
    // beenden tells the caller to quit, so the new files take effect on the next start.
    r.installiert = true;
    r.beenden = true;
    dialoge.information(QStringLiteral("Programmupdate erfolgreich durchgeführt.\r\rKlicken Sie auf OK, um KIVO-Online zu beenden.\r"
                                       "Starten Sie KIVO-Online dann neu, um mit der neuen Programmversion zu arbeiten!"));
    return r;
}

QDate LetzteUpdatePruefung(const ProgrammStatus& status, storage::TDataModule1& dm, const QDate& heute)
{
    storage::EinstellungsSpeicher s(dm.Bereich());
    const QDate letzte = s.letzterUpdateAbruf();
    // A stored date is returned as it is.
    if (letzte.isValid())
        return letzte;
    // On the very first call today is stored, so the first automatic check comes one interval
    // later rather than at once.
    s.updateAbrufMerken(heute, ProgrammVersionstext(status.ProgrammVersion));
    return heute;
}

bool UpdatePruefungFaellig(const ProgrammStatus& status, storage::TDataModule1& dm, const QDate& heute)
{
    // No automatic check when working online, read-only, without an address, or with an interval
    // of 0 or less.
    if (status.Online || status.NurLesen || status.Endpunkte.UpdateInfoAdresse.isEmpty() || status.Optionen.UpdateCheckIntervall <= 0)
        return false;
    // Due once the interval has passed: with an interval of 7 and a last check on day D, the check
    // is due from D+7 on.
    return LetzteUpdatePruefung(status, dm, heute).addDays(status.Optionen.UpdateCheckIntervall) <= heute;
}

} // namespace kivo
