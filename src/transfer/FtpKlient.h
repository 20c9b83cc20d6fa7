#pragma once
#include "common/Datentypen.h"

#include <QString>
#include <QStringList>

typedef void CURL;

namespace kivo {

// A small FTP client over libcurl. One control connection is kept open
// between the calls; "current directory" is kept by the client and every
// call works relative to it.
class FtpKlient {
public:
    FtpKlient();
    ~FtpKlient();
    FtpKlient(const FtpKlient&) = delete;
    FtpKlient& operator=(const FtpKlient&) = delete;

    void setzeZugang(const QString& host, const QString& benutzer, const QString& passwort);
    // Applies the company's FTP settings (passive mode, proxy, TLS, ports, time-outs).
    void einrichten(const TFTPUebertragung& optionen, int verbindungsTimeoutMs);

    // Explicit TLS for every connection, whatever the options say, with the
    // server certificate checked (against caDatei when given, else the
    // system's store): the month file must not travel in the clear.
    void verschluesselungErzwingen(const QString& caDatei);

    bool verbinden();
    bool verbunden() const { return m_verbunden; }
    // Creates a directory (absolute path); false when the server refused.
    bool verzeichnisAnlegen(const QString& pfad);
    // Changes into an existing directory (absolute path).
    bool verzeichnisWechseln(const QString& pfad);
    // The server's answer to PWD in the current directory; empty on error.
    QString aktuellesVerzeichnis();
    // Whether the server reports pfad as its current directory (upper-cased,
    // a trailing "/" aside): a server may accept a change and stay elsewhere.
    bool stehtIn(const QString& pfad);
    bool hochladen(const QString& lokaleDatei, const QString& zielName);
    bool herunterladen(const QString& name, const QString& lokaleDatei);
    QStringList auflisten();
    bool loeschen(const QString& name);
    void trennen();

    // The German reason of the last failure with the library's text as a details line.
    const QString& letzterFehler() const { return m_fehler; }

private:
    QString url(const QString& pfad) const;
    bool ausfuehren(const QString& pfad, bool ohneDaten);
    void zuruecksetzen();

    CURL* m_curl = nullptr;
    QString m_host;
    QString m_benutzer;
    QString m_passwort;
    TFTPUebertragung m_optionen;
    int m_timeoutMs = 10000;
    QString m_verzeichnis = QStringLiteral("/");
    bool m_verbunden = false;
    QString m_fehler;
    QStringList m_antworten;    // server replies of the last call
    QString m_einrichtungsFehler;
    bool m_tlsPflicht = false;
    QString m_caDatei;
};

// FtpVerbindungEinrichten: the advisory firm's account with the company's settings,
// over FTPS unless the installation's FirmenFtpOhneTLS says plain FTP.
void FtpVerbindungEinrichten(FtpKlient& klient, const tEndpunkte& endpunkte, const TFTPUebertragung& optionen,
                             int verbindungsTimeoutMs = 10000);

// Captions of the proxy kinds, value = position + 1.
const QStringList& ProxyArten();

} // namespace kivo
