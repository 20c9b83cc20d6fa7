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
    const QString umfang = a.optionen.value(QStringLiteral("umfang"));
    if (umfang != QStringLiteral("betrieb") && umfang != QStringLiteral("bereich")) {
        err() << QStringLiteral("Geben Sie mit --umfang betrieb oder bereich an, was zurückgeladen wird.") << Qt::endl;
        return 2;
    }
    const QString datei = QDir::current().absoluteFilePath(a.optionen.value(QStringLiteral("datei")));
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    if (s.status.NurLesen
        || !HatRecht(s.dm->Bereich(), s.status.MNr, s.status.BenutzerID, s.status.UserStatus, 0, Recht::Ruecksichern)) {
        err() << QString::fromUtf8(kKeineBerechtigung) << Qt::endl;
        return 1;
    }
    const QFileInfo info(datei);
    if (a.optionen.value(QStringLiteral("datei")).isEmpty() || !info.isFile()) {
        err() << QStringLiteral("Die angegebene Sicherungsdatei konnte nicht gefunden werden!") << Qt::endl;
        return 1;
    }
    if (ServicecodeNoetig(info.lastModified().date(), QDate::currentDate())) {
        s.dialoge.fehler(QStringLiteral("Das Rückladen einer Datensicherung, die älter als 30 Tage ist, kann zu erheblichem Datenverlust führen!\r\r"
                                        "Bitte setzen Sie sich mit der KIVO-Hotline in Verbindung."));
        QString code;
        const QString soll = Servicecode(s.status.ServiceGeheimnis.toUtf8(), QDate::currentDate());
        if (!s.dialoge.passwortAbfragen(QStringLiteral("Passwort"), QStringLiteral("Passwort:"), code) || soll.isEmpty() || code.trimmed() != soll)
            return 1;
    }
    const bool komplett = umfang == QStringLiteral("bereich");
    const QString frage = QStringLiteral("Möchten Sie die Datensicherung vom %1 wirklich einlesen?\n%2")
                              .arg(info.lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                                   komplett ? QStringLiteral("Alle vorhandenen Daten aller in diesem Betriebsbereich befindlichen Betriebe werden überschrieben.")
                                            : QStringLiteral("Alle vorhandenen Daten werden überschrieben."));
    if (s.dialoge.frageJaNein(frage, MeldungsArt::Warnung) != Antwort::Ja)
        return 1;
    // Every connection of this process lets go of the files before the directories move.
    s.dm->AlleDatenbankenSchliessen();
    QString fehler;
    if (!DatensicherungZurueckLaden(s.status.KivoVerzeichnis, s.status.Bereich, s.status.MNr, s.status.DatenbankPasswort, datei, komplett, fehler)) {
        err() << QStringLiteral("Es ist ein Fehler beim Rückladen der Datensicherung aufgetreten!\n\n%1").arg(fehler) << Qt::endl;
        return 1;
    }
    aus() << QStringLiteral("Die Datenrücksicherung wurde erfolgreich durchgeführt.") << Qt::endl;
    return 0;
}

int BefehlServicecode(const Argumente& a)
{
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
