/*
 * Ties the backup and restore actions to the user's dialogs and the program state.
 * SicherungErstellen checks rights, asks before overwriting, creates the folder, writes the
 * archive through SicherungsarchivSchreiben and records the path in the log database through
 * SicherungsprotokollSpeicher; QuickSicherung calls it with the path from QuickSicherungsDatei.
 * SicherungKopieren copies a finished backup into another folder. RuecksicherungStarten gates a
 * restore behind rights, the file's age and a confirmation, then closes every connection and hands
 * over to DatensicherungZurueckLaden. Failures are shown through the dialogs and reduced to a
 * false result.
 */
#include "backup/Datensicherung.h"
#include "storage/DbFehler.h"
#include "common/Dateirechte.h"
#include "common/DateiKopie.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "backup/Ruecksicherung.h"
#include "common/Texte.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "storage/Pfade.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace kivo {

void SicherungsprotokollSpeicher::eintragen(const QString& datei, const QDateTime& zeitpunkt, const QString& bereich)
{
    // Update first and insert only when no row matched. This keeps one row per backup path, so a
    // repeated backup to the same file renews its date and area instead of adding a second row.
    m_db.ausfuehren(QStringLiteral("UPDATE LetzteSicherungen SET SicherungsDatum=?, BetriebsBereich=? WHERE SicherungsDatei=?"),
                    {zeitpunkt, bereich, datei});
    if (m_db.geaenderteZeilen() == 0)
        m_db.ausfuehren(QStringLiteral("INSERT INTO LetzteSicherungen (SicherungsDatei, SicherungsDatum, BetriebsBereich) VALUES (?, ?, ?)"),
                        {datei, zeitpunkt, bereich});
}

QList<QPair<QString, QDateTime>> SicherungsprotokollSpeicher::liste(const QString& bereich)
{
    // Only rows of the given area are read, newest date first.
    storage::Abfrage a(m_db, QStringLiteral("SELECT SicherungsDatei, SicherungsDatum FROM LetzteSicherungen WHERE BetriebsBereich=? "
                                            "ORDER BY SicherungsDatum DESC"));
    a.binden(1, bereich);
    QList<QPair<QString, QDateTime>> liste;
    // Paths starting with A: in any case are skipped here, which matches SicherungErstellen never
    // recording them.
    while (a.naechste())
        if (!a.text(0).startsWith(QStringLiteral("A:"), Qt::CaseInsensitive))
            liste.append({a.text(0), a.zeitpunkt(1)});
    return liste;
}

bool SicherungErstellen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const QString& datei, bool ueberschreiben,
                        bool erfolgsmeldung, const SicherungsFortschritt& fortschritt)
{
    // Read-only users are refused before any file is looked at or touched.
    if (status.NurLesen) {
        dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    const QFileInfo info(datei);
    if (!ueberschreiben && info.exists()) {
        // In online mode the question names only the file; otherwise it shows the full path.
        const QString name = status.Online ? info.fileName() : info.absoluteFilePath();
        const QString frage = QStringLiteral("Die Sicherungsdatei \n\n%1\nvom: %2\nGröße: %3 kb\n\nbesteht bereits. Möchten Sie diese ersetzen?")
                                  .arg(name, info.lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                                       QLocale(QLocale::German).toString(double(info.size()) / 1024.0, 'f', 2));
        // The default answer is Nein, and anything but Ja cancels the backup without writing.
        if (dialoge.frageJaNein(frage, MeldungsArt::Warnung, Antwort::Nein) != Antwort::Ja)
            return false;
    }
    // The target folder is created before writing. If that fails, the backup stops with its own
    // message.
    if (!OrdnerAnlegen(info.absolutePath())) {
        dialoge.fehler(QStringLiteral("Das Sicherungsverzeichnis konnte nicht erstellt werden!"));
        return false;
    }
    QString fehler;
    if (!SicherungsarchivSchreiben(status.KivoVerzeichnis, status.Bereich, status.DatenbankPasswort, info.absoluteFilePath(), fehler, fortschritt)) {
        // A message that already starts with "Fehler beim Sichern" is shown as it is; any other
        // gets that heading in front, so the heading never appears twice.
        dialoge.fehler(fehler.startsWith(QStringLiteral("Fehler beim Sichern")) ? fehler : QStringLiteral("Fehler beim Sichern der Daten!\n\n") + fehler);
        return false;
    }
    // Backups to drive A: are not recorded, which keeps them out of liste.
    if (!info.absoluteFilePath().startsWith(QStringLiteral("A:"), Qt::CaseInsensitive)) {
        // The archive is complete and checked: a list that cannot be written
        // (a read-only data folder) is worth a warning, not a failed backup.
        try {
            SicherungsprotokollSpeicher(dm.LogVerbunden()).eintragen(info.absoluteFilePath(), QDateTime::currentDateTime(), status.Bereich);
        } catch (const storage::DbFehler& f) {
            dialoge.warnung(QStringLiteral("Die Datensicherung wurde vollständig erstellt, konnte aber nicht in die Liste der letzten Sicherungen "
                                           "eingetragen werden.\n")
                            + f.meldung());
        }
    }
    // The success message appears only on request; QuickSicherung passes false here.
    if (erfolgsmeldung)
        dialoge.meldungsFenster(QStringLiteral("Datensicherung"), QStringLiteral("Datensicherung erfolgreich erstellt!"));
    return true;
}

bool SicherungKopieren(Dialoge& dialoge, const QString& sicherung, const QString& ordner)
{
    const QFileInfo quelle(sicherung);
    // The target is the given folder plus the backup's own file name.
    const QFileInfo ziel(QDir(ordner).filePath(quelle.fileName()));
    // Into the folder it already lies in: replacing it would remove the backup itself.
    if (DieselbeDatei(quelle.absoluteFilePath(), ziel.absoluteFilePath())) {
        dialoge.fehler(KopieAufSichSelbstText(ziel.absoluteFilePath()));
        return false;
    }
    if (ziel.exists()) {
        // The placeholders take the name, the target path, the size in kilobytes and then the
        // modification time, in that order.
        const QString frage = QStringLiteral("Dieser Ordner enthält bereits eine Datei \"%1\".\n\nMöchten Sie die existierende Datei\n\n%2\nGröße: %3 KB\n"
                                             "geändert am: %4\n\nersetzen?")
                                  .arg(quelle.fileName(), ziel.absoluteFilePath(),
                                       QLocale(QLocale::German).toString(double(ziel.size()) / 1024.0, 'f', 2),
                                       ziel.lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
        // The default is Nein, so an existing target is replaced only after an explicit Ja.
        if (dialoge.frageJaNein(frage, MeldungsArt::Bestaetigung, Antwort::Nein) != Antwort::Ja)
            return false;
    }
    QString fehler;
    // If the copy fails, the message names the folder and the reason DateiKopieren gave.
    if (!DateiKopieren(quelle.absoluteFilePath(), ziel.absoluteFilePath(), fehler)) {
        dialoge.fehler(QStringLiteral("Die Sicherung konnte nicht nach %1 kopiert werden.\n%2").arg(ordner, fehler));
        return false;
    }
    return true;
}

bool RuecksicherungStarten(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, bool darfRuecksichern, const QString& datei,
                           bool komplett, const SicherungsFortschritt& fortschritt)
{
    // Both the program state and the caller's right must allow a restore.
    if (status.NurLesen || !darfRuecksichern) {
        dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    const QFileInfo info(datei);
    // An empty path, or one that is missing or is a directory, is refused.
    if (datei.isEmpty() || !info.isFile()) {
        dialoge.fehler(QStringLiteral("Die angegebene Sicherungsdatei konnte nicht gefunden werden!"));
        return false;
    }
    // The age comes from the file's modification date, not from its contents.
    if (ServicecodeNoetig(info.lastModified().date(), QDate::currentDate())) {
        const QString warnung = QStringLiteral("Das Rückladen einer Datensicherung, die älter als 30 Tage ist, kann zu erheblichem Datenverlust führen!\r\r");
        // Without the installation's secret no one can give the code of the
        // day: asking for it would only block the user.
        if (status.ServiceGeheimnis.isEmpty()) {
            dialoge.fehler(warnung + KeinServicecodeText());
            return false;
        }
        // The warning is shown first, then the code is asked for.
        dialoge.fehler(warnung + QStringLiteral("Bitte setzen Sie sich mit der KIVO-Hotline in Verbindung."));
        QString code;
        // The expected code is computed here from the secret and today's date.
        const QString soll = Servicecode(status.ServiceGeheimnis.toUtf8(), QDate::currentDate());
        // Cancelling the prompt, an empty expected code or a mismatch after trimming spaces each
        // end the restore; a wrong code shows no further message.
        if (!dialoge.passwortAbfragen(QStringLiteral("Passwort"), QStringLiteral("Passwort:"), code) || soll.isEmpty() || code.trimmed() != soll)
            return false;
    }
    // komplett selects the warning: all companies of the area, or only the current data.
    const QString frage = QStringLiteral("Möchten Sie die Datensicherung vom %1 wirklich einlesen?\n%2")
                              .arg(info.lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                                   komplett ? QStringLiteral("Alle vorhandenen Daten aller in diesem Betriebsbereich befindlichen Betriebe werden überschrieben.")
                                            : QStringLiteral("Alle vorhandenen Daten werden überschrieben."));
    if (dialoge.frageJaNein(frage, MeldungsArt::Warnung, Antwort::Nein) != Antwort::Ja)
        return false;
    // Every connection of this program lets go of the files before the
    // directories move (they open again when next used).
    dm.AlleDatenbankenSchliessen();
    // After the databases, the area's connection is separated as well, before anything on disk is
    // moved.
    dm.ADOConnection_BereichTrennen();
    QString fehler;
    if (!DatensicherungZurueckLaden(status.KivoVerzeichnis, status.Bereich, status.MNr, status.DatenbankPasswort, datei, komplett, fehler, fortschritt)) {
        dialoge.fehler(QStringLiteral("Es ist ein Fehler beim Rückladen der Datensicherung aufgetreten!\r\r") + fehler);
        return false;
    }
    return true;
}

QString QuickSicherungsDatei(const ProgrammStatus& status)
{
    // In online mode the configured backup folder is ignored. Otherwise a blank setting falls back
    // to the area's default backup folder.
    QString verzeichnis = status.Online ? QString() : status.Optionen.DaSiVerzeichnis.trimmed();
    if (verzeichnis.isEmpty())
        verzeichnis = storage::SicherungsVerzeichnis(status.KivoVerzeichnis, status.Bereich);
    // For example, area B1 gives AutoSicherung_QuickDaSi_B1.dasi in that folder, so each quick
    // backup of an area reuses one file.
    return MitTrenner(verzeichnis) + QStringLiteral("AutoSicherung_QuickDaSi_") + status.Bereich + QStringLiteral(".dasi");
}

QString AnlassSicherungsDatei(const ProgrammStatus& status, const QString& anlass)
{
    // Unlike the quick backup, the automatic folder setting applies in online mode too.
    QString verzeichnis = status.Optionen.DaSiVerzeichnisAuto.trimmed();
    if (verzeichnis.isEmpty())
        verzeichnis = storage::SicherungsVerzeichnis(status.KivoVerzeichnis, status.Bereich);
    // For example, anlass "Abschluss" in area B1 gives AutoSicherung_Abschluss_B1.dasi.
    return MitTrenner(verzeichnis) + QStringLiteral("AutoSicherung_%1_").arg(anlass) + status.Bereich + QStringLiteral(".dasi");
}

bool QuickSicherung(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const SicherungsFortschritt& fortschritt)
{
    // The call overwrites without asking and shows no success message, so repeated quick backups
    // silently replace the same file.
    return SicherungErstellen(status, dm, dialoge, QuickSicherungsDatei(status), true, false, fortschritt);
}

} // namespace kivo
