/*
 * Appends one line per change to a CSV log for each company, kept under logs in the program
 * folder. The header is written and the file rights are set only when the file is new.
 */
#include "booking/Aenderungsprotokoll.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "common/Dateirechte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

namespace kivo {

QString AenderungsprotokollDatei(const ProgrammStatus& status)
{
    // One file per company number; MNr 12, for example, gives logs/12_logfile.csv.
    return MitTrenner(status.KivoVerzeichnis) + QStringLiteral("logs/") + status.MNr + QStringLiteral("_logfile.csv");
}

void AenderungProtokollieren(const ProgrammStatus& status, int anzahl, const QString& text, const QDateTime& zeitpunkt)
{
    const QString pfad = AenderungsprotokollDatei(status);
    OrdnerAnlegen(QFileInfo(pfad).absolutePath());
    // Checked before opening, because opening in append mode creates the file.
    const bool neu = !QFileInfo::exists(pfad);
    QFile datei(pfad);
    // If the file cannot be opened, the change goes unlogged without any message.
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    if (neu)
        DateirechteSetzen(pfad);
    QString zeilen;
    if (neu)
        zeilen += QStringLiteral("Datum;OPOS-Aktiv;User;gelöscht;Text\r\n");
    // The columns follow the header: time, OPOS on or off, user, count, text.
    zeilen += QStringList{zeitpunkt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                          status.Optionen.OPOS ? QStringLiteral("ja") : QStringLiteral("nein"), status.BenutzerName,
                          QString::number(anzahl), text}
                  .join(QLatin1Char(';'))
        + QStringLiteral("\r\n");
    // Written in Windows-1252; if that codec is not available, Latin-1 is used instead.
    QStringEncoder ansi("windows-1252");
    datei.write(ansi.isValid() ? QByteArray(ansi.encode(zeilen)) : zeilen.toLatin1());
}

} // namespace kivo
