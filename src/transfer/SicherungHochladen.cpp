/*
 * Uploads a backup file to "/ftp/<MNr>" with the user's FTP settings. It reports steps 0 to 3 to
 * schritt and every outcome through the dialogs. Unlike the month upload, it writes no log row and
 * does not confirm the directory with stehtIn after changing into it.
 */
#include "transfer/SicherungHochladen.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "transfer/FtpKlient.h"
#include "transfer/Verbindungstest.h"

#include <QFileInfo>

namespace kivo {

bool SicherungHochladen(const ProgrammStatus& status, Dialoge& dialoge, const QString& datei,
                        const std::function<void(const QString& schritt, int stand)>& schritt)
{
    // Read-only sessions are refused before any connection.
    if (status.NurLesen) {
        dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    auto melden = [&](const QString& text, int stand) {
        if (schritt)
            schritt(text, stand);
    };
    melden(QStringLiteral("Daten werden vorbereitet..."), 0);
    FtpKlient klient;
    FtpVerbindungEinrichten(klient, status.Endpunkte, status.Optionen.FTPUebertragung, 5000);
    melden(QStringLiteral("Verbindung zum Server wird hergestellt..."), 1);
    // A lambda, so the client's error is read at the moment a message is shown, after the call
    // that failed; an empty error adds nothing.
    auto grund = [&] { return klient.letzterFehler().isEmpty() ? QString() : QLatin1Char('\n') + klient.letzterFehler(); };
    // Both verbinden() and verbunden() must hold before the directory steps.
    if (!klient.verbinden() || !klient.verbunden()) {
        dialoge.fehler(QStringLiteral("Es ist ein Fehler beim Verbinden zum ftp-Server aufgetreten!") + grund());
        return false;
    }
    melden(QStringLiteral("Datensicherung wird übertragen..."), 2);
    const QString ziel = QStringLiteral("/ftp/") + status.MNr;
    klient.verzeichnisAnlegen(QStringLiteral("/ftp"));   // both usually there already
    klient.verzeichnisAnlegen(ziel);
    // Stops at the first failure; the file is stored under its base name and replaces a file of
    // that name.
    const bool ok = klient.verzeichnisWechseln(ziel) && klient.hochladen(datei, QFileInfo(datei).fileName());
    if (!ok) {
        dialoge.fehler(QStringLiteral("Es ist ein Fehler beim Übertragen der Datensicherung aufgetreten!") + grund());
        return false;
    }
    // Step 3 with empty text signals completion.
    melden(QString(), 3);
    dialoge.information(QStringLiteral("Die Datensicherung wurde erfolgreich übertragen!"));
    return true;
}

} // namespace kivo
