/*
 * Drives FTP transfers through one libcurl easy handle and keeps the session state in the object.
 * setzeZugang and einrichten only store the login and options. verbinden then probes the server
 * root and sets m_verbunden, and every later operation returns false until that succeeds. Each
 * operation calls zuruecksetzen first, which resets the handle and reapplies the shared options,
 * then adds its own options and runs one request through ausfuehren. ausfuehren keeps the error
 * text and clears m_verbunden on connection-level failures. Commands with no data (MKD, CWD/PWD,
 * DELE) go out as quote commands around a body-less request. The current directory lives only in
 * m_verzeichnis.
 */
#include "transfer/FtpKlient.h"
#include "transfer/CurlProxy.h"
#include "transfer/Netzfehler.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>

namespace kivo {

namespace {

// Created as a function-local static in the constructor, so global initialisation runs once,
// before the first handle.
struct CurlStart {
    CurlStart() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// Collects every server reply line for aktuellesVerzeichnis; returning the full size keeps libcurl
// from aborting.
size_t antwortSammeln(char* daten, size_t groesse, size_t anzahl, void* ziel)
{
    auto* liste = static_cast<QStringList*>(ziel);
    *liste << QString::fromUtf8(daten, int(groesse * anzahl)).trimmed();
    return groesse * anzahl;
}

size_t inPuffer(char* daten, size_t groesse, size_t anzahl, void* ziel)
{
    static_cast<QByteArray*>(ziel)->append(daten, qsizetype(groesse * anzahl));
    return groesse * anzahl;
}

size_t inDatei(char* daten, size_t groesse, size_t anzahl, void* ziel)
{
    return size_t(static_cast<QFile*>(ziel)->write(daten, qint64(groesse * anzahl)));
}

size_t ausDatei(char* daten, size_t groesse, size_t anzahl, void* quelle)
{
    const qint64 n = static_cast<QFile*>(quelle)->read(daten, qint64(groesse * anzahl));
    // A read error aborts the upload; a count of 0 marks the end of the file.
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// Example: "daten" gives "/daten/", and "/" stays "/". The trailing slash lets file names be
// appended directly and makes libcurl treat the URL as a directory.
QString normalisieren(QString pfad)
{
    if (!pfad.startsWith(QLatin1Char('/')))
        pfad.prepend(QLatin1Char('/'));
    if (!pfad.endsWith(QLatin1Char('/')))
        pfad += QLatin1Char('/');
    return pfad;
}

} // namespace

// The order matters: einrichten looks up ProxyModus - 1, so mode 3 is "Kein Proxy".
const QStringList& ProxyArten()
{
    static const QStringList arten = {
        QStringLiteral("Custom Proxy"), QStringLiteral("Http Proxy with Ftp"), QStringLiteral("Kein Proxy"),
        QStringLiteral("NovellBorder"), QStringLiteral("Open"), QStringLiteral("Site"), QStringLiteral("Transparent"),
        QStringLiteral("User Host FireWall ID"), QStringLiteral("User Pass"), QStringLiteral("User Site")};
    return arten;
}

FtpKlient::FtpKlient()
{
    static CurlStart start;
    // m_curl may be null if init fails; the destructor checks for that.
    m_curl = curl_easy_init();
}

FtpKlient::~FtpKlient()
{
    if (m_curl)
        curl_easy_cleanup(m_curl);
}

void FtpKlient::setzeZugang(const QString& host, const QString& benutzer, const QString& passwort)
{
    m_host = host;
    m_benutzer = benutzer;
    m_passwort = passwort;
}

// A refusal is only stored here and reported by the next verbinden.
void FtpKlient::einrichten(const TFTPUebertragung& optionen, int verbindungsTimeoutMs)
{
    m_optionen = optionen;
    m_timeoutMs = verbindungsTimeoutMs;
    m_einrichtungsFehler.clear();
    // Proxy kinds that speak their own FTP login dialects have no
    // counterpart in the transfer library; refuse rather than go direct.
    switch (optionen.ProxyModus) {
    // Modes 2, 3 and 7 are accepted. Modes 1 to 10 otherwise get the error with the kind's name,
    // for example mode 5 names "Open". Values outside 1 to 10 pass without an error.
    case 2: case 3: case 7: break;
    default:
        if (optionen.ProxyModus >= 1 && optionen.ProxyModus <= 10)
            m_einrichtungsFehler = QStringLiteral("Die Proxy-Art \"%1\" wird nicht unterstützt.")
                                       .arg(ProxyArten().value(optionen.ProxyModus - 1));
    }
}

void FtpKlient::verschluesselungErzwingen(const QString& caDatei)
{
    m_tlsPflicht = true;
    m_caDatei = caDatei;
}

QString FtpKlient::url(const QString& pfad) const
{
    QUrl u;
    // UseTLS 1 means implicit TLS through the scheme; 2 and 3 are handled in zuruecksetzen.
    u.setScheme(m_optionen.UseTLS == 1 ? QStringLiteral("ftps") : QStringLiteral("ftp"));
    QString host = m_host;
    int port = m_optionen.TransferPort > 0 ? m_optionen.TransferPort : 21;
    const int doppelpunkt = host.lastIndexOf(QLatin1Char(':'));
    // A ":port" suffix overrides the configured port: "srv:2121" gives host "srv" and port 2121. A
    // host containing ']' (a bracketed IPv6 address) is kept whole.
    if (doppelpunkt > 0 && !host.contains(QLatin1Char(']'))) {
        bool ok = false;
        const int p = host.mid(doppelpunkt + 1).toInt(&ok);
        if (ok) {
            port = p;
            host = host.left(doppelpunkt);
        }
    }
    u.setHost(host);
    u.setPort(port);
    u.setPath(pfad);
    return QString::fromLatin1(u.toEncoded());
}

void FtpKlient::zuruecksetzen()
{
    // curl_easy_reset clears the previous operation's options (upload, quote, no-body, callbacks)
    // but keeps open connections, so the control connection can be reused.
    curl_easy_reset(m_curl);
    m_antworten.clear();
    curl_easy_setopt(m_curl, CURLOPT_USERNAME, m_benutzer.toUtf8().constData());
    curl_easy_setopt(m_curl, CURLOPT_PASSWORD, m_passwort.toUtf8().constData());
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, long(m_timeoutMs));
    curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, 0L);   // binary
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, antwortSammeln);
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, &m_antworten);
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    // With NOCWD every path goes to the server in full, so the server's working directory is never
    // relied on.
    curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    if (!m_optionen.PassiveModus)
        curl_easy_setopt(m_curl, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(m_curl, CURLOPT_FTP_SKIP_PASV_IP, m_optionen.PassiveUseControlHost ? 1L : 0L);
    curl_easy_setopt(m_curl, CURLOPT_FTP_USE_EPSV, m_optionen.UseExtensionDataPort ? 1L : 0L);
    // IPVersion 1 resolves IPv6 only; any other value resolves IPv4 only.
    if (m_optionen.IPVersion == 1)
        curl_easy_setopt(m_curl, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V6));
    else
        curl_easy_setopt(m_curl, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    if (m_optionen.TransferTimeout > 0)
        curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, long(m_optionen.TransferTimeout));
    if (m_optionen.ReadTimeOut > 0) {
        // No progress for the read time-out ends the transfer.
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // The milliseconds become whole seconds, at least 1: 2500 gives 2 and 300 gives 1.
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, long(qMax(1, m_optionen.ReadTimeOut / 1000)));
    }
    if (!m_optionen.Account.isEmpty())
        curl_easy_setopt(m_curl, CURLOPT_FTP_ACCOUNT, m_optionen.Account.toUtf8().constData());
    if (m_optionen.UseTLS == 2 || m_optionen.UseTLS == 3) {
        // Explicit TLS: never fall back to a plain connection once TLS was asked for.
        curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        // AuthCmd 1 sends AUTH SSL; any other value leaves libcurl's default order.
        curl_easy_setopt(m_curl, CURLOPT_FTPSSLAUTH, m_optionen.AuthCmd == 1 ? long(CURLFTPAUTH_SSL) : long(CURLFTPAUTH_DEFAULT));
        if (m_optionen.UseCCC)
            curl_easy_setopt(m_curl, CURLOPT_FTP_SSL_CCC, long(CURLFTPSSL_CCC_PASSIVE));
    }
    // This applies even when UseTLS is 0, and it adds peer and host-name checks; without a CA file
    // libcurl uses its default store.
    if (m_tlsPflicht) {
        curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!m_caDatei.isEmpty())
            curl_easy_setopt(m_curl, CURLOPT_CAINFO, QFile::encodeName(m_caDatei).constData());
    }
    CurlProxySetzen(m_curl, m_optionen, m_optionen.ProxyModus == 2);
}

bool FtpKlient::ausfuehren(const QString& pfad, bool ohneDaten)
{
    curl_easy_setopt(m_curl, CURLOPT_URL, url(pfad).toUtf8().constData());
    if (ohneDaten)
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    // Every operation resets the handle before its next perform, so libcurl never writes into this
    // buffer after it goes out of scope.
    char puffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, puffer);
    const CURLcode rc = curl_easy_perform(m_curl);
    if (rc != CURLE_OK) {
        m_fehler = NetzfehlerDeuten(rc, QString::fromUtf8(puffer), QUrl(url(pfad)).host()).text();
        // Only these codes count as a lost connection. Other failures, such as a missing file,
        // keep m_verbunden set so the next operation is still tried.
        if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_OPERATION_TIMEDOUT || rc == CURLE_LOGIN_DENIED
            || rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_USE_SSL_FAILED)
            m_verbunden = false;
        return false;
    }
    m_fehler.clear();
    return true;
}

bool FtpKlient::verbinden()
{
    if (!m_einrichtungsFehler.isEmpty()) {
        m_fehler = m_einrichtungsFehler;
        return false;
    }
    zuruecksetzen();
    m_verzeichnis = QStringLiteral("/");
    // A body-less request to "/" checks reachability and login without a transfer.
    m_verbunden = ausfuehren(QStringLiteral("/"), true);
    return m_verbunden;
}

bool FtpKlient::verzeichnisAnlegen(const QString& pfad)
{
    if (!m_verbunden)
        return false;
    zuruecksetzen();
    // The path is sent as given and is not joined to m_verzeichnis. A failing quote command fails
    // the whole request.
    struct curl_slist* befehle = curl_slist_append(nullptr, ("MKD " + pfad).toUtf8().constData());
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, befehle);
    const bool ok = ausfuehren(QStringLiteral("/"), true);
    curl_slist_free_all(befehle);
    return ok;
}

bool FtpKlient::verzeichnisWechseln(const QString& pfad)
{
    if (!m_verbunden)
        return false;
    zuruecksetzen();
    // SINGLECWD makes libcurl really change into the target, so a missing directory fails;
    // m_verzeichnis changes only on success.
    curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    const QString ziel = normalisieren(pfad);
    if (!ausfuehren(ziel, true))
        return false;
    m_verzeichnis = ziel;
    return true;
}

QString FtpKlient::aktuellesVerzeichnis()
{
    if (!m_verbunden)
        return QString();
    zuruecksetzen();
    // The server's directory is not kept between requests, so CWD is sent again before PWD.
    struct curl_slist* befehle = curl_slist_append(nullptr, ("CWD " + m_verzeichnis).toUtf8().constData());
    befehle = curl_slist_append(befehle, "PWD");
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, befehle);
    const bool ok = ausfuehren(QStringLiteral("/"), true);
    curl_slist_free_all(befehle);
    if (!ok)
        return QString();
    // 257 "<path>" is the reply to PWD.
    for (const QString& zeile : m_antworten)
        if (zeile.startsWith(QStringLiteral("257"))) {
            // The text between the first and last quote, with doubled quotes undone: 257 "/a""b"
            // gives /a"b.
            const int a = zeile.indexOf(QLatin1Char('"'));
            const int e = zeile.lastIndexOf(QLatin1Char('"'));
            if (a >= 0 && e > a)
                return zeile.mid(a + 1, e - a - 1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        }
    return QString();
}

bool FtpKlient::stehtIn(const QString& pfad)
{
    QString aktuell = aktuellesVerzeichnis();
    // The trailing slash is chopped except on the root. The comparison ignores case, and an empty
    // reply (failure) never matches.
    if (aktuell.size() > 1 && aktuell.endsWith(QLatin1Char('/')))
        aktuell.chop(1);
    return !aktuell.isEmpty() && aktuell.toUpper() == pfad.toUpper();
}

bool FtpKlient::hochladen(const QString& lokaleDatei, const QString& zielName)
{
    if (!m_verbunden)
        return false;
    QFile datei(lokaleDatei);
    if (!datei.open(QIODevice::ReadOnly)) {
        m_fehler = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(lokaleDatei);
        return false;
    }
    zuruecksetzen();
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, ausDatei);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, &datei);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(datei.size()));
    // m_verzeichnis ends in '/', so "/daten/" and "x.csv" give "/daten/x.csv"; before any change
    // of directory it is "/".
    return ausfuehren(m_verzeichnis + zielName, false);
}

bool FtpKlient::herunterladen(const QString& name, const QString& lokaleDatei)
{
    if (!m_verbunden)
        return false;
    QFile datei(lokaleDatei);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_fehler = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(lokaleDatei);
        return false;
    }
    zuruecksetzen();
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, inDatei);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &datei);
    const bool ok = ausfuehren(m_verzeichnis + name, false);
    // The file is closed before removal, so a failed download leaves no partial file behind.
    datei.close();
    if (!ok)
        QFile::remove(lokaleDatei);
    return ok;
}

QStringList FtpKlient::auflisten()
{
    if (!m_verbunden)
        return {};
    zuruecksetzen();
    QByteArray puffer;
    // DIRLISTONLY asks for bare names, one per line.
    curl_easy_setopt(m_curl, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, inPuffer);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &puffer);
    if (!ausfuehren(m_verzeichnis, false))
        return {};
    QStringList namen;
    for (const QByteArray& zeile : puffer.split('\n')) {
        // trimmed() also removes the '\r' of CR LF line ends.
        const QString name = QString::fromUtf8(zeile).trimmed();
        if (!name.isEmpty())
            namen << name;
    }
    return namen;
}

bool FtpKlient::loeschen(const QString& name)
{
    if (!m_verbunden)
        return false;
    zuruecksetzen();
    struct curl_slist* befehle = curl_slist_append(nullptr, ("DELE " + m_verzeichnis + name).toUtf8().constData());
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, befehle);
    const bool ok = ausfuehren(QStringLiteral("/"), true);
    curl_slist_free_all(befehle);
    return ok;
}

void FtpKlient::trennen()
{
    // A fresh handle closes the kept control connection.
    if (m_curl)
        curl_easy_cleanup(m_curl);
    // The new handle starts without options or connection, and m_verbunden false forces a new
    // verbinden.
    m_curl = curl_easy_init();
    m_verbunden = false;
}

void FtpVerbindungEinrichten(FtpKlient& klient, const tEndpunkte& endpunkte, const TFTPUebertragung& optionen,
                             int verbindungsTimeoutMs)
{
    klient.setzeZugang(endpunkte.FirmenFtpHost, endpunkte.FirmenFtpBenutzer, endpunkte.FirmenFtpPasswort);
    TFTPUebertragung o = optionen;
    // HOST and MLST are switched off for the firm's server.
    o.UseHost = false;
    o.UseMLIS = false;
    klient.einrichten(o, verbindungsTimeoutMs);
    // Month files, backups and import packages never travel in the clear
    // unless the firm's server setting says so.
    if (!endpunkte.FirmenFtpOhneTls)
        klient.verschluesselungErzwingen(endpunkte.FirmenFtpZertifikat);
}

} // namespace kivo
