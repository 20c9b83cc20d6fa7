#pragma once
#include <QDateTime>
#include <QString>

namespace kivo {
struct ProgrammStatus;

// Appends a line to the change log of the company's open items
// (<root>/logs/<MNr>_logfile.csv, Windows-1252, CR LF):
// date and time; OPOS on ("ja"/"nein"); user; number of deleted items; text.
// A new file starts with its header line. Errors are ignored.
void AenderungProtokollieren(const ProgrammStatus& status, int anzahl, const QString& text,
                             const QDateTime& zeitpunkt = QDateTime::currentDateTime());

QString AenderungsprotokollDatei(const ProgrammStatus& status);

} // namespace kivo
