/*
 * Implements the three commands that prepare a data directory without signing in: init creates it,
 * check verifies and updates its database files, and setup creates the first data area with its
 * main user. Each command reads the start settings from the program directory and resolves the
 * data root through datenwurzel. That way --root overrides the directory named in the settings,
 * while the database password always comes from the settings. Results go to aus() and failures to
 * err(), and each command returns its exit code. init returns only 0 or 1; check and setup also
 * return 2 when the directory is not set up or the input is unusable.
 */
#include "cli/Befehle.h"
#include "backup/Ruecksicherung.h"
#include "backup/Datenbankpruefung.h"
#include "booking/KontosummenSpeicher.h"
#include "storage/Verzeichnisse.h"
#include "storage/Datenbank.h"
#include "storage/Pfade.h"
#include "cli/Ausgabe.h"
#include "accounts/Beispieldaten.h"
#include "app/Ersteinrichtung.h"
#include "common/KonsolenDialoge.h"
#include "storage/Datenwurzel.h"
#include "storage/DbFehler.h"
#include "storage/StartEinstellungen.h"
#include "common/Texte.h"

#include <QDir>
#include <QFileInfo>
#include <QDate>
#include <QTextStream>
#include <unistd.h>

namespace kivo::cli {

namespace {

// The data root: --root, else the one the start settings file names.
QString datenwurzel(const Argumente& a, const storage::StartEinstellungen& start)
{
    // QMap::value yields an empty string both when --root is missing and when it is given empty,
    // so either case falls back to the start settings.
    const QString root = a.optionen.value(QStringLiteral("root"));
    if (root.isEmpty())
        return start.kivoVerzeichnis;
    // A relative --root is taken from the current working directory and normalised; for example
    // ../daten/. run in /home/kivo/bin becomes /home/kivo/daten. Callers append file names
    // directly to the returned value, as in root + "mdbdfs".
    return MitTrenner(QDir::cleanPath(QDir::current().absoluteFilePath(root)));
}

} // namespace

// The text is returned without any arg() call, so the "%%" in the buchen entry reaches the user as
// two percent signs.
QString Hilfetext()
{
    return QStringLiteral(
        "Aufruf: kivo-cli <Befehl> [--root VERZEICHNIS]\n"
        "\n"
        "Befehle:\n"
        "  init   richtet ein Datenverzeichnis ein (Strukturdateien, zhk_stamm.mdb,\n"
        "         zhk_log.mdb, optionen.ini)\n"
        "  check  prüft alle Datenbankdateien unterhalb des Datenverzeichnisses auf\n"
        "         Beschädigung (Rückgabe 1 bei einer beschädigten Datei, dann wird nichts geändert),\n"
        "         passt ihre Struktur an und meldet, was geändert wurde\n"
        "  setup  richtet den ersten Datenbereich ein:\n"
        "         --bereich NAME --mnr NUMMER --firma NAME [--inhaber NAME]\n"
        "         --beginn MM.JJJJ [--wj-beginn MONAT] --benutzer NAME --kuerzel KÜRZEL\n"
        "         Das Passwort des Hauptbenutzers wird von der Standardeingabe gelesen.\n"
        "         --beispieldaten ja legt Kasse, Bank, Rechnungsbereiche, Kunden und Lieferanten an\n"
        "\n"
        "Befehle mit Anmeldung (--bereich NAME --mnr NUMMER --benutzer NAME, Passwort von der Standardeingabe;\n"
        "Rückfragen werden mit --fragen ja|nein beantwortet, ohne Angabe mit nein):\n"
        "  konten [--art kunden|lieferanten|kosten|sachkonten] [--suche TEXT]\n"
        "  konto-anlegen --art kunde|lieferant|kosten --name NAME --tsname KÜRZEL [--konto NR] [--strasse ..]\n"
        "         [--plz ..] [--ort ..] [--email ..] [--kundennummer ..] [--iban ..] [--bic ..] [--bankeinzug ja|nein]\n"
        "         [--mandat ..] [--mandatsdatum TT.MM.JJJJ] [--nettotage N] [--skontotage N] [--skonto N]\n"
        "  bereiche\n"
        "  kontenupdate   übernimmt neue Konten und Textschlüssel des zentralen Kontenkatalogs und zeigt das Protokoll\n"
        "  kooperation [--neu KONTO | --entfernen KONTO | --haupt KONTO --partner KONTO | --partner-entfernen KONTO]\n"
        "                 Zentralregulierung: zeigt Zentralregulierer und Partner, legt an oder entfernt (mit --fragen ja)\n"
        "  firmendaten [--firma NAME] [--glaeubiger-id ID] [--datev-berater NR] [--datev-mandant NR]\n"
        "                 zeigt Firmenname, Gläubiger-ID und DATEV-Nummern, ändert sie auf Wunsch\n"
        "  bereich-anlegen --art 1..5 --name NAME [--konto NR] [--ab MM.JJJJ] [--saldo BETRAG] [--iban ..] [--maske ..]\n"
        "  buchen --erfassungsbereich NR --datum TT.MM.JJJJ [--konto NR] --gkonto NR|--ts TS --betrag BETRAG --seite E|A\n"
        "         --text TEXT [--steuer S] [--ts TEXTSCHLÜSSEL] [--bel MASKE] [--nr NR] [--rechnr NR] [--bemerkung ..]\n"
        "         [--bankeinzug ja|nein] [--valutatage N] [--skontotage N] [--nettotage N] [--skontosatz N]\n"
        "         [--skontobetrag N] [--klaeren ja] [--eingabe TEXT]   Betrag wie in der Maske: 119,00 (ohne Komma zählt\n"
        "         er in Cent); --ts füllt die Zeile aus dem Textschlüssel, --eingabe ersetzt dessen \"%%\"\n"
        "  erfassungen --erfassungsbereich NR --monat MM.JJJJ [--aufteilungen ja]\n"
        "  bericht kontoblatt --konto NR|TEXTSCHLÜSSEL --von TT.MM.JJJJ --bis TT.MM.JJJJ --pdf DATEI\n"
        "  bericht bereich --erfassungsbereich NR --monat MM.JJJJ [--sortierung 0..3] --pdf DATEI\n"
        "  bericht statistik --gruppe ID --von TT.MM.JJJJ --bis TT.MM.JJJJ [--sortierung 0..3] --pdf DATEI\n"
        "  bericht op-liste --art kunden|lieferanten --pdf DATEI\n"
        "  bericht konten --art kunden|lieferanten|sachkonten [--anzeige 1|2|3] --pdf DATEI\n"
        "  bericht textschluessel|firmendaten --pdf DATEI\n"
        "  datev-export --von TT.MM.JJJJ --bis TT.MM.JJJJ --ziel VERZEICHNIS [--annehmen ja]\n"
        "                 Buchungsstapel und Debitoren/Kreditoren im DATEV-Format (EXTF) für die Kanzlei\n"
        "  gobd-export --jahr JJJJ --ziel VERZEICHNIS   Datenüberlassung für die Betriebsprüfung (index.xml und CSV)\n"
        "  pruefe-kette --jahr JJJJ   rechnet die Journalkette nach (Rückgabe 3, wenn sie nicht intakt ist)\n"
        "  kassenexport --von TT.MM.JJJJ --bis TT.MM.JJJJ --ordner VERZEICHNIS   (Kasse: kasse.csv, kasse_geloescht.csv,\n"
        "         kasse_verlauf.csv in Windows-1252)\n"
        "  sicherung [--datei ZIEL.dasi]   sichert den Betriebsbereich (ohne --datei als Schnellsicherung)\n"
        "  ruecksicherung --datei DATEI.dasi --umfang betrieb|bereich\n"
        "  servicecode [--datum TT.MM.JJJJ]   (ohne Anmeldung) Zugangscode der Hotline für ältere Sicherungen\n"
        "  import --erfassungsbereich NR --monat MM.JJJJ --datei DATEI [--schnittstelle ID] [--nur-analyse ja]\n"
        "         [--bankverbindung N] [--merken ja] [--text 0..4] [--belegnummern ja|nein] [--bankeinzug datei|stamm]\n"
        "         [--kontosuche ja [--kontoname ja]]\n"
        "         [--bereiche offen|alle]   Kontoauszug (MT940, camt.053), CSV- oder DATEV-Datei in den Import-Pool;\n"
        "         Schnittstellen: 1 MT940, 2 DATEV-Buchungsstapel, 3 CSV mit Konten, 4 DATEV-Selbstbucher (EV01),\n"
        "         5 camt.053 (XML oder ZIP), 6 Bank-Umsätze (CSV)\n"
        "  lernregeln [--neu ja --suchfeld ueberall|empfaenger|verwendung|kontonummer|buchungstext|betrag --suchtext T\n"
        "         (--konto N | --ts NAME) [--steuer S] [--text T] [--erfassungsbereich N] [--oeffentlich ja|nein]\n"
        "         [--suchfeld2 F --suchtext2 T]] [--loeschen ID]   Lerneinträge anzeigen, anlegen, löschen\n"
        "  importpool --erfassungsbereich NR --monat MM.JJJJ [--verbuchen automatisch|einzelschritt] [--zuordnen nein]\n"
        "         [--halte-markierung ID]   Import-Pool mit Lerneinträgen zuordnen, anzeigen und verbuchen\n"
        "  abschluss --monat MM.JJJJ [--email ADRESSE] [--uebertragen ja]   schließt den nächsten Monat ab\n"
        "         (Rückfrage mit --fragen ja bestätigen) und erstellt die Monatsdatei\n"
        "  monatsdatei --monat MM.JJJJ [--datei ZIEL]   erstellt die Monatsdatei eines abgeschlossenen Monats neu\n"
        "  uebertragen --monat MM.JJJJ   überträgt die Monatsdatei an den Server der Kanzlei\n"
        "         (Ende-Code 3: übertragen, aber die E-Mail-Benachrichtigung ist gescheitert)\n"
        "  versandprotokoll   Online-Versand-Log des Betriebs (Übertragungen und E-Mails der letzten 365 Tage)\n"
        "  niederlassung [--neu BEZEICHNUNG [--kennzeichen ZNL|NL|RB] [--strasse ..] [--plz ..] [--ort ..] [--telefon ..]]\n"
        "         zeigt die Niederlassungen der Kanzlei; ein Administrator legt mit --neu eine an\n"
        "  offene-posten [--konto NR | --art kunden|lieferanten] [--faellig-bis TT.MM.JJJJ] [--ausgeglichene ja]\n"
        "         Saldo, Fälligkeit, Skontodatum und Zahlbetrag je Rechnung\n"
        "  zahlungsdatei --art ueberweisung|lastschrift|dtaus --auftraege CSV --datei ZIEL --iban IBAN [--bic BIC]\n"
        "         --ausfuehrung TT.MM.JJJJ [--format aktuell|alt] [--glaeubiger-id ID] [--name AUFTRAGGEBER] [--einzug ja]\n"
        "         CSV mit \";\": Name;IBAN;BIC;Betrag;Verwendungszweck[;Mandatsreferenz;Unterschrift TT.MM.JJJJ;FRST|RCUR|OOFF|FNAL]\n"
        "  zahllauf --art lieferanten|kunden|rueckzahlung [--bank BEREICHID] [--ausfuehrung TT.MM.JJJJ]\n"
        "         [--faellig-bis TT.MM.JJJJ] [--skonto-bis TT.MM.JJJJ] [--ausfuehren ja] [--verzeichnis ORDNER]\n"
        "         zeigt den Zahlungsvorschlag; --verzeichnis gilt, wenn die Bank keinen Ordner für Zahlungsdateien hat;\n"
        "         mit --ausfuehren ja prüft er, sichert, erstellt SEPA-/DTAUS-Datei, Sammler, Buchungen und OP-Bewegungen\n"
        "         (Rückfragen mit --fragen; eine Rückfrage, die ein Fenster öffnen würde, gilt als nein)\n"
        "  sepa-umstellung [--mandatsreferenz kundennummer|kundenname]   (Administratoren) stellt die Bankverbindungen auf\n"
        "         IBAN/BIC um, füllt leere Mandate und druckt das Protokoll\n"
        "  update --pruefen ja | --installieren ja   Programmupdate vom Update-Server ([Kanzlei] UpdateInfoAdresse): zeigt die\n"
        "         neue Version; installiert nur Pakete mit gültiger Signatur (Rückfrage mit --fragen ja bestätigen)\n"
        "\n"
        "Für die Veröffentlichung von Updates (ohne Anmeldung):\n"
        "  update-schluessel --geheim DATEI   erzeugt ein Schlüsselpaar, schreibt den geheimen Schlüssel (nur für den Besitzer lesbar)\n"
        "         und gibt den öffentlichen aus\n"
        "  update-signieren --schluessel DATEI --datei PAKET --version BUILD   schreibt PAKET.sig (Ed25519 über Name, Build,\n"
        "         Größe und SHA-256; für KIVOOnlineUpdate.mdb die höchste VersionsID, für ein Paket die seiner Version)\n"
        "\n"
        "Ohne --root gilt das Datenverzeichnis aus zhk.KIVO_Online.ini neben dem Programm.\n"
        "Das Datenbankkennwort steht in derselben Datei (Abschnitt System, Schlüssel\n"
        "Datenbankkennwort).\n");
}

// Prints every line DatenwurzelEinrichten reports, then a confirmation. A storage::DbFehler ends
// with its message on stderr and exit code 1; other exception types are not caught here.
int BefehlInit(const Argumente& a)
{
    const auto start = storage::StartEinstellungenLesen(a.programmVerzeichnis);
    const QString root = datenwurzel(a, start);
    try {
        for (const QString& zeile : storage::DatenwurzelEinrichten(root, start.datenbankPasswort))
            aus() << zeile << Qt::endl;
        aus() << QStringLiteral("Datenverzeichnis %1 ist eingerichtet.").arg(root) << Qt::endl;
        return 0;
    } catch (const storage::DbFehler& f) {
        err() << QStringLiteral("Das Datenverzeichnis %1 konnte nicht eingerichtet werden: %2").arg(root, f.meldung()) << Qt::endl;
        return 1;
    }
}

// Works in a fixed order. The root must already contain the mdbdfs directory (else exit 2). Then
// RuecksicherungenAbschliessen runs and its messages are printed, and then every database file is
// checked. Only when no file is damaged are the structures adapted and the daily account sums
// verified. Exit 1 means damage or a structure update error; 0 means all steps ran.
int BefehlCheck(const Argumente& a)
{
    const auto start = storage::StartEinstellungenLesen(a.programmVerzeichnis);
    const QString root = datenwurzel(a, start);
    if (!QFileInfo(root + QStringLiteral("mdbdfs")).isDir()) {
        err() << QStringLiteral("%1 ist kein eingerichtetes Datenverzeichnis (mdbdfs fehlt). Zuerst \"kivo-cli init\" aufrufen.").arg(root) << Qt::endl;
        return 2;
    }
    // This step runs before the damage check, so its messages are printed even when the command
    // later stops with exit 1.
    for (const QString& m : RuecksicherungenAbschliessen(root))
        aus() << m << Qt::endl;
    // Every file passes the engine's quick check before anything writes into it.
    const auto befund = DatenbestandPruefen(root, start.datenbankPasswort);
    for (const QString& zeile : befund.zeilen)
        aus() << zeile << Qt::endl;
    // A single damaged or unreadable file stops the command here, before AlleStrukturenAnpassen,
    // so a damaged data set is left unchanged; befund.beschaedigt is the count shown in the
    // message.
    if (befund.beschaedigt > 0) {
        err() << QStringLiteral("%1 Datenbankdatei(en) sind beschädigt oder nicht lesbar; es wurde nichts geändert. "
                                "Spielen Sie eine intakte Datensicherung zurück oder wenden Sie sich an die KIVO-Hotline.").arg(befund.beschaedigt)
              << Qt::endl;
        return 1;
    }
    const auto ergebnis = storage::AlleStrukturenAnpassen(root, start.datenbankPasswort);
    for (const QString& zeile : ergebnis.zeilen)
        aus() << zeile << Qt::endl;
    // Structure errors are counted over all files, and any error skips the account sums step
    // below.
    if (ergebnis.fehler > 0) {
        err() << QStringLiteral("Bei %1 Datei(en) ist ein Fehler bei der Aktualisierung der Datenstruktur aufgetreten.").arg(ergebnis.fehler) << Qt::endl;
        return 1;
    }
    // The daily account sums are derived data: recomputed from the bookings and repaired where they differ.
    for (const QString& bereich : storage::BereicheAuflisten(root))
        for (const QString& mnr : storage::BetriebeAuflisten(root, bereich)) {
            // Each listed area and business number maps to one data file; a pair whose file does
            // not exist is skipped without being opened.
            const QString datei = storage::DatenDateiName(root, bereich, mnr);
            if (!QFileInfo::exists(datei))
                continue;
            auto db = storage::Datenbank::oeffnen(datei, start.datenbankPasswort);
            // The returned count is printed as the number of days recomputed: 3 prints
            // "Kontosummen Bereich/Mnr: 3 Tag(e) neu berechnet", and 0 prints "in Ordnung".
            const int abweichend = KontosummenSpeicher(*db).pruefenUndReparieren();
            aus() << (abweichend == 0 ? QStringLiteral("Kontosummen %1/%2: in Ordnung").arg(bereich, mnr)
                                      : QStringLiteral("Kontosummen %1/%2: %3 Tag(e) neu berechnet").arg(bereich, mnr).arg(abweichend))
                  << Qt::endl;
        }
    return 0;
}

// Refuses to run unless init has created zhk_stamm.mdb (exit 2) and ErsteinrichtungNoetig reports
// that no area exists yet (exit 1). It then fills ErsteinrichtungsDaten from the options and reads
// the password. ErsteinrichtungPruefen validates everything, and its message with exit 2 ends the
// command on failure. Only after that is the area written, optionally followed by sample data.
int BefehlSetup(const Argumente& a)
{
    const auto start = storage::StartEinstellungenLesen(a.programmVerzeichnis);
    const QString root = datenwurzel(a, start);
    if (!QFileInfo::exists(root + QStringLiteral("zhk_stamm.mdb"))) {
        err() << QStringLiteral("%1 ist kein eingerichtetes Datenverzeichnis. Zuerst \"kivo-cli init\" aufrufen.").arg(root) << Qt::endl;
        return 2;
    }
    // Setting up is the first run only; later areas are made by a signed-in administrator.
    if (!ErsteinrichtungNoetig(root)) {
        err() << QStringLiteral("Im Datenverzeichnis %1 ist bereits ein Datenbereich eingerichtet.").arg(root) << Qt::endl;
        return 1;
    }
    ErsteinrichtungsDaten d;
    d.bereich = a.optionen.value(QStringLiteral("bereich"));
    d.mnr = a.optionen.value(QStringLiteral("mnr"));
    d.firmenname = a.optionen.value(QStringLiteral("firma"));
    d.inhaber = a.optionen.value(QStringLiteral("inhaber"));
    // --beginn gives only month and year, so the first of the month is prefixed: 03.2024 becomes
    // 01.03.2024. A missing or malformed value yields an invalid QDate, which is stored as it is.
    d.erfassungsBeginn = QDate::fromString(QStringLiteral("01.") + a.optionen.value(QStringLiteral("beginn")), QStringLiteral("dd.MM.yyyy"));
    // The financial year starts in month 1 unless --wj-beginn is given; a non-numeric value
    // converts to 0.
    d.wirtschaftsbeginn = a.optionen.value(QStringLiteral("wj-beginn"), QStringLiteral("1")).toInt();
    d.benutzerName = a.optionen.value(QStringLiteral("benutzer"));
    d.kuerzel = a.optionen.value(QStringLiteral("kuerzel"));
    KonsolenDialoge konsole;
    if (!konsole.passwortAbfragen(QStringLiteral("Passwort"), QStringLiteral("Passwort des Hauptbenutzers:"), d.passwort)) {
        err() << QStringLiteral("Es wurde kein Passwort eingegeben.") << Qt::endl;
        return 2;
    }
    // The repetition starts as a copy of the first entry and is asked for only when standard input
    // is a terminal (isatty(0)). With piped input one line is read, and the two entries always
    // match.
    d.passwortWiederholung = d.passwort;
    if (isatty(0) && !konsole.passwortAbfragen(QStringLiteral("Passwort"), QStringLiteral("Passwort wiederholen:"), d.passwortWiederholung)) {
        err() << QStringLiteral("Es wurde kein Passwort eingegeben.") << Qt::endl;
        return 2;
    }
    // ErsteinrichtungPruefen returns an empty string when the data is acceptable, otherwise the
    // message to show; it receives d exactly as filled above, including an invalid start date.
    const QString fehler = ErsteinrichtungPruefen(root, d);
    if (!fehler.isEmpty()) {
        err() << fehler << Qt::endl;
        return 2;
    }
    try {
        ErsteinrichtungAusfuehren(root, start.datenbankPasswort, d, QStringLiteral(KIVO_VERSION).section(QLatin1Char('.'), 0, 2));
        // Sample data is created only for the exact value "ja".
        if (a.optionen.value(QStringLiteral("beispieldaten")) == QStringLiteral("ja"))
            BeispieldatenAnlegen(root, start.datenbankPasswort, d.bereich, d.mnr);
    } catch (const storage::DbFehler& f) {
        // A DbFehler from either call ends with exit 1. When it comes from BeispieldatenAnlegen,
        // ErsteinrichtungAusfuehren has already run.
        err() << QStringLiteral("Der Datenbereich konnte nicht angelegt werden: %1").arg(f.meldung()) << Qt::endl;
        return 1;
    }
    aus() << QStringLiteral("Datenbereich %1 mit Betrieb %2 und Hauptbenutzer %3 ist eingerichtet.")
                 .arg(d.bereich, d.mnr, d.benutzerName) << Qt::endl;
    return 0;
}

} // namespace kivo::cli
