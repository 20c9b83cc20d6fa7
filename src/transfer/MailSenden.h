#pragma once
#include "common/Datentypen.h"

#include <QString>
#include <QStringList>

namespace kivo {

// One mail as the program sends it. Address lists are separated by ";".
struct Mail {
    QString an;
    QString cc;
    QString bcc;
    QString absender;
    QString betreff;
    QString text;
    QStringList anhaenge;   // files; names that do not exist are skipped
};

// Sends the mail through the firm's relay (MailRelayHost, port, STARTTLS,
// optional login of the [Kanzlei] settings) as MIME with the attachments;
// subject and file names travel encoded for mail headers, CR/LF never reach
// a header. A login (MailBenutzer) is only ever sent over STARTTLS: with
// credentials a relay without it, or MailStartTLS=aus, is refused before
// anything is sent; plain sending stays possible without credentials.
// False with the German reason on any error; connect time-out 3 s.
bool MailSenden(const tEndpunkte& endpunkte, const Mail& mail, QString& fehler);

// The recipients of an address list: split at ";", trimmed, without CR/LF, empty parts left out.
QStringList MailAdressen(const QString& liste);

// The address test of the dispatch form: "@" from the second character on,
// a "." from the "@" on, neither first nor last character a ".".
bool MailAdresseGueltig(const QString& adresse);

} // namespace kivo
