/*
 * Declares the parsed command line shared by all commands and one entry function per command; each
 * takes the Argumente and returns the exit code, and Hilfetext returns the usage text.
 */
#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

namespace kivo::cli {

// Parsed command line: the command, its "--name value" options and the
// remaining positional words.
struct Argumente {
    QString befehl;
    // Commands look options up by bare name without dashes, such as "root", "pdf" or "monat", and
    // a map holds one value per name.
    QMap<QString, QString> optionen;
    // Positional words in order; bericht takes its report kind from the first one.
    QStringList rest;
    // Directory from which the start settings are read, as passed to StartEinstellungenLesen.
    QString programmVerzeichnis;
};

// Each command returns the process exit code and writes its German
// messages to stdout (results) and stderr (errors).
int BefehlInit(const Argumente& argumente);
int BefehlCheck(const Argumente& argumente);
int BefehlSetup(const Argumente& argumente);
int BefehlKonten(const Argumente& argumente);
int BefehlKontoAnlegen(const Argumente& argumente);
int BefehlBereiche(const Argumente& argumente);
int BefehlFirmendaten(const Argumente& argumente);
int BefehlKontenupdate(const Argumente& argumente);
int BefehlKooperation(const Argumente& argumente);
int BefehlDatevExport(const Argumente& argumente);
int BefehlGobdExport(const Argumente& argumente);
int BefehlPruefeKette(const Argumente& argumente);
int BefehlBereichAnlegen(const Argumente& argumente);
int BefehlBuchen(const Argumente& argumente);
int BefehlErfassungen(const Argumente& argumente);
int BefehlOffenePosten(const Argumente& argumente);
int BefehlZahlungsdatei(const Argumente& argumente);
int BefehlZahllauf(const Argumente& argumente);
int BefehlSepaUmstellung(const Argumente& argumente);
int BefehlBericht(const Argumente& argumente);
int BefehlKassenexport(const Argumente& argumente);
int BefehlSicherung(const Argumente& argumente);
int BefehlRuecksicherung(const Argumente& argumente);
int BefehlServicecode(const Argumente& argumente);
int BefehlUpdate(const Argumente& argumente);
int BefehlUpdateSchluessel(const Argumente& argumente);
int BefehlUpdateSignieren(const Argumente& argumente);
int BefehlImport(const Argumente& argumente);
int BefehlLernregeln(const Argumente& argumente);
int BefehlImportpool(const Argumente& argumente);
int BefehlAbschluss(const Argumente& argumente);
int BefehlMonatsdatei(const Argumente& argumente);
int BefehlUebertragen(const Argumente& argumente);
int BefehlVersandprotokoll(const Argumente& argumente);
int BefehlNiederlassung(const Argumente& argumente);

QString Hilfetext();

} // namespace kivo::cli
