/*
 * Fetches import packages from "/ftp/<MNr>/import", unpacks them into the company's local import
 * folder, and lists that folder for the window. OnlineDatenHolen configures its own client through
 * einrichten and downloads each package. It unpacks each one through PaketEntpacken and deletes it
 * on the server only when both steps succeeded, so failed packages stay for a later attempt.
 * ImportVerzeichnisLaden lists the unpacked files without packages, and GroesseInKB formats their
 * sizes.
 */
#include "transfer/OnlineDaten.h"
#include "backup/ZipDatei.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/Pfade.h"
#include "transfer/FtpKlient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace kivo {

namespace {

bool istPaket(const QString& name)
{
    // The suffix after the last dot is compared case-insensitively: "a.Import" counts as a
    // package, while "a.import.zip" does not.
    return QFileInfo(name).suffix().toUpper() == QStringLiteral("IMPORT");
}

void einrichten(const ProgrammStatus& status, FtpKlient& klient)
{
    TFTPUebertragung optionen;   // the window's own client: no proxy, IPv4, read time-out 10 s
    // Only the passive-mode choice comes from the user's settings; the other fields are set here
    // or keep the TFTPUebertragung defaults.
    optionen.PassiveModus = status.Optionen.FTPUebertragung.PassiveModus;
    optionen.ProxyModus = 3;
    optionen.ReadTimeOut = 10000;
    FtpVerbindungEinrichten(klient, status.Endpunkte, optionen, 5000);
}

// Unpacks one downloaded package; the package file goes either way.
bool PaketEntpacken(const ProgrammStatus& status, Dialoge& dialoge, const QString& paket, const QString& ordner)
{
    // The local package is removed before the result is examined, so even a failed package is gone
    // locally; it stays on the server because the caller deletes it there only on success.
    const EntpackErgebnis e = ZipSicherEntpacken(paket, status.DatenbankPasswort, ordner);
    QFile::remove(paket);
    switch (e.fehler) {
    case EntpackFehler::Keiner: return true;
    // The archive held an entry whose path would lead out of the import folder.
    case EntpackFehler::UngueltigerName:
        dialoge.fehler(QStringLiteral("Es ist ein Fehler beim Entpacken der Datei \"%1\" aufgetreten!\nDer Eintrag zeigt aus dem Importverzeichnis heraus.")
                           .arg(e.eintrag));
        return false;
    case EntpackFehler::KeinPlatz:
        dialoge.fehler(QStringLiteral("Es ist ein Fehler beim Entpacken der Datei \"%1\" aufgetreten!\nEs fehlt freier Speicherplatz.")
                           .arg(QFileInfo(paket).fileName()));
        return false;
    // Any other error names the failing entry, or the package itself when no entry is known,
    // followed by the zip library's text.
    default:
        dialoge.fehler(QStringLiteral("Es ist ein Fehler beim Entpacken der Datei \"%1\" aufgetreten!\n%2")
                           .arg(e.eintrag.isEmpty() ? QFileInfo(paket).fileName() : e.eintrag, e.zipText));
        return false;
    }
}

} // namespace

bool OnlineDatenHolen(const ProgrammStatus& status, Dialoge& dialoge, const std::function<void(int stand, int gesamt)>& fortschritt)
{
    auto melden = [&](int stand, int gesamt) {
        if (fortschritt)
            fortschritt(stand, gesamt);
    };
    // Reports (1, 1) so progress shows activity before the listing is known.
    melden(1, 1);
    FtpKlient klient;
    einrichten(status, klient);
    // A failed connection and an unreachable folder are the only cases that return false.
    if (!klient.verbinden()) {
        dialoge.fehler(QStringLiteral("Es ist ein Fehler beim Verbinden zum ftp-Server aufgetreten!\n") + klient.letzterFehler());
        return false;
    }
    const QString basis = QStringLiteral("/ftp/") + status.MNr;
    const QString ziel = basis + QStringLiteral("/import");
    // The results of the create and change calls are ignored; stehtIn alone decides whether the
    // listing may go ahead.
    klient.verzeichnisAnlegen(basis);
    klient.verzeichnisAnlegen(ziel);
    klient.verzeichnisWechseln(ziel);
    if (!klient.stehtIn(ziel)) {
        klient.trennen();
        dialoge.fehler(QStringLiteral("Fehler beim Abruf der Dateien!"));
        return false;
    }
    const QStringList namen = klient.auflisten();
    const QString ordner = storage::ImportVerzeichnis(status.KivoVerzeichnis, status.Bereich, status.MNr);
    int fehler = 0;
    for (int i = 0; i < namen.size(); ++i) {
        // Progress counts every listed name, skipped ones included; three names give (1,3), (2,3),
        // (3,3).
        melden(i + 1, int(namen.size()));
        const QString& name = namen[i];
        // Names containing a slash or backslash are skipped, so the local path built from the name
        // stays inside ordner.
        if (!istPaket(name) || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
            continue;
        // The local folder is created only once a package is about to be written.
        QDir().mkpath(ordner);
        const QString paket = QDir(ordner).filePath(name);
        // Short-circuit order: unpack only after the download, and delete on the server only after
        // both succeeded; either failure counts once.
        if (klient.herunterladen(name, paket) && PaketEntpacken(status, dialoge, paket, ordner))
            klient.loeschen(name);
        else
            ++fehler;
    }
    klient.trennen();
    // The warning compares failures with all listed names, non-packages included, for example "1
    // von 5". The function still returns true.
    if (fehler > 0)
        dialoge.warnung(QStringLiteral("%1 von %2 Dateien konnten nicht abgeholt werden!").arg(fehler).arg(namen.size()));
    return true;
}

QList<ImportDateiEintrag> ImportVerzeichnisLaden(const ProgrammStatus& status)
{
    QList<ImportDateiEintrag> liste;
    const QDir ordner(storage::ImportVerzeichnis(status.KivoVerzeichnis, status.Bereich, status.MNr));
    // Lists plain files only, sorted by name; hidden files and still-packed packages are skipped
    // below.
    for (const QFileInfo& f : ordner.entryInfoList(QDir::Files, QDir::Name)) {
        if (f.fileName().startsWith(QLatin1Char('.')) || istPaket(f.fileName()))
            continue;
        liste << ImportDateiEintrag{f.fileName(), f.lastModified(), f.size(), f.absoluteFilePath()};
    }
    return liste;
}

QString GroesseInKB(qint64 bytes)
{
    // Uses the German locale with two decimals; 12345 bytes are 12345/1024 = 12.0556, shown as
    // "12,06 KB".
    return QLocale(QLocale::German).toString(double(bytes) / 1024.0, 'f', 2) + QStringLiteral(" KB");
}

} // namespace kivo
