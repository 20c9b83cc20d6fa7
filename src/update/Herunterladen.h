#pragma once
#include "common/Datentypen.h"
#include "transfer/Netzfehler.h"

#include <QString>
#include <functional>

namespace kivo {

// Fetches an HTTPS address into a file (under a temporary name, renamed when
// complete; a broken transfer leaves no file). The server's certificate is
// checked, against the CA file when one is given. fortschritt(received, expected).
// The proxy of the transfer options is used unless its mode is 3 ("Kein Proxy").
// fehler: what went wrong in German, by kind (an address that is not HTTPS
// is refused before any connection).
bool DateiHerunterladen(const QString& adresse, const QString& ziel, const QString& caDatei, Netzfehler& fehler,
                        const std::function<void(qint64, qint64)>& fortschritt = {},
                        const TFTPUebertragung& verbindung = TFTPUebertragung());

// The address of a file beside the update information (a bare name resolved against its address).
QString AdresseDaneben(const QString& infoAdresse, const QString& name);

} // namespace kivo
