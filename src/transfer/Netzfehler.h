#pragma once
#include <QString>

namespace kivo {

// What a failed transfer (FTP, mail, HTTPS) means for the user: one German
// sentence chosen by the kind of failure, the transfer library's own words
// kept for a details line only.
struct Netzfehler {
    enum class Art { Keiner, Unerreichbar, Anmeldung, Zertifikat, Verschluesselung, Abgelehnt, Abbruch, Lokal, Sonstiges };
    Art art = Art::Keiner;
    QString satz;      // "Der Server \"ftp.kanzlei.de\" ist nicht erreichbar."
    QString details;   // the library's text, may be empty

    // The sentence, and "Details: ..." on a line of its own when there are any.
    QString text() const;
};

// The sentence for a libcurl result code; server names the host the
// sentence speaks of, antwortCode is the server's reply code when known
// (HTTP status), bibliothekText the library's error buffer.
Netzfehler NetzfehlerDeuten(int curlCode, const QString& bibliothekText, const QString& server, long antwortCode = 0);

} // namespace kivo
