/*
 * Downloads one file over HTTPS with libcurl into a QSaveFile, so the target only appears after a
 * complete transfer. A Transfer record is the user pointer for both callbacks: schreiben appends
 * received bytes to the save file, melden forwards progress. Certificate checks, timeouts and the
 * proxy are set on the handle before curl_easy_perform; a failure is then turned into a Netzfehler
 * by NetzfehlerDeuten.
 */
#include "update/Herunterladen.h"
#include "transfer/CurlProxy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

namespace kivo {

namespace {

// Shared by the write and progress callbacks through libcurl's user pointers; it points at objects
// on DateiHerunterladen's stack, valid only during curl_easy_perform.
struct Transfer {
    QSaveFile* datei = nullptr;
    const std::function<void(qint64, qint64)>* fortschritt = nullptr;
};

size_t schreiben(char* daten, size_t groesse, size_t anzahl, void* ziel)
{
    auto* t = static_cast<Transfer*>(ziel);
    const qint64 n = qint64(groesse * anzahl);
    // Returning fewer bytes than were handed in makes libcurl abort with a write error, so a
    // failed disk write ends the download.
    return t->datei->write(daten, n) == n ? size_t(n) : 0;
}

// libcurl passes the total before the received count; the user callback gets them as received,
// expected. The total is 0 while the size is unknown. Returning 0 lets the transfer go on.
int melden(void* ziel, curl_off_t gesamt, curl_off_t geladen, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(ziel);
    if (t->fortschritt && *t->fortschritt)
        (*t->fortschritt)(qint64(geladen), qint64(gesamt));
    return 0;
}

} // namespace

QString AdresseDaneben(const QString& infoAdresse, const QString& name)
{
    // Resolves name relative to the info address, so a bare name replaces the last path segment; a
    // name with its own scheme is kept as it is.
    return QUrl(infoAdresse).resolved(QUrl(name)).toString();
}

bool DateiHerunterladen(const QString& adresse, const QString& ziel, const QString& caDatei, Netzfehler& fehler,
                        const std::function<void(qint64, qint64)>& fortschritt, const TFTPUebertragung& verbindung)
{
    auto scheitern = [&](Netzfehler::Art art, const QString& satz) {
        fehler = Netzfehler{art, satz, QString()};
        return false;
    };
    // Checked before any folder, file or connection is made.
    if (!adresse.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return scheitern(Netzfehler::Art::Verschluesselung,
                         QStringLiteral("Die Update-Adresse \"%1\" ist keine HTTPS-Adresse; Programmupdates werden nur verschlüsselt über "
                                        "HTTPS geladen. Tragen Sie unter [Kanzlei] UpdateInfoAdresse eine Adresse ein, die mit https:// beginnt.")
                             .arg(adresse));
    // Creates the target's folder; a failure here shows up as the open error below.
    QDir().mkpath(QFileInfo(ziel).absolutePath());
    QSaveFile datei(ziel);
    if (!datei.open(QIODevice::WriteOnly))
        return scheitern(Netzfehler::Art::Lokal, QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(ziel));
    CURL* curl = curl_easy_init();
    if (!curl)
        return scheitern(Netzfehler::Art::Lokal, QStringLiteral("Die Verbindung konnte nicht vorbereitet werden."));
    Transfer t{&datei, &fortschritt};
    char puffer[CURL_ERROR_SIZE] = {0};
    const QByteArray url = adresse.toUtf8();
    const QByteArray ca = caDatei.toLocal8Bit();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Only HTTPS is allowed and redirects are not followed, so the transfer cannot move to another
    // protocol or host.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caDatei.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    // HTTP status 400 and above counts as failure, so an error page is never saved as the file.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    // Aborts when fewer than 1 byte per second arrives for 60 seconds.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "KIVO-Online Update");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, schreiben);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, melden);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // Must be 0, or libcurl never calls the progress callback.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, puffer);
    CurlProxySetzen(curl, verbindung, verbindung.ProxyModus != 3);
    const CURLcode rc = curl_easy_perform(curl);
    long antwort = 0;
    // Read before cleanup frees the handle; it goes to NetzfehlerDeuten together with the curl
    // code and the error text.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &antwort);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK) {
        // Discards the partly written temporary file, so no target file is left.
        datei.cancelWriting();
        fehler = NetzfehlerDeuten(rc, QString::fromUtf8(puffer), QUrl(adresse).host(), antwort);
        fehler.details = adresse + QStringLiteral(": ") + fehler.details;
        return false;
    }
    if (!datei.commit())
        return scheitern(Netzfehler::Art::Lokal, QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(ziel));
    return true;
}

} // namespace kivo
