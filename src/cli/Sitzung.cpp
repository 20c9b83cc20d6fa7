/*
 * Builds a signed-in command-line session the same way the login dialog does. anmelden fills the
 * shared ProgrammStatus from the start settings and the options, and creates the data module with
 * the console dialogs. It then walks Anmeldung through area, company, user and password, and
 * finally loads the options and checks the command's right. Each failure prints a reason to stderr
 * and returns false. rechtPruefen dereferences dm and reads the signed-in status, so it needs a
 * successful anmelden first.
 */
#include "cli/Sitzung.h"
#include "storage/Pfade.h"
#include <QFileInfo>
#include "accounts/Kontenbereiche.h"
#include "app/Anmeldung.h"
#include "app/Optionen.h"
#include "app/Rechte.h"
#include "cli/Ausgabe.h"
#include "cli/Befehlsrechte.h"
#include "storage/StartEinstellungen.h"
#include "common/Texte.h"

#include <QDir>
#include <QTextStream>

namespace kivo::cli {

bool Sitzung::rechtPruefen(int recht, int bereichID)
{
    if (HatRecht(dm->Bereich(), status.MNr, status.BenutzerID, status.UserStatus, bereichID, recht))
        return true;
    err() << QString::fromUtf8(kKeineBerechtigung) << Qt::endl;
    return false;
}

bool Sitzung::anmelden(const Argumente& a)
{
    // A local stream on stderr; inside this method it hides the err() helper used elsewhere.
    QTextStream err(stderr);
    const auto start = storage::StartEinstellungenLesen(a.programmVerzeichnis);
    const QString root = a.optionen.value(QStringLiteral("root"));
    // --root overrides the data directory from the start file. A relative path is made absolute
    // against the working directory and cleaned, so "../daten" run from /home/x/bin becomes
    // /home/x/daten before MitTrenner.
    status.KivoVerzeichnis = root.isEmpty() ? start.kivoVerzeichnis : MitTrenner(QDir::cleanPath(QDir::current().absoluteFilePath(root)));
    status.DatenbankPasswort = start.datenbankPasswort;
    status.Endpunkte = start.endpunkte;
    status.ServiceGeheimnis = start.serviceGeheimnis;
    status.ProgrammVersion = QStringLiteral(KIVO_VERSION);
    status.ProgrammVerzeichnis = a.programmVerzeichnis;
    // Questions of the checks are answered by --fragen ja|nein (default: nein).
    dialoge.setzeAntwort(a.optionen.value(QStringLiteral("fragen")) == QStringLiteral("ja") ? Antwort::Ja : Antwort::Nein);
    // The answer mode is set before the data module is built, because the module is constructed
    // with these dialogs.
    dm = std::make_unique<storage::TDataModule1>(status, dialoge);
    const QString bereich = a.optionen.value(QStringLiteral("bereich"));
    const QString mnr = a.optionen.value(QStringLiteral("mnr"));
    const QString benutzer = a.optionen.value(QStringLiteral("benutzer"));
    if (bereich.isEmpty() || mnr.isEmpty() || benutzer.isEmpty()) {
        err << QStringLiteral("Für die Anmeldung fehlen --bereich, --mnr oder --benutzer.") << Qt::endl;
        return false;
    }
    Anmeldung anmeldung(status, *dm, dialoge);
    anmeldung.beginnen();
    if (!anmeldung.bereiche(QString()).contains(bereich)) {
        err << QStringLiteral("Geben Sie einen gültigen Bereich ein!") << Qt::endl;
        return false;
    }
    const auto betriebe = anmeldung.betriebeLaden(bereich);
    const BetriebEintrag* betrieb = nullptr;
    // The loop has no break, so the last company whose directory equals --mnr wins. The pointer is
    // valid only while betriebe lives.
    for (const auto& b : betriebe)
        if (b.verzeichnis == mnr)
            betrieb = &b;
    if (!betrieb) {
        // A company whose file is there but did not open was named with the reason already.
        if (!QFileInfo::exists(storage::DatenDateiName(status.KivoVerzeichnis, bereich, mnr)))
            err << QStringLiteral("Den Betrieb %1 gibt es im Bereich %2 nicht.").arg(mnr, bereich) << Qt::endl;
        return false;
    }
    const auto liste = anmeldung.benutzerLaden(betrieb->mnr);
    const BenutzerEintrag* eintrag = nullptr;
    for (const auto& b : liste)
        if (b.name == benutzer)
            eintrag = &b;
    if (!eintrag) {
        err << QStringLiteral("Der Benutzer %1 darf in diesem Betrieb nicht arbeiten.").arg(benutzer) << Qt::endl;
        return false;
    }
    QString passwort;
    // The password is asked for only after area, company and user have all been found.
    if (!dialoge.passwortAbfragen(QStringLiteral("Anmeldung"), QStringLiteral("Passwort:"), passwort)) {
        err << QStringLiteral("Es wurde kein Passwort eingegeben.") << Qt::endl;
        return false;
    }
    const auto ergebnis = anmeldung.anmelden(bereich, betrieb, eintrag, passwort);
    if (ergebnis != Anmeldung::Ergebnis::Angemeldet) {
        const QString text = Anmeldung::meldung(ergebnis);
        // Some results have no text; then nothing is printed, but sign-in still fails.
        if (!text.isEmpty())
            err << text << Qt::endl;
        return false;
    }
    // The working month and year are set to today before the options are loaded.
    status.ArbeitsMonat = QDate::currentDate().month();
    status.ArbeitsJahr = QDate::currentDate().year();
    OptionenLaden(status, *dm);
    // The command's right, and for a command that changes data the read-only flag.
    const QString verboten = BefehlsrechtPruefen(a, status, dm->Bereich());
    if (!verboten.isEmpty()) {
        err << verboten << Qt::endl;
        return false;
    }
    return true;
}

} // namespace kivo::cli
