// kivo-cli update-schluessel / update-signieren: the maker's release steps for signed updates.
#include "cli/Ausgabe.h"
#include "cli/Befehle.h"
#include "cli/Sitzung.h"
#include "common/Bankdatendatei.h"
#include "update/Programmupdate.h"
#include "update/Signatur.h"

#include <QFile>
#include <QSaveFile>

namespace kivo::cli {

// Creates a new key pair, keeps the private half in the file named by --geheim and prints the
// public half. Exit codes: 2 when the option is missing, 1 when the file already exists or when
// creating or writing the key fails, 0 on success.
int BefehlUpdateSchluessel(const Argumente& a)
{
    const QString datei = a.optionen.value(QStringLiteral("geheim"));
    if (datei.isEmpty()) {
        err() << QStringLiteral("Aufruf: update-schluessel --geheim DATEI   (schreibt den geheimen Schlüssel, gibt den öffentlichen aus)")
              << Qt::endl;
        return 2;
    }
    // Because an existing path is refused, this command never replaces a key pair that was created
    // earlier, whatever the file holds.
    if (QFile::exists(datei)) {
        err() << QStringLiteral("Die Datei %1 gibt es schon; ein vorhandener Schlüssel wird nicht überschrieben.").arg(datei) << Qt::endl;
        return 1;
    }
    QByteArray oeffentlich, geheim;
    // The private key is written like bank data: owner only, complete or not at all.
    if (!SchluesselpaarErzeugen(oeffentlich, geheim) || !BankdatenDateiSchreiben(datei, geheim + '\n')) {
        err() << QStringLiteral("Der Schlüssel konnte nicht erzeugt oder geschrieben werden.") << Qt::endl;
        return 1;
    }
    // The public key is printed as Latin-1 text on standard output. It is the value to pass as
    // KIVO_UPDATE_SCHLUESSEL when the program is built.
    aus() << QStringLiteral("Öffentlicher Schlüssel (für KIVO_UPDATE_SCHLUESSEL beim Bau): %1").arg(QString::fromLatin1(oeffentlich)) << Qt::endl;
    return 0;
}

// Writes DATEI.sig for one release file. AngabeErmitteln collects the file's name, size and
// SHA-256 for the given build number, and SignaturdateiErstellen turns that record and the private
// key read from --schluessel into the signature file's content.
int BefehlUpdateSignieren(const Argumente& a)
{
    const QString schluessel = a.optionen.value(QStringLiteral("schluessel"));
    const QString datei = a.optionen.value(QStringLiteral("datei"));
    bool zahl = false;
    // The version must parse as an integer greater than zero. "abc", "0" and "-3" all lead to the
    // usage text and exit code 2.
    const int version = a.optionen.value(QStringLiteral("version")).toInt(&zahl);
    if (schluessel.isEmpty() || datei.isEmpty() || !zahl || version <= 0) {
        err() << QStringLiteral("Aufruf: update-signieren --schluessel GEHEIMER-SCHLÜSSEL --datei DATEI --version BUILD   (schreibt DATEI.sig; "
                                "BUILD: für die Update-Information ihre höchste VersionsID, für ein Paket die VersionsID seiner Version)")
              << Qt::endl;
        return 2;
    }
    QFile k(schluessel);
    UpdateAngabe angabe;
    if (!k.open(QIODevice::ReadOnly) || !AngabeErmitteln(datei, version, angabe)) {
        err() << QStringLiteral("Schlüssel oder Datei können nicht gelesen werden.") << Qt::endl;
        return 1;
    }
    // An empty result means signing failed. The error message below attributes that to an unusable
    // private key.
    const QByteArray inhalt = SignaturdateiErstellen(angabe, k.readAll());
    // QSaveFile writes to a temporary file and replaces DATEI.sig only on commit(), so a failed
    // run leaves any earlier signature file as it was.
    QSaveFile sig(datei + QStringLiteral(".sig"));
    // The written byte count is compared with the content size, so a short write is caught before
    // commit.
    if (inhalt.isEmpty() || !sig.open(QIODevice::WriteOnly) || sig.write(inhalt) != inhalt.size() || !sig.commit()) {
        err() << QStringLiteral("Die Signatur konnte nicht erstellt werden (geheimer Schlüssel ungültig?).") << Qt::endl;
        return 1;
    }
    aus() << QStringLiteral("%1.sig geschrieben: %2, Build %3, %4 Bytes, SHA-256 %5")
                 .arg(datei, angabe.datei)
                 .arg(angabe.version)
                 .arg(angabe.groesse)
                 .arg(QString::fromLatin1(angabe.sha256))
          << Qt::endl;
    return 0;
}


// Checks for a program update or installs one on a locally run installation. --installieren ja
// installs; --pruefen with any value only checks. Read-only users and hosted (Online) sessions are
// turned away with exit code 1.
int BefehlUpdate(const Argumente& a)
{
    const bool installieren = a.optionen.value(QStringLiteral("installieren")) == QStringLiteral("ja");
    // Only the exact value "ja" turns on installing. For --pruefen, the option only has to be
    // present.
    if (!installieren && !a.optionen.contains(QStringLiteral("pruefen"))) {
        err() << QStringLiteral("Aufruf: update --pruefen ja | --installieren ja [--fragen ja]") << Qt::endl;
        return 2;
    }
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    if (s.status.NurLesen) {
        err() << QStringLiteral("Sie haben hierfür keine Berechtigung!") << Qt::endl;
        return 1;
    }
    if (s.status.Online) {
        err() << QStringLiteral("Im gehosteten Betrieb werden Programmupdates vom Betreiber eingespielt.") << Qt::endl;
        return 1;
    }
    // The last argument is true when the run should only check.
    const UpdateErgebnis r = UpdateStarten(s.status, *s.dm, s.dialoge, !installieren);
    // If the update information could not be loaded, the command exits with 1 without printing any
    // version lines.
    if (!r.infoGeladen)
        return 1;
    aus() << QStringLiteral("Installierte Version: %1 (Build %2)")
                 .arg(ProgrammVersionstext(s.status.ProgrammVersion))
                 .arg(ProgrammBuild(s.status.ProgrammVersion))
          << Qt::endl;
    if (r.version)
        aus() << QStringLiteral("Neue Version: %1 (Build %2)").arg(r.version->Versionsnummer).arg(r.version->VersionsID) << Qt::endl;
    for (const QString& p : r.geladen)
        aus() << QStringLiteral("Paket geladen und Signatur geprüft: %1").arg(p) << Qt::endl;
    if (r.installiert)
        aus() << QStringLiteral("Update installiert; starten Sie das Programm neu.") << Qt::endl;
    // Exit code 1 only when installing was asked for, a newer version was found and it did not get
    // installed. "No newer version" and a plain check both end with 0.
    return installieren && !r.installiert && r.version ? 1 : 0;
}

} // namespace kivo::cli
