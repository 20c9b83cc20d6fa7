/*
 * Helpers for the file dispatch form and the test mail. DateiVersenden optionally replaces each
 * existing file with a password-protected zip beside it, attaches the files that exist, sends the
 * mail, logs the outcome and reports it through the dialogs. VersandAbbrechen logs a cancelled
 * dispatch. DateischutzMerken keeps the protect choice both in memory and in the stored options.
 * The password and file checks return the form's message, or an empty string when there is nothing
 * to report.
 */
#include "transfer/DateiVersand.h"
#include "backup/ZipDatei.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"
#include "storage/EinstellungsSpeicher.h"
#include "transfer/MailSenden.h"
#include "transfer/Versandprotokoll.h"

#include <QDateTime>
#include <QFileInfo>

namespace kivo {

QString VersandPasswortPruefen(const QString& passwort, const QString& wiederholung)
{
    // Length is checked first, so "abc" against "xyz" gets the length message, not the mismatch
    // one.
    if (passwort.size() < 6)
        return QStringLiteral("Vergeben Sie ein Passwort mit mindestens 6 Stellen!");
    if (passwort != wiederholung)
        return QStringLiteral("Die Passwörter stimmen nicht überein!");
    return QString();
}

QString FehlendeVersanddatei(const QStringList& dateien)
{
    // Empty names mean an unused slot and are skipped.
    for (const QString& d : dateien)
        if (!d.isEmpty() && !QFileInfo::exists(d))
            return QStringLiteral("Die Datei \"%1\" konnte nicht gefunden werden!").arg(d);
    return QString();
}

bool DateiVersenden(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, VersandAuftrag auftrag)
{
    if (auftrag.schuetzen) {
        for (QString& datei : auftrag.dateien) {
            if (datei.isEmpty() || !QFileInfo::exists(datei))
                continue;
            QString fehler;
            const QString zip = datei + QStringLiteral(".zip");
            if (!ZipMitKennwortSchreiben(zip, {{QFileInfo(datei).fileName(), datei}}, auftrag.passwort, fehler)) {
                dialoge.fehler(QStringLiteral("Fehler beim Packen der Datei!") + QLatin1Char('\n') + fehler);
                // The first packing failure stops everything before any mail is sent or any row is
                // logged.
                return false;
            }
            datei = zip;
        }
    }
    QStringList anhaenge;
    // Only files that exist go into the mail.
    for (const QString& d : auftrag.dateien)
        if (!d.isEmpty() && QFileInfo::exists(d))
            anhaenge << d;
    QString fehler;
    const bool ok = MailSenden(status.Endpunkte,
                               Mail{auftrag.adresse, {}, {}, status.Endpunkte.MailAbsender, auftrag.betreff, auftrag.text, anhaenge}, fehler);
    // These are the names after packing, for example "a.txt.zip". The first is logged even when
    // empty, the second only when it exists, and a third is never logged.
    const QString erste = auftrag.dateien.value(0), zweite = auftrag.dateien.value(1);
    VersandProtokollieren(status, dm, ok, auftrag.versandart, auftrag.adresse, auftrag.schuetzen, erste);
    if (!zweite.isEmpty() && QFileInfo::exists(zweite))
        VersandProtokollieren(status, dm, ok, auftrag.versandart, auftrag.adresse, auftrag.schuetzen, zweite);
    if (ok)
        dialoge.information(QStringLiteral("Die %1 wurde an die E-Mail-Adresse \"%2\" gesendet!").arg(auftrag.versandart, auftrag.adresse));
    else
        dialoge.fehler(QStringLiteral("Es ist ein Fehler beim Versenden der E-Mail aufgetreten!") + QLatin1Char('\n') + fehler);
    return ok;
}

void VersandAbbrechen(const ProgrammStatus& status, storage::TDataModule1& dm, const QString& versandart, const QStringList& dateien)
{
    VersandProtokollieren(status, dm, false, versandart, QString(), false, dateien.value(0));
    VersandProtokollieren(status, dm, false, versandart, QString(), false, dateien.value(1));
}

void DateischutzMerken(ProgrammStatus& status, storage::TDataModule1& dm, bool schuetzen)
{
    status.Optionen.DTAUSVerschluesselung = schuetzen;
    // The stored flag is -1 for protect and 0 for not protect.
    storage::EinstellungsSpeicher(dm.Daten()).zeileSchreiben(QStringLiteral("Optionen"), {QStringLiteral("DTAUSVerschluesselung")},
                                                            {schuetzen ? -1 : 0});
}

bool TestmailSenden(const ProgrammStatus& status, Dialoge& dialoge, const QString& adresse)
{
    QString fehler;
    // The timestamp makes each test mail's text distinct.
    const QString text = QStringLiteral("KIVO-Online-Testmail ") + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (!MailSenden(status.Endpunkte, Mail{adresse, {}, {}, status.Endpunkte.MailAbsender, QStringLiteral("Testmail"), text, {}}, fehler)) {
        dialoge.fehler(QStringLiteral("Es ist ein Fehler beim Versenden der E-Mail aufgetreten!") + QLatin1Char('\n') + fehler);
        return false;
    }
    dialoge.information(QStringLiteral("Die Testmail wurde an die E-Mail-Adresse \"%1\" gesendet!").arg(adresse));
    return true;
}

} // namespace kivo
