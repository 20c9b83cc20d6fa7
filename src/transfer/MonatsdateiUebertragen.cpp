/*
 * Builds and uploads a closed month's file to the company's FTP directory, logs the attempt, and
 * assembles the notification to the clerk as a dialog subject, a fixed text, a mailto address or a
 * plain draft. MonatsdateiUebertragen checks rights, the selected entry and the clerk's address
 * before it calls Datenexportieren. It connects only after the export succeeds, and it marks the
 * month as transferred through BereicheSpeicher only after a successful upload. The notification
 * helpers share monatsdatenBetreff and kSterne, so the subject and the star lines match across the
 * dialog, the draft and the mailto link.
 */
#include "transfer/MonatsdateiUebertragen.h"
#include "booking/BereicheSpeicher.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"
#include "storage/DbFehler.h"
#include "transfer/FtpKlient.h"
#include "transfer/MailSenden.h"
#include "transfer/Monatsabschluss.h"
#include "transfer/Monatsdatei.h"
#include "transfer/Versandprotokoll.h"

#include <QFileInfo>
#include <QUrl>

namespace kivo {

namespace {

// A row of 39 asterisks placed above and below the fixed notification sentence.
const QString kSterne(39, QLatin1Char('*'));

// "Monatsdaten 3/2026 50240 Inhaber": the notification's subject, in the form and in the mail program's address.
QString monatsdatenBetreff(const ProgrammStatus& status, int monat, int jahr)
{
    // The two-string arg overload fills %3 and %4 in one pass, so a "%4" inside MNr is not
    // substituted a second time.
    return QStringLiteral("Monatsdaten %1/%2 %3 %4").arg(monat).arg(jahr).arg(status.MNr, status.Firma.Inhaber);
}

// Connects, changes into the company's directory, compares it and stores the file.
bool Hochladen(const ProgrammStatus& status, FtpKlient& klient, const QString& datei, const std::function<void(const QString&, int)>& melden,
               bool& verbunden)
{
    // Both verbinden() and verbunden() must hold; the flag goes back to the caller so it can tell
    // a failed connection from a failed upload.
    verbunden = klient.verbinden() && klient.verbunden();
    if (!verbunden)
        return false;
    // Step 2 follows step 0 (preparing) and step 1 (connecting) from the caller.
    melden(QStringLiteral("Monatsdaten werden übertragen..."), 2);
    const QString ziel = QStringLiteral("/ftp/") + status.MNr;
    // Both create results are ignored because the directories may already exist; the change and
    // stehtIn below decide whether the target is usable.
    klient.verzeichnisAnlegen(QStringLiteral("/ftp"));   // usually there already
    klient.verzeichnisAnlegen(ziel);
    // The chain stops at the first failing call. The file is stored under its base name only, so
    // "C:/x/M03.zip" is stored as "M03.zip" inside ziel.
    return klient.verzeichnisWechseln(ziel) && klient.stehtIn(ziel) && klient.hochladen(datei, QFileInfo(datei).fileName());
}

} // namespace

bool MonatsdateiUebertragen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const AbschlussEintrag* eintrag,
                            const std::function<void(const QString& text, int stand)>& schritt)
{
    // Read-only sessions are refused before anything is exported or sent.
    if (status.NurLesen) {
        dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    if (!eintrag) {
        dialoge.fehler(QStringLiteral("Wählen Sie bitte einen Monat zum Exportieren aus!"));
        return false;
    }
    // The address is checked before the export because the notification to the clerk follows the
    // upload; an address of blanks counts as missing.
    if (status.Firma.FDSachbearbeiterEMail.trimmed().isEmpty()) {
        dialoge.fehler(QStringLiteral("Nach der Übertragung der Monatsdaten wird eine E-Mail an Ihren Fidurant-Sachbearbeiter versendet. Es wurde "
                                      "jedoch keine E-Mail-Adresse hinterlegt. Bitte tragen Sie diese unter \"Stammdaten | Fidurantdaten\" nach und "
                                      "starten die Übertragung der Monatsdaten erneut."));
        return false;
    }
    // Wraps schritt so an empty std::function is never invoked.
    auto melden = [&](const QString& text, int stand) {
        if (schritt)
            schritt(text, stand);
    };
    melden(QStringLiteral("Monatsdaten werden vorbereitet..."), 0);
    // The upload reads the file from this path once Datenexportieren has returned true.
    const QString datei = eintrag->AbschlussDateiname;
    if (!Datenexportieren(status, dm, dialoge, eintrag))
        return false;
    melden(QStringLiteral("Verbindung zum Server wird hergestellt..."), 1);
    FtpKlient klient;
    FtpVerbindungEinrichten(klient, status.Endpunkte, status.Optionen.FTPUebertragung, 5000);
    bool verbunden = false;
    const bool ok = Hochladen(status, klient, datei, melden, verbunden);
    // An empty client error gives an empty suffix; otherwise the error text is added on a new line
    // of the message.
    const QString grund = klient.letzterFehler().isEmpty() ? QString() : QLatin1Char('\n') + klient.letzterFehler();
    klient.trennen();
    const QString art = QString::fromUtf16(kVersandMonatsdatei);
    // Writes one log row whether the connection or the upload failed or succeeded. The address "*"
    // is not empty, so the row's status is "OK" or "Fehler" and never "Abbruch".
    VersandProtokollieren(status, dm, ok, art, QStringLiteral("*"), true, datei);
    // Checked before ok, because ok is also false when the connection failed; the connection
    // message takes precedence.
    if (!verbunden) {
        dialoge.fehler(QStringLiteral("Es ist ein Fehler beim Verbinden zum ftp-Server aufgetreten!") + grund);
        return false;
    }
    if (!ok) {
        dialoge.fehler(QStringLiteral("Es ist ein Fehler beim Übertragen der Monatsdatei aufgetreten!") + grund);
        return false;
    }
    // Step 3 with empty text signals completion.
    melden(QString(), 3);
    // Only a successful upload reaches this line, which records the month and year of eintrag->Von
    // with the current time.
    BereicheSpeicher(dm.Daten()).uebertragenSetzen(eintrag->Von.month(), eintrag->Von.year(), QDateTime::currentDateTime());
    dialoge.information(QStringLiteral("Die Monatsdatei wurde erfolgreich übertragen!"));
    return true;
}

QString BenachrichtigungBetreff(const ProgrammStatus& status, int monat, int jahr)
{
    // The dialog shows this as its subject label and later passes the label's text, "Betreff: "
    // included, to BenachrichtigungSenden.
    return QStringLiteral("Betreff: ") + monatsdatenBetreff(status, monat, jahr);
}

QString BenachrichtigungFesterText(const QDateTime& zeitpunkt)
{
    // Gives three lines: the star row, the sentence with the time as dd.MM.yyyy HH:mm:ss, and the
    // star row again.
    return kSterne + QLatin1Char('\n') + QStringLiteral("Die o.g. Monatsdaten wurden am ")
        + zeitpunkt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(" online bereitgestellt.\n") + kSterne;
}

QString BenachrichtigungText(const QString& festerText, const QString& zusatztext)
{
    // The heading appears even when zusatztext is empty.
    return festerText + QStringLiteral("\n\nText des Mandanten:\n") + zusatztext;
}

bool BenachrichtigungSenden(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const QString& adresse,
                            const QString& betreff, const QString& text)
{
    QString fehler;
    // The sender comes from status.Endpunkte.MailAbsender; the error text, if any, is written into
    // fehler for the dialog below.
    const bool ok = MailSenden(status.Endpunkte, Mail{adresse, {}, {}, status.Endpunkte.MailAbsender, betreff, text, {}}, fehler);
    // The row carries the address, so its status is "OK" or "Fehler"; an empty address would be
    // logged as "Abbruch". No password flag and no file are recorded.
    VersandProtokollieren(status, dm, ok, QString::fromUtf16(kVersandBenachrichtigung), adresse, false, QString());
    if (ok)
        dialoge.information(QStringLiteral("Die Benachrichtigung wurde an die E-Mail-Adresse \"%1\" gesendet!").arg(adresse));
    else
        dialoge.fehler(QStringLiteral("Es ist ein Fehler beim Versenden der E-Mail aufgetreten!") + QLatin1Char('\n') + fehler);
    return ok;
}

// The text repeats the three lines of BenachrichtigungFesterText but is built separately here,
// spelled "o. g." with a space, so wording changes must be made in both places.
MailEntwurf BenachrichtigungEntwurf(const ProgrammStatus& status, int monat, int jahr, const QDateTime& zeitpunkt)
{
    return {status.Firma.FDSachbearbeiterEMail.trimmed(), monatsdatenBetreff(status, monat, jahr),
            kSterne + QStringLiteral("\nDie o. g. Monatsdaten wurden am ") + zeitpunkt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                + QStringLiteral(" online bereitgestellt.\n") + kSterne};
}

QString BenachrichtigungMailto(const ProgrammStatus& status, int monat, int jahr, const QDateTime& zeitpunkt)
{
    // Every value percent-encoded: an "&", "#" or "?" in the owner's name or
    // the address would otherwise end the subject and lose the body.
    auto kodiert = [](const QString& wert, const QByteArray& frei = QByteArray()) {
        // QUrl::toPercentEncoding keeps only unreserved characters and those in frei; everything
        // else, including spaces and line breaks, becomes %XX.
        return QString::fromLatin1(QUrl::toPercentEncoding(wert, frei));
    };
    const MailEntwurf e = BenachrichtigungEntwurf(status, monat, jahr, zeitpunkt);
    // Only "@" stays readable in the address. The subject and body are fully encoded, so a newline
    // in the body becomes %0A.
    return QStringLiteral("mailto:") + kodiert(e.an, "@") + QStringLiteral("?SUBJECT=") + kodiert(e.betreff) + QStringLiteral("&BODY=")
        + kodiert(e.text);
}

} // namespace kivo
