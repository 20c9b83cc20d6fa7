/*
 * Turns a libcurl result code into a Netzfehler: a kind, a German sentence that names the server
 * when one is given, and the library's own text kept as details. The switch groups related codes
 * under one sentence and one Art. HTTP errors are refined by the reply code. text() joins the
 * sentence and the details for display.
 */
#include "transfer/Netzfehler.h"

#include <curl/curl.h>

namespace kivo {

QString Netzfehler::text() const
{
    // Without details only the sentence is returned; otherwise "Details: ..." follows on a second
    // line.
    return details.isEmpty() ? satz : satz + QStringLiteral("\nDetails: ") + details;
}

Netzfehler NetzfehlerDeuten(int curlCode, const QString& bibliothekText, const QString& server, long antwortCode)
{
    using A = Netzfehler::Art;
    // German needs two phrasings, one as the subject and one after "zum". An empty server name
    // leaves the quoted name out of both.
    const QString s = server.isEmpty() ? QStringLiteral("Der Server") : QStringLiteral("Der Server \"%1\"").arg(server);
    const QString zum = server.isEmpty() ? QStringLiteral("zum Server") : QStringLiteral("zum Server \"%1\"").arg(server);
    Netzfehler f;
    // The library's error buffer is preferred. If it is blank after trimming, the standard text
    // from curl_easy_strerror for the code is used instead.
    f.details = bibliothekText.trimmed();
    if (f.details.isEmpty())
        f.details = QString::fromUtf8(curl_easy_strerror(CURLcode(curlCode)));
    auto setzen = [&](A art, const QString& satz) {
        f.art = art;
        f.satz = satz;
    };
    switch (CURLcode(curlCode)) {
    // Success returns a default Netzfehler (Art Keiner, empty sentence and details) and discards
    // the details set above.
    case CURLE_OK: return Netzfehler();
    case CURLE_COULDNT_RESOLVE_HOST: setzen(A::Unerreichbar, s + QStringLiteral(" ist nicht erreichbar (der Name ist nicht bekannt).")); break;
    case CURLE_COULDNT_RESOLVE_PROXY: setzen(A::Unerreichbar, QStringLiteral("Der Proxy-Server ist nicht erreichbar (der Name ist nicht bekannt).")); break;
    case CURLE_COULDNT_CONNECT: setzen(A::Unerreichbar, s + QStringLiteral(" ist nicht erreichbar.")); break;
    case CURLE_OPERATION_TIMEDOUT: setzen(A::Unerreichbar, s + QStringLiteral(" antwortet nicht (Zeitüberschreitung).")); break;
    // Both authentication codes get the same Anmeldung sentence.
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR: setzen(A::Anmeldung, QStringLiteral("Benutzername oder Kennwort wurden abgelehnt.")); break;
    // Failed verification, issuer, pinned-key and certificate-status errors are all reported as an
    // untrusted certificate.
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: setzen(A::Zertifikat, QStringLiteral("Das Zertifikat des Servers ist nicht vertrauenswürdig.")); break;
    case CURLE_SSL_CACERT_BADFILE:
        setzen(A::Zertifikat, QStringLiteral("Die Zertifikatsdatei für den Server kann nicht gelesen werden; das Zertifikat des Servers lässt sich "
                                             "nicht prüfen."));
        break;
    case CURLE_SSL_CONNECT_ERROR: setzen(A::Verschluesselung, QStringLiteral("Die verschlüsselte Verbindung %1 ist nicht zustande gekommen.").arg(zum)); break;
    case CURLE_USE_SSL_FAILED: setzen(A::Verschluesselung, s + QStringLiteral(" bietet keine verschlüsselte Verbindung an.")); break;
    case CURLE_REMOTE_ACCESS_DENIED: setzen(A::Abgelehnt, s + QStringLiteral(" hat den Zugriff verweigert.")); break;
    case CURLE_UPLOAD_FAILED: setzen(A::Abgelehnt, s + QStringLiteral(" hat das Speichern der Datei abgelehnt.")); break;
    case CURLE_QUOTE_ERROR: setzen(A::Abgelehnt, s + QStringLiteral(" hat einen Befehl abgelehnt.")); break;
    case CURLE_REMOTE_DISK_FULL: setzen(A::Abgelehnt, QStringLiteral("Auf dem Server ist kein Platz mehr frei.")); break;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE: setzen(A::Abgelehnt, QStringLiteral("Die Datei gibt es auf dem Server nicht.")); break;
    // Refined by antwortCode, which defaults to 0. For example, 404 gives the file-missing
    // sentence with "(HTTP 404)"; a missing code falls to the last branch as "(HTTP 0)".
    case CURLE_HTTP_RETURNED_ERROR:
        if (antwortCode == 404 || antwortCode == 410)
            setzen(A::Abgelehnt, QStringLiteral("Die Datei gibt es auf dem Server nicht (HTTP %1).").arg(antwortCode));
        else if (antwortCode == 401 || antwortCode == 407)
            setzen(A::Anmeldung, QStringLiteral("Benutzername oder Kennwort wurden abgelehnt (HTTP %1).").arg(antwortCode));
        else if (antwortCode == 403)
            setzen(A::Abgelehnt, s + QStringLiteral(" hat den Zugriff verweigert (HTTP 403)."));
        else
            setzen(A::Abgelehnt, s + QStringLiteral(" hat die Anfrage abgelehnt (HTTP %1).").arg(antwortCode));
        break;
    // Each of these codes concerns the separate FTP data connection, so the sentence points at
    // passive mode or a firewall.
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_PORT_FAILED:
        setzen(A::Abbruch, QStringLiteral("Die Datenverbindung %1 ist nicht zustande gekommen (passiver Modus oder Firewall prüfen).").arg(zum));
        break;
    case CURLE_SEND_ERROR: setzen(A::Abbruch, QStringLiteral("Die Übertragung %1 ist gescheitert.").arg(zum)); break;
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY: setzen(A::Abbruch, QStringLiteral("Die Verbindung %1 ist abgebrochen.").arg(zum)); break;
    // Lokal covers failures on this machine: writing received data, reading the file to send, and
    // an abort by the program's own callback.
    case CURLE_WRITE_ERROR: setzen(A::Lokal, QStringLiteral("Die empfangenen Daten konnten nicht gespeichert werden.")); break;
    case CURLE_READ_ERROR: setzen(A::Lokal, QStringLiteral("Die zu sendende Datei konnte nicht gelesen werden.")); break;
    case CURLE_ABORTED_BY_CALLBACK: setzen(A::Lokal, QStringLiteral("Die Übertragung wurde abgebrochen.")); break;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: setzen(A::Sonstiges, QStringLiteral("Die Adresse des Servers ist ungültig.")); break;
    // Any code not listed gets a general sentence of kind Sonstiges; the details still carry the
    // library's text.
    default: setzen(A::Sonstiges, QStringLiteral("Die Übertragung %1 ist fehlgeschlagen.").arg(zum)); break;
    }
    return f;
}

} // namespace kivo
