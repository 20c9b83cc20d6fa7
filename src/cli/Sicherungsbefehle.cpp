/*
 * Command handlers for creating a backup, restoring one and printing the day's service code. The
 * backup and restore commands sign in through Sitzung first and hand its status, data module and
 * console dialogs to the backup functions. The service-code command does not sign in and reads
 * only the start settings. Exit codes are 2 for unusable options, 1 for a failed sign-in or
 * operation, and 0 on success.
 */
#include "app/Rechte.h"
#include "backup/Datensicherung.h"
#include "backup/Ruecksicherung.h"
#include "cli/Ausgabe.h"
#include "cli/Befehle.h"
#include "cli/Sitzung.h"
#include "storage/StartEinstellungen.h"

#include <QDir>
#include <QFileInfo>

namespace kivo::cli {

int BefehlSicherung(const Argumente& a)
{
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    // A relative --datei is resolved against the current working directory.
    const QString datei = a.optionen.contains(QStringLiteral("datei")) ? QDir::current().absoluteFilePath(a.optionen.value(QStringLiteral("datei")))
                                                                      : QuickSicherungsDatei(s.status);
    // Without --datei the quick backup's file is replaced, as the program's command does.
    const bool ueberschreiben = !a.optionen.contains(QStringLiteral("datei"));
    if (!SicherungErstellen(s.status, *s.dm, s.dialoge, datei, ueberschreiben, false))
        return 1;
    aus() << QStringLiteral("Datensicherung erfolgreich erstellt: %1").arg(datei) << Qt::endl;
    return 0;
}

int BefehlRuecksicherung(const Argumente& a)
{
    // This is checked before sign-in, so a missing or wrong --umfang ends with exit code 2 without
    // asking for a password.
    const QString umfang = a.optionen.value(QStringLiteral("umfang"));
    if (umfang != QStringLiteral("betrieb") && umfang != QStringLiteral("bereich")) {
        err() << QStringLiteral("Geben Sie mit --umfang betrieb oder bereich an, was zurückgeladen wird.") << Qt::endl;
        return 2;
    }
    const QString datei = QDir::current().absoluteFilePath(a.optionen.value(QStringLiteral("datei")));
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    // The restore right is checked for area 0 here and passed on; RuecksicherungStarten decides
    // what follows from it.
    const bool recht = HatRecht(s.dm->Bereich(), s.status.MNr, s.status.BenutzerID, s.status.UserStatus, 0, Recht::Ruecksichern);
    if (!RuecksicherungStarten(s.status, *s.dm, s.dialoge, recht, datei, umfang == QStringLiteral("bereich")))
        return 1;
    aus() << QStringLiteral("Die Datenrücksicherung wurde erfolgreich durchgeführt.") << Qt::endl;
    return 0;
}

int BefehlServicecode(const Argumente& a)
{
    // A date such as 31.02.2024 fails to parse and ends with exit code 2.
    const QDate tag = a.optionen.contains(QStringLiteral("datum"))
        ? QDate::fromString(a.optionen.value(QStringLiteral("datum")), QStringLiteral("dd.MM.yyyy"))
        : QDate::currentDate();
    if (!tag.isValid()) {
        err() << QStringLiteral("Geben Sie das Datum als TT.MM.JJJJ an.") << Qt::endl;
        return 2;
    }
    const auto start = storage::StartEinstellungenLesen(a.programmVerzeichnis);
    const QString code = Servicecode(start.serviceGeheimnis.toUtf8(), tag);
    if (code.isEmpty()) {
        err() << QStringLiteral("In %1 ist kein Servicegeheimnis eingetragen (Abschnitt System, Schlüssel ServiceGeheimnis).").arg(start.startDatei)
              << Qt::endl;
        return 1;
    }
    aus() << code << Qt::endl;
    return 0;
}

} // namespace kivo::cli
