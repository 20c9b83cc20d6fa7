/*
 * Entry point of kivo-cli. It parses the command line into Argumente, looks up the command word in
 * a table of commands, refuses options the command does not know and runs the command, turning
 * uncaught exceptions into messages. befehlsWort scans the raw arguments before any Qt application
 * exists, because "bericht" needs a GUI application and its environment, and both must be chosen
 * before the application is created. Exit codes: 0 for success, 2 for usage errors, 1 for
 * failures.
 */
#include "cli/Befehle.h"
#include "storage/DbFehler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <unistd.h>

#include <memory>
#include <QTextStream>

using namespace kivo::cli;

namespace {

// Index 0 is the program name. Options take the form --name=value, split at the first '=' so
// "--datei=a=b" gives "a=b", or --name value, where the next word is taken even if it begins with
// "--".
bool auswerten(const QStringList& woerter, Argumente& a, QString& fehler)
{
    for (int i = 1; i < woerter.size(); ++i) {
        const QString& wort = woerter[i];
        if (wort.startsWith(QStringLiteral("--"))) {
            const QString name = wort.mid(2);
            const int gleich = name.indexOf(QLatin1Char('='));
            if (gleich > 0) {
                a.optionen.insert(name.left(gleich), name.mid(gleich + 1));
            } else if (i + 1 < woerter.size()) {
                a.optionen.insert(name, woerter[++i]);
            } else {
                fehler = QStringLiteral("Zur Option %1 fehlt der Wert.").arg(wort);
                return false;
            }
        } else if (a.befehl.isEmpty()) {
            a.befehl = wort;
        } else {
            a.rest << wort;
        }
    }
    return true;
}

// A table entry: command word, function that runs it, and every option it accepts.
struct Befehl {
    const char* name;
    int (*ausfuehren)(const Argumente&);
    QStringList optionen;
};

// The login options shared by every command that opens a session.
const QStringList kAnmeldung = {QStringLiteral("root"), QStringLiteral("fragen"), QStringLiteral("bereich"), QStringLiteral("mnr"),
                                QStringLiteral("benutzer")};

// Returns the login options followed by the given command-specific names.
QStringList mitAnmeldung(std::initializer_list<const char*> namen)
{
    QStringList liste = kAnmeldung;
    for (const char* n : namen)
        liste << QString::fromLatin1(n);
    return liste;
}

// Every command with the options it knows; anything else is a typing error
// that must not silently fall back to a default (a data folder in the program folder).
const QList<Befehl>& befehle()
{
    // Built once on the first call. main calls this only after the Qt application exists.
    static const QList<Befehl> liste = {
        {"init", BefehlInit, {QStringLiteral("root")}},
        {"check", BefehlCheck, {QStringLiteral("root")}},
        {"setup", BefehlSetup, {QStringLiteral("root"), QStringLiteral("bereich"), QStringLiteral("mnr"), QStringLiteral("firma"),
                                QStringLiteral("inhaber"), QStringLiteral("beginn"), QStringLiteral("wj-beginn"), QStringLiteral("benutzer"),
                                QStringLiteral("kuerzel"), QStringLiteral("beispieldaten")}},
        {"konten", BefehlKonten, mitAnmeldung({"art", "suche"})},
        {"konto-anlegen", BefehlKontoAnlegen,
         mitAnmeldung({"art", "konto", "name", "tsname", "strasse", "plz", "ort", "email", "kundennummer", "nettotage", "skontotage", "skonto",
                       "bankeinzug", "oeffentlich", "mandat", "mandatsdatum", "iban", "bic"})},
        {"bereiche", BefehlBereiche, kAnmeldung},
        {"kontenupdate", BefehlKontenupdate, kAnmeldung},
        {"kooperation", BefehlKooperation, mitAnmeldung({"neu", "entfernen", "haupt", "partner", "partner-entfernen"})},
        {"firmendaten", BefehlFirmendaten, mitAnmeldung({"glaeubiger-id", "firma", "datev-berater", "datev-mandant"})},
        {"bereich-anlegen", BefehlBereichAnlegen, mitAnmeldung({"art", "konto", "name", "aktiv", "ab", "saldo", "maske", "iban"})},
        {"buchen", BefehlBuchen,
         mitAnmeldung({"erfassungsbereich", "datum", "ts", "eingabe", "konto", "gkonto", "betrag", "seite", "steuer", "text", "rechnr",
                       "bemerkung", "bankeinzug", "valutatage", "skontotage", "nettotage", "skontosatz", "skontobetrag", "bel", "nr",
                       "klaeren"})},
        {"erfassungen", BefehlErfassungen, mitAnmeldung({"erfassungsbereich", "monat", "aufteilungen"})},
        {"offene-posten", BefehlOffenePosten, mitAnmeldung({"art", "konto", "faellig-bis", "ausgeglichene"})},
        {"zahlungsdatei", BefehlZahlungsdatei,
         mitAnmeldung({"art", "datei", "ausfuehrung", "iban", "einzug", "auftraege", "name", "format", "bic", "id", "glaeubiger-id"})},
        {"zahllauf", BefehlZahllauf, mitAnmeldung({"art", "bank", "ausfuehrung", "faellig-bis", "skonto-bis", "ausfuehren", "verzeichnis"})},
        {"sepa-umstellung", BefehlSepaUmstellung, mitAnmeldung({"mandatsreferenz"})},
        {"bericht", BefehlBericht,
         mitAnmeldung({"pdf", "konto", "von", "bis", "erfassungsbereich", "monat", "sortierung", "gruppe", "art", "anzeige"})},
        {"kassenexport", BefehlKassenexport, mitAnmeldung({"von", "bis", "ordner"})},
        {"sicherung", BefehlSicherung, mitAnmeldung({"datei"})},
        {"ruecksicherung", BefehlRuecksicherung, mitAnmeldung({"datei", "umfang"})},
        {"servicecode", BefehlServicecode, {QStringLiteral("datum")}},
        {"update", BefehlUpdate, mitAnmeldung({"pruefen", "installieren"})},
        {"update-schluessel", BefehlUpdateSchluessel, {QStringLiteral("geheim")}},
        {"update-signieren", BefehlUpdateSignieren, {QStringLiteral("schluessel"), QStringLiteral("datei"), QStringLiteral("version")}},
        {"lernregeln", BefehlLernregeln, mitAnmeldung({"neu", "loeschen", "suchfeld", "suchtext", "suchfeld2", "suchtext2", "konto", "ts", "steuer",
                                                    "text", "erfassungsbereich", "oeffentlich"})},
        {"abschluss", BefehlAbschluss, mitAnmeldung({"monat", "uebertragen", "email"})},
        {"monatsdatei", BefehlMonatsdatei, mitAnmeldung({"monat", "datei"})},
        {"uebertragen", BefehlUebertragen, mitAnmeldung({"monat"})},
        {"versandprotokoll", BefehlVersandprotokoll, kAnmeldung},
        {"niederlassung", BefehlNiederlassung, mitAnmeldung({"neu", "kennzeichen", "strasse", "plz", "ort", "telefon"})},
        {"datev-export", BefehlDatevExport, mitAnmeldung({"von", "bis", "ziel", "annehmen"})},
        {"gobd-export", BefehlGobdExport, mitAnmeldung({"jahr", "ziel"})},
        {"pruefe-kette", BefehlPruefeKette, mitAnmeldung({"jahr"})},
        {"importpool", BefehlImportpool, mitAnmeldung({"erfassungsbereich", "monat", "verbuchen", "zuordnen", "halte-markierung"})},
        {"import", BefehlImport, mitAnmeldung({"erfassungsbereich", "monat", "datei", "schnittstelle", "nur-analyse", "bankverbindung", "text", "belegnummern",
                                            "bankeinzug", "bereiche", "merken", "kontosuche", "kontoname"})},
    };
    return liste;
}

// The command word as the parser will find it: the first word that is not an option or its value.
QByteArray befehlsWort(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray wort(argv[i]);
        if (!wort.startsWith("--"))
            return wort;
        if (!wort.contains('='))
            ++i;
    }
    return {};
}

// Checks options first, then extra words, and only then runs the command, so a typing error never
// reaches the command's defaults.
int ausfuehren(const Befehl& befehl, const Argumente& a)
{
    QTextStream err(stderr);
    for (auto it = a.optionen.cbegin(); it != a.optionen.cend(); ++it)
        if (!befehl.optionen.contains(it.key())) {
            // The usage line lists every allowed option, joined as "--a … --b".
            err << QStringLiteral("Unbekannte Option --%1 für \"%2\". Aufruf: kivo-cli %2 --%3")
                       .arg(it.key(), QString::fromLatin1(befehl.name), befehl.optionen.join(QStringLiteral(" … --")))
                << Qt::endl;
            return 2;
        }
    // "bericht" names the report as its one word: kivo-cli bericht kontoblatt --konto 1600 ...
    const int woerter = a.befehl == QStringLiteral("bericht") ? 1 : 0;
    // "bericht" needs exactly one extra word; every other command needs none. Example: "kivo-cli
    // konten x" reports "x". With several extra words, the last one is named.
    if (a.rest.size() > woerter || (woerter == 1 && a.rest.isEmpty())) {
        if (a.rest.isEmpty()) {
            err << QStringLiteral("Welcher Bericht? kontoblatt, bereich, statistik, op-liste, konten, textschluessel oder firmendaten.") << Qt::endl;
            return 2;
        }
        err << QStringLiteral("Unerwartete Angabe \"%1\" (Optionen beginnen mit --).").arg(a.rest.last()) << Qt::endl;
        return 2;
    }
    // A fault no command handled ends the run with its German message; the
    // engine's text is a details line, the statement is never shown.
    try {
        return befehl.ausfuehren(a);
    } catch (const kivo::storage::DbFehler& f) {
        err << f.meldung() << Qt::endl;
        if (!f.details().isEmpty())
            err << QStringLiteral("Details: ") << f.details() << Qt::endl;
    } catch (const std::exception& f) {
        err << QStringLiteral("Unerwarteter Fehler: ") << QString::fromLocal8Bit(f.what()) << Qt::endl;
    }
    // Reached only after one of the two handlers above.
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // Reports lay out text with the font database, which needs the GUI
    // part of Qt; without a display it draws offscreen.
    const bool grafik = befehlsWort(argc, argv) == "bericht";
    // A platform the user has already chosen is kept.
    if (grafik && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a private runtime folder; a session without one gets one below the temporary folder.
    if (grafik && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // The folder name includes the user ID, so each user gets their own folder. It is
        // restricted to its owner; if creating it or setting the permissions fails, the variable
        // stays unset.
        const QByteArray ordner = QDir::tempPath().toLocal8Bit() + "/kivo-cli-" + QByteArray::number(getuid());
        if (QDir().mkpath(QString::fromLocal8Bit(ordner)) && QFile::setPermissions(QString::fromLocal8Bit(ordner), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            qputenv("XDG_RUNTIME_DIR", ordner);
    }
    // QGuiApplication derives from QCoreApplication, so one owning pointer serves both cases and
    // destroys the application when main returns.
    std::unique_ptr<QCoreApplication> anwendung(grafik ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication& app = *anwendung;
    QTextStream err(stderr);
    Argumente a;
    // Stored for the commands before any of them runs.
    a.programmVerzeichnis = QCoreApplication::applicationDirPath();
    QString fehler;
    if (!auswerten(app.arguments(), a, fehler)) {
        err << fehler << Qt::endl;
        return 2;
    }
    // With no command, the help text goes to standard error with exit code 2. "hilfe" and "help"
    // print it to standard output with 0.
    if (a.befehl.isEmpty() || a.befehl == QStringLiteral("hilfe") || a.befehl == QStringLiteral("help")) {
        QTextStream(a.befehl.isEmpty() ? stderr : stdout) << Hilfetext();
        return a.befehl.isEmpty() ? 2 : 0;
    }
    for (const Befehl& b : befehle())
        if (a.befehl == QLatin1String(b.name))
            return ausfuehren(b, a);
    // An unknown command is named and followed by the full help text on standard error.
    err << QStringLiteral("Unbekannter Befehl \"%1\".").arg(a.befehl) << Qt::endl << Hilfetext();
    return 2;
}
