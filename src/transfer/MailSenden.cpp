/*
 * Sends one plain-text mail with file attachments through an SMTP relay using libcurl. MailSenden
 * checks the settings and recipients before any connection, sets up the connection, then builds
 * the envelope, the header list and a MIME body and performs the transfer once. Curl keeps every
 * libcurl object it allocates, so each early return frees them. The helpers keep header values on
 * one line and encode those that are not plain ASCII.
 */
#include "transfer/MailSenden.h"
#include "transfer/Netzfehler.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPair>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

namespace kivo {

namespace {

QString ohneZeilenumbruch(QString text)
{
    // Removing CR and LF keeps a value from starting a new header line.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// RFC 2047 encoded word for header texts that are not plain ASCII.
QByteArray kopfText(const QString& text)
{
    const QString t = ohneZeilenumbruch(text);
    bool ascii = true;
    for (QChar c : t)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (ascii)
        return t.toLatin1();
    return "=?UTF-8?B?" + t.toUtf8().toBase64() + "?=";
}

// The file name parameter: plain when it is plain ASCII, else in the
// RFC 2231 form every current mail reader decodes.
QByteArray dateinamenParameter(const QString& name)
{
    bool einfach = true;
    for (QChar c : name)
        einfach = einfach && c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'"' && c != u'\\';
    if (einfach)
        return "attachment; filename=\"" + name.toLatin1() + '"';
    // For example, "Übersicht.pdf" becomes filename*=UTF-8''%C3%9Cbersicht.pdf.
    return "attachment; filename*=UTF-8''" + QUrl::toPercentEncoding(name);
}

// RFC 5322 date: "Tue, 15 Dec 2026 21:59:50 +0100".
QByteArray datumKopf()
{
    const QDateTime jetzt = QDateTime::currentDateTime();
    // The offset is in minutes: +3600 s gives 60 and "+0100", while -5400 s gives -90 and "-0130".
    const int versatz = jetzt.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3").arg(versatz < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(versatz) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(versatz) % 60, 2, 10, QLatin1Char('0'));
    // The C locale keeps day and month names in English whatever the system's language.
    return (QLocale::c().toString(jetzt, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone).toLatin1();
}

// Owns the easy handle, the MIME tree and both lists for one send. h is null when libcurl could
// not start, which MailSenden checks first.
class Curl {
public:
    Curl() : h(curl_easy_init()) {}
    ~Curl()
    {
        curl_slist_free_all(kopf);
        curl_slist_free_all(empfaenger);
        if (mime)
            curl_mime_free(mime);
        if (h)
            curl_easy_cleanup(h);
    }
    CURL* h;
    curl_mime* mime = nullptr;
    curl_slist* kopf = nullptr;
    curl_slist* empfaenger = nullptr;
};

// The relay's host and port: "host:port" in the setting wins over MailPort.
QPair<QString, int> relayAdresse(const tEndpunkte& e)
{
    QString host = e.MailRelayHost.trimmed();
    int port = e.MailPort;
    // Only a colon after the first character with a number behind it counts: "relay:2525" gives
    // relay and port 2525, while "relay:smtp" keeps the whole text and uses MailPort.
    const int doppelpunkt = host.lastIndexOf(QLatin1Char(':'));
    if (doppelpunkt > 0) {
        bool ok = false;
        const int p = host.mid(doppelpunkt + 1).toInt(&ok);
        if (ok) {
            port = p;
            host = host.left(doppelpunkt);
        }
    }
    return {host, port};
}

void verbindungEinrichten(CURL* h, const tEndpunkte& e)
{
    const auto [host, port] = relayAdresse(e);
    curl_easy_setopt(h, CURLOPT_URL, QStringLiteral("smtp://%1:%2").arg(host).arg(port).toUtf8().constData());
    // Allows three seconds to connect and two minutes for the whole send.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, 3000L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // An empty proxy turns off any proxy, including one set in the environment.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    // A login goes out only encrypted: with credentials STARTTLS is required
    // whatever the setting says (a relay that does not offer it is refused).
    if (e.MailStartTls == tEndpunkte::StartTls::Pflicht || !e.MailBenutzer.isEmpty())
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    else if (e.MailStartTls == tEndpunkte::StartTls::WennAngeboten)
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    // Without a file, the library's default CA store checks the relay.
    if (!e.MailZertifikat.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, QFile::encodeName(e.MailZertifikat).constData());
    if (!e.MailBenutzer.isEmpty()) {
        // libcurl copies string options, so the temporary UTF-8 buffers may be freed at once.
        curl_easy_setopt(h, CURLOPT_USERNAME, e.MailBenutzer.toUtf8().constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, e.MailPasswort.toUtf8().constData());
    }
}

} // namespace

QStringList MailAdressen(const QString& liste)
{
    QStringList adressen;
    for (const QString& teil : ohneZeilenumbruch(liste).split(QLatin1Char(';'))) {
        const QString a = teil.trimmed();
        if (!a.isEmpty())
            adressen << a;
    }
    return adressen;
}

bool MailAdresseGueltig(const QString& adresse)
{
    const int at = adresse.indexOf(QLatin1Char('@'));
    // A rough check: an '@' not at the start, a '.' after it, and no '.' at either end. "a@b" and
    // "@b.de" fail.
    return at >= 1 && adresse.indexOf(QLatin1Char('.'), at) >= 0 && !adresse.startsWith(QLatin1Char('.'))
        && !adresse.endsWith(QLatin1Char('.'));
}

bool MailSenden(const tEndpunkte& endpunkte, const Mail& mail, QString& fehler)
{
    Curl c;
    if (!c.h) {
        fehler = QStringLiteral("Die Mail-Bibliothek lässt sich nicht starten.");
        return false;
    }
    const QString relay = relayAdresse(endpunkte).first;
    // Refused before connecting: credentials with STARTTLS off would be forced to TLS by
    // verbindungEinrichten, and this message says why instead.
    if (!endpunkte.MailBenutzer.isEmpty() && endpunkte.MailStartTls == tEndpunkte::StartTls::Aus) {
        fehler = QStringLiteral("Für den Mailserver \"%1\" sind Benutzername und Kennwort eingetragen, die Verschlüsselung (MailStartTLS) ist "
                                "aber ausgeschaltet. Zugangsdaten werden nur verschlüsselt gesendet; die E-Mail wurde nicht versendet.")
                     .arg(relay);
        return false;
    }
    const QStringList an = MailAdressen(mail.an), cc = MailAdressen(mail.cc), bcc = MailAdressen(mail.bcc);
    const QString absender = ohneZeilenumbruch(mail.absender).trimmed();
    if (an.isEmpty() && cc.isEmpty() && bcc.isEmpty()) {
        fehler = QStringLiteral("Es ist kein Empfänger angegeben.");
        return false;
    }
    verbindungEinrichten(c.h, endpunkte);
    curl_easy_setopt(c.h, CURLOPT_MAIL_FROM, ("<" + absender + ">").toUtf8().constData());
    // Bcc addresses go only into the envelope; no header names them.
    for (const QString& a : an + cc + bcc)
        c.empfaenger = curl_slist_append(c.empfaenger, ("<" + a + ">").toUtf8().constData());
    curl_easy_setopt(c.h, CURLOPT_MAIL_RCPT, c.empfaenger);

    c.kopf = curl_slist_append(c.kopf, ("From: " + absender.toUtf8()).constData());
    if (!an.isEmpty())
        c.kopf = curl_slist_append(c.kopf, ("To: " + an.join(QStringLiteral(", ")).toUtf8()).constData());
    if (!cc.isEmpty())
        c.kopf = curl_slist_append(c.kopf, ("Cc: " + cc.join(QStringLiteral(", ")).toUtf8()).constData());
    c.kopf = curl_slist_append(c.kopf, ("Subject: " + kopfText(mail.betreff)).constData());
    c.kopf = curl_slist_append(c.kopf, ("Date: " + datumKopf()).constData());
    c.kopf = curl_slist_append(c.kopf, ("Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces) + "@kivo>").toLatin1().constData());
    c.kopf = curl_slist_append(c.kopf, "MIME-Version: 1.0");
    // For SMTP, libcurl uses this list as the mail's top-level headers.
    curl_easy_setopt(c.h, CURLOPT_HTTPHEADER, c.kopf);

    c.mime = curl_mime_init(c.h);
    curl_mimepart* text = curl_mime_addpart(c.mime);
    const QByteArray body = mail.text.toUtf8();
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=utf-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const QString& datei : mail.anhaenge) {
        // A path that is not a file is skipped without a message, while a file libcurl cannot take
        // fails the whole send.
        if (!QFileInfo(datei).isFile())
            continue;
        curl_mimepart* teil = curl_mime_addpart(c.mime);
        if (curl_mime_filedata(teil, QFile::encodeName(datei).constData()) != CURLE_OK) {
            fehler = QStringLiteral("Die Datei \"%1\" kann nicht angehängt werden.").arg(datei);
            return false;
        }
        // Clearing the file name drops the one libcurl derives from the path, so the
        // Content-Disposition header set below is the only one.
        curl_mime_filename(teil, nullptr);
        curl_mime_type(teil, "application/octet-stream");
        curl_mime_encoder(teil, "base64");
        curl_slist* k = curl_slist_append(nullptr, ("Content-Disposition: " + dateinamenParameter(QFileInfo(datei).fileName())).constData());
        curl_mime_headers(teil, k, 1);   // the part owns the list
    }
    curl_easy_setopt(c.h, CURLOPT_MIMEPOST, c.mime);
    char puffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c.h, CURLOPT_ERRORBUFFER, puffer);
    const CURLcode rc = curl_easy_perform(c.h);
    if (rc != CURLE_OK) {
        const Netzfehler n = NetzfehlerDeuten(rc, QString::fromUtf8(puffer), relay);
        fehler = n.text();
        // A refused STARTTLS with credentials replaces n.text() with the short reason, a note that
        // credentials go only encrypted, and the details.
        if (rc == CURLE_USE_SSL_FAILED && !endpunkte.MailBenutzer.isEmpty())
            fehler = n.satz + QStringLiteral(" Benutzername und Kennwort werden nur verschlüsselt gesendet; die E-Mail wurde nicht versendet.")
                + QStringLiteral("\nDetails: ") + n.details;
        return false;
    }
    return true;
}

} // namespace kivo
