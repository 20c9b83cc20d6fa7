/*
 * Checks the first-run entries and builds the first data area from them. The checks run before
 * anything is written, and again inside the build. The users file, with the main user, and the
 * company file are built under a scratch directory, which is then renamed to the area's name. Any
 * failure removes the scratch directory and passes the error on.
 */
#include "app/Ersteinrichtung.h"
#include "booking/KontosummenSpeicher.h"
#include "storage/FirmendatenSpeicher.h"
#include "storage/BenutzerSpeicher.h"
#include "storage/Datenwurzel.h"
#include "app/Passwort.h"
#include "common/Dateirechte.h"
#include "storage/Abfrage.h"
#include "storage/DbFehler.h"
#include "storage/Pfade.h"
#include "storage/StrukturAnpassen.h"
#include "storage/Verzeichnisse.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kivo {

namespace {

// Names that become directories: letters, digits, "-" and "_" only, so that
// no entry can reach outside the data root.
bool gueltigerVerzeichnisname(const QString& name)
{
    // The first character must be a letter or digit, followed by at most 29 more letters, digits,
    // "-" or "_", so 30 characters at most. For example "Mein-Bereich" passes and "_x" or "a/b"
    // fails.
    static const QRegularExpression muster(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]{0,29}$"));
    return muster.match(name).hasMatch() && storage::AlsBereichOderBetriebZulaessig(name);
}

} // namespace

bool ErsteinrichtungNoetig(const QString& root)
{
    return storage::BereicheAuflisten(root).isEmpty();
}

QString ErsteinrichtungPruefen(const QString& root, const ErsteinrichtungsDaten& d, ErsteinrichtungsFeld* feld)
{
    using F = ErsteinrichtungsFeld;
    // The field is recorded only when the caller passed a pointer; the message is returned either
    // way.
    auto fehler = [feld](F f, const QString& text) {
        if (feld)
            *feld = f;
        return text;
    };
    // Starting at Keines means a successful check leaves no field from an earlier call.
    if (feld)
        *feld = F::Keines;
    if (!gueltigerVerzeichnisname(d.bereich))
        return fehler(F::Bereich, QStringLiteral("Geben Sie einen gültigen Datenbereich ein (Buchstaben, Ziffern, - und _)!"));
    if (QFileInfo::exists(storage::BereichVerzeichnis(root, d.bereich)))
        return fehler(F::Bereich, QStringLiteral("Den Datenbereich \"%1\" gibt es bereits!").arg(d.bereich));
    // The company number must match the same pattern and is also held to 10 characters.
    if (!gueltigerVerzeichnisname(d.mnr) || d.mnr.size() > 10)
        return fehler(F::MNr, QStringLiteral("Geben Sie eine gültige Mandantennummer ein (höchstens 10 Buchstaben oder Ziffern)!"));
    if (d.firmenname.trimmed().isEmpty())
        return fehler(F::Firmenname, QStringLiteral("Geben Sie den Firmennamen ein!"));
    if (!d.erfassungsBeginn.isValid())
        return fehler(F::ErfassungsBeginn, QStringLiteral("Geben Sie den ersten Erfassungsmonat ein!"));
    if (d.wirtschaftsbeginn < 1 || d.wirtschaftsbeginn > 12)
        return fehler(F::Wirtschaftsbeginn, QStringLiteral("Der Beginn des Wirtschaftsjahres muss ein Monat zwischen 1 und 12 sein!"));
    if (d.benutzerName.trimmed().isEmpty())
        return fehler(F::BenutzerName, QStringLiteral("Geben Sie einen Benutzernamen ein!"));
    // Both the emptiness test and the length limit use the trimmed short name, which is also what
    // is stored.
    if (d.kuerzel.trimmed().isEmpty() || d.kuerzel.trimmed().size() > 10)
        return fehler(F::Kuerzel, QStringLiteral("Geben Sie ein Kürzel mit höchstens 10 Zeichen ein!"));
    // The passwords are compared untrimmed, and an empty password with an empty repeat passes.
    if (d.passwort != d.passwortWiederholung)
        return fehler(F::PasswortWiederholung, QStringLiteral("Die Passwörter stimmen nicht überein!"));
    return QString();
}

void ErsteinrichtungAusfuehren(const QString& root, const QString& passwort, const ErsteinrichtungsDaten& d,
                               const QString& version)
{
    // The entries are checked again here, so a caller that skipped the dialog check still cannot
    // build an invalid area; the message is thrown as a DbFehler.
    const QString fehler = ErsteinrichtungPruefen(root, d);
    if (!fehler.isEmpty())
        throw storage::DbFehler(fehler);
    storage::SchluesselPruefen(root, passwort);
    // The area is built under a scratch name no listing takes for an area and
    // renamed into place when complete: an interrupted set-up leaves no
    // half-built area behind, and the next run starts the scratch anew.
    const QString zielVerzeichnis = storage::BereichVerzeichnis(root, d.bereich);
    const QString arbeitsname = d.bereich + QStringLiteral("_TEMP");
    const QString bereichVerzeichnis = storage::BereichVerzeichnis(root, arbeitsname);
    // Clears what an interrupted earlier run left under the scratch name, so the build always
    // starts empty.
    QDir(bereichVerzeichnis).removeRecursively();
    try {
        OrdnerAnlegen(storage::ImportVerzeichnis(root, arbeitsname, d.mnr));
        const QString bereichDatei = storage::BereichDateiName(root, arbeitsname);
        // The area file gets its table layout from bereich.mdbdf before the first user row is
        // written.
        storage::StrukturAnpassen(storage::MdbdfDateiName(root, QStringLiteral("bereich.mdbdf")), bereichDatei, passwort);
        {
            // The block ends the database object before the company file is built.
            auto db = storage::Datenbank::oeffnen(bereichDatei, passwort);
            storage::BenutzerSatz b;
            // The first user is always ID 1 with status 0, and only the hash of the password is
            // stored.
            b.ID = 1;
            b.BenutzerName = d.benutzerName.trimmed();
            b.Kuerzel = d.kuerzel.trimmed();
            b.Passwort = PasswortHashen(d.passwort);
            b.Aktiv = true;
            b.UserStatus = 0;
            b.LetzteVersion = version;
            b.HinweisImportKundenRechnungen = true;
            storage::BenutzerSpeicher(*db).anlegen(b);
        }
        const QString datenDatei = storage::DatenDateiName(root, arbeitsname, d.mnr);
        storage::StrukturAnpassen(storage::MdbdfDateiName(root, QStringLiteral("daten.mdbdf")), datenDatei, passwort);
        {
            auto db = storage::Datenbank::oeffnen(datenDatei, passwort);
            // Account totals are rebuilt in the fresh company file before its Firmendaten row is
            // created.
            KontosummenSpeicher(*db).neuAufbauen();
            // Whatever day was entered, the recording start is stored as the first of its month;
            // for example 17.03.2026 becomes 01.03.2026.
            storage::FirmendatenSpeicher(*db).anlegen(d.mnr, d.firmenname.trimmed(), d.inhaber.trimmed(),
                                                     QDate(d.erfassungsBeginn.year(), d.erfassungsBeginn.month(), 1), d.wirtschaftsbeginn);
        }
    } catch (...) {
        QDir(bereichVerzeichnis).removeRecursively();
        throw;
    }
    // A failed rename also discards the finished scratch area, so no "_TEMP" directory stays
    // behind.
    if (!QDir().rename(bereichVerzeichnis, zielVerzeichnis)) {
        QDir(bereichVerzeichnis).removeRecursively();
        throw storage::DbFehler(QStringLiteral("Der Datenbereich \"%1\" kann nicht angelegt werden (Umbenennen von \"%2\" fehlgeschlagen).")
                                    .arg(d.bereich, bereichVerzeichnis));
    }
}

} // namespace kivo
