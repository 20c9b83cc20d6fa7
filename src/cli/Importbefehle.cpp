/*
 * Implements the console import of a bank statement or data file into the import pool of one
 * booking area and month. A run goes open, optional format choice, settings from the options,
 * analysis and statistics, then the import of the chosen overview groups and saving the settings.
 * With --nur-analyse ja it stops after the statistics. The Importlauf holds all state between
 * these steps, so its setters must come before analysieren and importieren. Exit codes follow the
 * other commands: 2 for bad options or an unknown format, 1 for a failed open, analysis or import.
 */
#include "app/Navigation.h"
#include "cli/Ausgabe.h"
#include "cli/Befehle.h"
#include "cli/Sitzung.h"
#include "import/Importlauf.h"
#include "storage/DataModule.h"

#include <QDir>
#include <QFileInfo>

namespace kivo::cli {

namespace {

QString zeitraum(const QDate& von, const QDate& bis)
{
    // An invalid start date stands for "no range" and prints "-"; the end date is used only when
    // the start is valid.
    return von.isValid() ? von.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('-') + bis.toString(QStringLiteral("dd.MM.yyyy"))
                         : QStringLiteral("-");
}

QString janein(bool b) { return b ? QStringLiteral("ja") : QStringLiteral("nein"); }

void statistikZeigen(const Importlauf& lauf)
{
    // Statement formats get one statistics line per bank connection, numbered from 1; other
    // formats print a single line titled "Importdaten".
    const bool auszug = lauf.format().istKontoauszug();
    for (int i = 0; i < lauf.banken.size(); ++i) {
        const Bankstatistik& b = lauf.banken[i];
        // The first arg fills %1 with the 1-based index, and the two-string arg then fills %2 and
        // %3. For i = 0 the headline reads "1. <bank code> / <account number>".
        QString kopf = auszug ? QStringLiteral("%1. %2 / %3").arg(i + 1).arg(b.bankleitzahl, b.kontonummer) : QStringLiteral("Importdaten");
        const QString name = auszug ? lauf.bankname(i) : QString();
        if (!name.isEmpty())
            kopf += QStringLiteral(" - ") + name;
        aus() << QStringLiteral("%1: Sätze %2, gesamter Bereich %3, importierbar %4 (%5), unpassend %6, fehlerhaft %7, neue Sachkonten %8, "
                                "neue Personenkonten %9, Belegnummernvergabe %10 von %11, bereits importiert %12")
                     .arg(kopf)
                     .arg(b.gesamt)
                     .arg(zeitraum(b.von, b.bis))
                     .arg(b.importierbar)
                     .arg(zeitraum(b.importVon, b.importBis))
                     .arg(b.unpassend)
                     .arg(b.fehlerhaft)
                     .arg(b.neueSachkonten)
                     .arg(b.neuePersonenkonten)
                     .arg(b.belegnummern)
                     .arg(b.importierbar)
                     .arg(janein(lauf.importiertAm().isValid()))
              << Qt::endl;
    }
    for (const QString& h : lauf.saldoHinweise)
        aus() << QStringLiteral("Hinweis: ") << h << Qt::endl;
    // Per-area overview lines and the count of unassigned entries only exist for data files, not
    // for statements.
    if (!lauf.format().istKontoauszug()) {
        for (const StagingGruppe& g : lauf.gruppen)
            aus() << QStringLiteral("Bereich %1: ").arg(g.bereich) << lauf.gruppenText(g) << Qt::endl;
        if (lauf.unzugeordnet > 0)
            aus() << QStringLiteral("%1 Erfassungen unzugeordnet").arg(lauf.unzugeordnet) << Qt::endl;
    }
}

} // namespace

int BefehlImport(const Argumente& a)
{
    // As in the booking commands, "01." plus MM.JJJJ gives the first of the month; without --monat
    // the date is invalid and the command returns 2 before signing in.
    const QDate monat = QDate::fromString(QStringLiteral("01.") + a.optionen.value(QStringLiteral("monat")), QStringLiteral("dd.MM.yyyy"));
    const QString dateiName = a.optionen.value(QStringLiteral("datei"));
    if (!monat.isValid() || dateiName.isEmpty()) {
        err() << QStringLiteral("Geben Sie --monat MM.JJJJ und --datei DATEI an.") << Qt::endl;
        return 2;
    }
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    // Without an ok flag, a non-numeric option reads as 0 and, like any non-positive id, matches
    // no area.
    const int id = a.optionen.value(QStringLiteral("erfassungsbereich")).toInt();
    const QList<tBuchungsbereich> bereiche = BuchungsbereicheLaden(s.status, *s.dm);
    QList<int> erlaubt;
    ImportBereich bereich;
    for (const auto& b : bereiche) {
        // Every permitted area id goes into `erlaubt`, not only the chosen one, so the run can
        // also place rows for other areas the user may book.
        erlaubt << b.BereichID;
        if (b.BereichID == id && id > 0)
            bereich = {b.BereichID, b.Bereichsart, b.Konto, b.Bezeichnung};
    }
    // The check relies on a default-built ImportBereich carrying bereichID 0 when no permitted
    // area matched.
    if (bereich.bereichID == 0) {
        err() << QStringLiteral("Geben Sie mit --erfassungsbereich einen Erfassungsbereich an, für den Sie berechtigt sind.") << Qt::endl;
        return 2;
    }
    Importlauf lauf(s.status, *s.dm, s.dialoge, bereich, monat.month(), monat.year(), erlaubt);
    if (!lauf.oeffnen())
        return 1;
    // An explicit --schnittstelle must name a known format; without it the run keeps the format it
    // chose when opened.
    if (a.optionen.contains(QStringLiteral("schnittstelle")) && !lauf.formatWaehlen(a.optionen.value(QStringLiteral("schnittstelle")).toInt())) {
        err() << QStringLiteral("Das ausgewählte Importformat konnte nicht gefunden werden!") << Qt::endl;
        return 2;
    }
    // The text choice defaults to the run's current value and is clamped to 0..4, so --text 7
    // becomes 4 and --text -1 becomes 0.
    lauf.textwahl = qBound(0, a.optionen.value(QStringLiteral("text"), QString::number(lauf.textwahl)).toInt(), 4);
    const auto wahl = lauf.belegnummernwahl();
    // The option is read only when the format leaves the choice free, defaulting to ja; otherwise
    // the format fixes it, on for FestAn and off for any other value.
    lauf.belegnummerImportieren = wahl == Importlauf::Belegnummernwahl::Frei
                                      ? a.optionen.value(QStringLiteral("belegnummern"), QStringLiteral("ja")) == QStringLiteral("ja")
                                      : wahl == Importlauf::Belegnummernwahl::FestAn;
    lauf.bankeinzugAusDatei = a.optionen.value(QStringLiteral("bankeinzug")) == QStringLiteral("datei");
    lauf.kontosuche = a.optionen.value(QStringLiteral("kontosuche")) == QStringLiteral("ja");
    lauf.kontonameAlsText = a.optionen.value(QStringLiteral("kontoname")) == QStringLiteral("ja");
    // A relative file name is resolved against the process's current directory.
    const bool ok = lauf.analysieren(QDir::current().absoluteFilePath(dateiName));
    // Format name, statistics and info are printed even when the analysis failed, so the user sees
    // why before the exit code 1.
    aus() << QStringLiteral("Schnittstelle: ") << lauf.format().Schnittstelle << Qt::endl;
    statistikZeigen(lauf);
    if (!lauf.info.isEmpty())
        (lauf.infoFehler ? err() : aus()) << lauf.info << Qt::endl;
    if (!ok)
        return 1;
    if (a.optionen.value(QStringLiteral("nur-analyse")) == QStringLiteral("ja")) {
        // An analysis-only run still saves the settings, passing false and -1 for the remember
        // flag and bank used in a real import.
        lauf.einstellungenSpeichern(false, -1);
        return 0;
    }
    int bank = lauf.vorgewaehlt;
    // Only a connection that matches the area's, or the one --bankverbindung names: the file's only
    // connection may be another account's.
    if (a.optionen.contains(QStringLiteral("bankverbindung")))
        bank = a.optionen.value(QStringLiteral("bankverbindung")).toInt() - 1;
    // The overview line of the open area and month is checked; --bereiche alle checks every line.
    QList<StagingGruppe> gewaehlt;
    // Without --bereiche alle, only groups of the chosen area in exactly the chosen month and year
    // are imported.
    for (const StagingGruppe& g : lauf.gruppen)
        if (a.optionen.value(QStringLiteral("bereiche")) == QStringLiteral("alle")
            || (g.bereich == bereich.bereichID && g.monat == monat.month() && g.jahr == monat.year()))
            gewaehlt << g;
    const int n = lauf.importieren(bank, gewaehlt);
    // Settings are saved before the result is checked, so they are written even when the import
    // fails; only --merken ja passes true.
    lauf.einstellungenSpeichern(a.optionen.value(QStringLiteral("merken")) == QStringLiteral("ja"), bank);
    if (n < 0)
        return 1;
    aus() << QStringLiteral("%1 Sätze in den Import-Pool übernommen.").arg(n) << Qt::endl;
    return 0;
}

} // namespace kivo::cli
