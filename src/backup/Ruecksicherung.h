#pragma once
#include "backup/Datenbankpruefung.h"
#include "backup/Sicherungsarchiv.h"

#include <QDate>
#include <QString>

namespace kivo {

// Whether the archive belongs to the area and company: it holds the area's
// database (bereich.mdb or archiv.mdb) directly in the area's directory and
// the company's daten.mdb in <area>/<company> (any case, "/" or "\").
bool SicherungPasstZu(const QStringList& eintraege, const QString& bereich, const QString& mnr);

// Unpacks the archive into an empty scratch folder. Every name is checked
// before anything is written: no absolute path, no "..", no link, nothing
// outside the folder, and the unpacked sizes must fit the free space.
bool SicherungEntpacken(const QString& datei, const QString& passwort, const QString& ordner, QString& fehler,
                        const SicherungsFortschritt& fortschritt = {});

// Every database below the folder opens with the password and passes the
// integrity check; false with the file that does not. The checks run in the
// helper program when there is one (see DatenbankPruefenGetrennt).
bool DatenbankenUnversehrt(const QString& ordner, const QString& passwort, QString& fehler,
                           const QString& hilfsprogramm = DatenbankPruefprogramm());

// Loads a backup back: the company's directory (komplett false; the area's
// own files stay as they are) or the whole area directory. The live
// directory is set aside, the unpacked one copied in, and the aside one
// removed only when that worked; after any failure the live directory is
// back under its own name. The caller has closed every connection to the
// area. False with the reason.
bool DatensicherungZurueckLaden(const QString& root, const QString& bereich, const QString& mnr, const QString& passwort, const QString& datei,
                                bool komplett, QString& fehler, const SicherungsFortschritt& fortschritt = {});

// At the next start (sign-in, "kivo-cli check", the next restore): a restore
// killed between its renames is finished when the restored directory was
// complete in its place, else the set-aside directory is put back; the
// scratch folders of killed restores are removed. Returns what was done.
QStringList RuecksicherungenAbschliessen(const QString& root);

// Whether a backup of that date needs the service code: it is more than 30 days old.
bool ServicecodeNoetig(const QDate& sicherungsDatum, const QDate& heute);

// The message for an installation without that secret: no code can be
// given, and where the secret is set.
QString KeinServicecodeText();

// The service access code of a day: six digits from an HMAC of the date with
// the installation's secret; empty when no secret is set.
QString Servicecode(const QByteArray& geheimnis, const QDate& tag);

} // namespace kivo
