/*
 * Provides the command-line month commands. BefehlAbschluss closes the next month, exports it and
 * optionally uploads it. BefehlMonatsdatei exports an already closed month and optionally copies
 * the file. BefehlUebertragen uploads a closed month. All three first run vorbereiten to parse
 * --monat, sign in and check the transfer right. Exit codes are 0 for success, 1 for a refusal or
 * failure, 2 for bad input, and 3 when the upload worked but the clerk was not notified.
 */
#include "app/Rechte.h"
#include "cli/Ausgabe.h"
#include "cli/Befehle.h"
#include "cli/Sitzung.h"
#include "transfer/Monatsabschluss.h"
#include "transfer/Monatsdatei.h"
#include "transfer/MonatsdateiUebertragen.h"

#include <QDir>
#include <QFile>

namespace kivo::cli {

namespace {

// Signs in with the closing right and reads --monat.
int vorbereiten(const Argumente& a, Sitzung& s, QDate& monat)
{
    // The value is expected as MM.JJJJ; the prefix turns it into the first day of that month, and
    // a missing or malformed option gives an invalid date.
    monat = QDate::fromString(QStringLiteral("01.") + a.optionen.value(QStringLiteral("monat")), QStringLiteral("dd.MM.yyyy"));
    // The month is checked before signing in, so bad input exits with 2 without opening a session.
    if (!monat.isValid()) {
        err() << QStringLiteral("Geben Sie den Monat mit --monat MM.JJJJ an.") << Qt::endl;
        return 2;
    }
    if (!s.anmelden(a))
        return 1;
    if (!s.rechtPruefen(Recht::Monatstransfer))
        return 1;
    return 0;
}

// The listed closed month, or nullptr after the message.
const AbschlussEintrag* geschlossenerMonat(const AbschlussListe& liste, const QDate& monat)
{
    // Entries are matched by their start date, which is the first of the month.
    for (const AbschlussEintrag& e : liste.eintraege)
        if (e.Von == monat)
            return &e;
    err() << QStringLiteral("Der Monat %1/%2 ist nicht abgeschlossen.").arg(monat.month()).arg(monat.year()) << Qt::endl;
    return nullptr;
}

// After an upload the clerk hears of it: by mail through the relay in the
// hosted installation, else the address for the mail program is printed.
// False when the mail did not go out.
bool benachrichtigen(Sitzung& s, const AbschlussEintrag& e)
{
    const QDateTime jetzt = QDateTime::currentDateTime();
    // Without the hosted installation the mailto text is printed, and that counts as success.
    if (!s.status.Online) {
        aus() << QStringLiteral("Benachrichtigung: %1").arg(BenachrichtigungMailto(s.status, e.Von.month(), e.Von.year(), jetzt)) << Qt::endl;
        return true;
    }
    return BenachrichtigungSenden(s.status, *s.dm, s.dialoge, s.status.Firma.FDSachbearbeiterEMail,
                                  BenachrichtigungBetreff(s.status, e.Von.month(), e.Von.year()),
                                  BenachrichtigungText(BenachrichtigungFesterText(jetzt), QString()));
}

// Exit code 3: the file arrived, but the clerk was not told (a script must not take that for success).
int uebertragen(Sitzung& s, const AbschlussEintrag& e)
{
    // A failed upload returns 1; a notification that fails after a good upload returns 3 below.
    if (!MonatsdateiUebertragen(s.status, *s.dm, s.dialoge, &e))
        return 1;
    aus() << QStringLiteral("Monatsdatei übertragen: %1").arg(e.AbschlussDateiname) << Qt::endl;
    if (benachrichtigen(s, e))
        return 0;
    err() << QStringLiteral("Die Monatsdatei ist beim Server der Kanzlei angekommen, die E-Mail-Benachrichtigung an \"%1\" wurde aber nicht "
                            "gesendet. Benachrichtigen Sie Ihren Sachbearbeiter selbst.")
                 .arg(s.status.Firma.FDSachbearbeiterEMail)
          << Qt::endl;
    return 3;
}

} // namespace

int BefehlAbschluss(const Argumente& a)
{
    Sitzung s;
    QDate monat;
    if (const int rc = vorbereiten(a, s, monat))
        return rc;
    // --email is optional; when it is empty, the prompt shows the company's stored address.
    const QString email = a.optionen.value(QStringLiteral("email")).trimmed();
    if (!email.isEmpty() && !EMailMusterPasst(email)) {
        err() << QStringLiteral("Geben Sie eine korrekte E-Mail-Adresse ein!") << Qt::endl;
        return 2;
    }
    const AbschlussListe liste = AbschluesseEintragen(s.status, *s.dm, QDate::currentDate());
    // A month that is already closed is rejected, and the message names the month due next.
    for (const AbschlussEintrag& e : liste.eintraege)
        if (e.Von == monat) {
            err() << QStringLiteral("Der Monat %1/%2 ist bereits abgeschlossen!").arg(monat.month()).arg(monat.year()) << Qt::endl
                  << QStringLiteral("Als nächster Monat ist %1/%2 abzuschließen.").arg(liste.naechsterMonat).arg(liste.naechstesJahr) << Qt::endl;
            return 1;
        }
    // Only the next month in sequence may be closed.
    if (liste.naechsterMonat != monat.month() || liste.naechstesJahr != monat.year()) {
        err() << QStringLiteral("Als nächster Monat ist %1/%2 abzuschließen.").arg(liste.naechsterMonat).arg(liste.naechstesJahr) << Qt::endl;
        return 1;
    }
    // moeglich is false while the month has not ended yet.
    if (!liste.moeglich) {
        err() << QStringLiteral("Der Monat %1/%2 ist noch nicht zu Ende.").arg(monat.month()).arg(monat.year()) << Qt::endl;
        return 1;
    }
    AbschlussAblauf ablauf;
    // The closing asks this callback. The address is taken over only after a Yes, and No is the
    // default answer.
    ablauf.eMailFrage = [&](const QString& meldung) {
        aus() << meldung << Qt::endl << QStringLiteral("E-Mail Adresse: %1").arg(email.isEmpty() ? s.status.Firma.eMail : email) << Qt::endl;
        if (s.dialoge.frageJaNein(QStringLiteral("Monat jetzt abschließen?"), MeldungsArt::Bestaetigung, Antwort::Nein) != Antwort::Ja)
            return false;
        EMailUebernehmen(s.status, *s.dm, email);
        return true;
    };
    if (!MonatAbschliessen(s.status, *s.dm, s.dialoge, monat.month(), monat.year(), ablauf))
        return 1;
    aus() << QStringLiteral("Monat %1/%2 abgeschlossen.").arg(monat.month()).arg(monat.year()) << Qt::endl;
    // The list is read again after closing, and its first entry is taken as the month just closed.
    const AbschlussListe neu = AbschluesseEintragen(s.status, *s.dm, QDate::currentDate());
    const AbschlussEintrag* eintrag = neu.eintraege.isEmpty() ? nullptr : &neu.eintraege.first();
    if (!Datenexportieren(s.status, *s.dm, s.dialoge, eintrag))
        return 1;
    aus() << QStringLiteral("Monatsdatei: %1").arg(eintrag->AbschlussDateiname) << Qt::endl;
    // The upload runs only for the exact value "ja".
    if (a.optionen.value(QStringLiteral("uebertragen")) == QStringLiteral("ja"))
        return uebertragen(s, *eintrag);
    return 0;
}

int BefehlMonatsdatei(const Argumente& a)
{
    Sitzung s;
    QDate monat;
    if (const int rc = vorbereiten(a, s, monat))
        return rc;
    // Read-only users are refused before anything is exported.
    if (s.status.NurLesen) {
        err() << QStringLiteral("Sie haben hierfür keine Berechtigung!") << Qt::endl;
        return 1;
    }
    const AbschlussListe liste = AbschluesseEintragen(s.status, *s.dm, QDate::currentDate());
    const AbschlussEintrag* eintrag = geschlossenerMonat(liste, monat);
    // An unknown month stops before the export, because the || stops at the first true test.
    if (!eintrag || !Datenexportieren(s.status, *s.dm, s.dialoge, eintrag))
        return 1;
    QString datei = eintrag->AbschlussDateiname;
    if (a.optionen.contains(QStringLiteral("datei"))) {
        // A copy to the place of the user's choice; an existing file is replaced only when asked.
        const QString ziel = QDir::current().absoluteFilePath(a.optionen.value(QStringLiteral("datei")));
        if (!MonatsdateiKopieren(s.dialoge, datei, ziel))
            return 1;
        // From here on the copy's path is the one printed.
        datei = ziel;
    }
    aus() << QStringLiteral("Monatsdatei: %1").arg(datei) << Qt::endl;
    return 0;
}

int BefehlUebertragen(const Argumente& a)
{
    Sitzung s;
    QDate monat;
    if (const int rc = vorbereiten(a, s, monat))
        return rc;
    const AbschlussListe liste = AbschluesseEintragen(s.status, *s.dm, QDate::currentDate());
    const AbschlussEintrag* eintrag = geschlossenerMonat(liste, monat);
    return eintrag ? uebertragen(s, *eintrag) : 1;
}

} // namespace kivo::cli
