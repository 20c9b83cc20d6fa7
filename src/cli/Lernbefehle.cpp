/*
 * Implements the console commands for learning rules and for the import pool. The rules command
 * deletes one rule, creates one, or lists all visible rules, in that order of precedence. The pool
 * command signs in for an area and month, may set a stop mark on one pool row, applies the
 * learning rules, and may post the pool. It then lists the remaining rows. Both commands check
 * number and text options before touching the database and turn database errors into exit code 1.
 */
#include "app/Navigation.h"
#include "cli/Ausgabe.h"
#include "cli/Befehle.h"
#include "cli/KonsolenRueckfragen.h"
#include "cli/Optionsleser.h"
#include "cli/Sitzung.h"
#include "import/ImportSpeicher.h"
#include "import/LernBetrieb.h"
#include "import/LernSpeicher.h"
#include "import/Verbuchung.h"
#include "storage/DataModule.h"
#include "storage/DbFehler.h"

#include <algorithm>
#include <limits>

namespace kivo::cli {

namespace {

// The position in this list is the stored search-field number, so entries must not be reordered;
// Suchfeld::Betrag is expected to match index 5.
const QStringList kSuchfelder = {QStringLiteral("ueberall"), QStringLiteral("empfaenger"), QStringLiteral("verwendung"),
                                 QStringLiteral("kontonummer"), QStringLiteral("buchungstext"), QStringLiteral("betrag")};

void regelnZeigen(const QList<LernEintrag>& regeln)
{
    if (regeln.isEmpty()) {
        aus() << QStringLiteral("Keine Lerneinträge vorhanden") << Qt::endl;
        return;
    }
    // One '|'-separated line per rule. A key name is shown in place of the account when the rule
    // uses one, a negative area id prints "alle", and damaged rules carry a marker in the last
    // field.
    for (const LernEintrag& r : regeln)
        aus() << QStringList{QString::number(r.ID), kSuchfelder.value(r.Suchart), LernEintragBeschriftung(r), r.Suchtext2,
                             r.TSName.isEmpty() ? QString::number(r.Konto) : r.TSName, r.Buchungstext, r.Steuer,
                             r.BereichID < 0 ? QStringLiteral("alle") : QString::number(r.BereichID),
                             r.Oeffentlich ? QStringLiteral("öffentlich") : QStringLiteral("eigen"),
                             r.defekt ? QStringLiteral("DEFEKT: Konto oder Textschlüssel fehlt") : QString()}
                     .join(QLatin1Char('|'))
              << Qt::endl;
}

} // namespace

int BefehlLernregeln(const Argumente& a)
{
    // Both start at their "not given" values: 0 is outside the 1..max range allowed for
    // --loeschen, and -1 means all areas.
    int loeschen = 0, bereichID = -1;
    if (!GanzzahlLesen(a, "loeschen", 1, std::numeric_limits<int>::max(), loeschen)
        || !GanzzahlLesen(a, "erfassungsbereich", -1, std::numeric_limits<int>::max(), bereichID))
        return 2;
    QString text;
    for (const char* name : {"suchtext", "suchtext2", "text", "konto", "ts", "steuer"})
        if (!TextLesen(a, name, Textregeln{255, true, true}, text))
            return 2;
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    try {
        // Deleting wins over --neu ja; both options together only delete.
        if (a.optionen.contains(QStringLiteral("loeschen"))) {
            // Only a rule the company sees (its own and the shared ones) can be deleted.
            const QList<LernEintrag> sichtbar = LernregelnLaden(s.status, *s.dm);
            // Ids are checked against the rules loaded for this company, so an id that exists only
            // for another company is reported as unknown, not deleted.
            if (std::none_of(sichtbar.cbegin(), sichtbar.cend(), [loeschen](const LernEintrag& r) { return r.ID == loeschen; })) {
                err() << QStringLiteral("--loeschen: Einen Lerneintrag %1 gibt es in diesem Betrieb nicht.").arg(loeschen) << Qt::endl;
                return 1;
            }
            LernSpeicher(s.dm->Archiv()).loeschen(loeschen);
            aus() << QStringLiteral("Lerneintrag gelöscht.") << Qt::endl;
            return 0;
        }
        if (a.optionen.value(QStringLiteral("neu")) == QStringLiteral("ja")) {
            LernEingabe e;
            // An unknown field name gives index -1 from indexOf and a usage error; both fields
            // default to "ueberall".
            e.suchart = int(kSuchfelder.indexOf(a.optionen.value(QStringLiteral("suchfeld"), QStringLiteral("ueberall"))));
            e.suchart2 = int(kSuchfelder.indexOf(a.optionen.value(QStringLiteral("suchfeld2"), QStringLiteral("ueberall"))));
            if (e.suchart < 0 || e.suchart2 < 0) {
                err() << QStringLiteral("--suchfeld: ueberall, empfaenger, verwendung, kontonummer, buchungstext oder betrag.") << Qt::endl;
                return 2;
            }
            e.suchtext = a.optionen.value(QStringLiteral("suchtext"));
            e.suchtext2 = a.optionen.value(QStringLiteral("suchtext2"));
            // An amount search text that does not parse becomes a zero amount instead of an error.
            if (e.suchart == Suchfeld::Betrag)
                e.suchbetrag = Betrag::ausEingabe(e.suchtext, OhneKomma::Euro).value_or(Betrag());
            if (e.suchart2 == Suchfeld::Betrag)
                e.suchbetrag2 = Betrag::ausEingabe(e.suchtext2, OhneKomma::Euro).value_or(Betrag());
            // --konto takes precedence; --ts is used only when --konto is absent.
            e.kontoTs = a.optionen.value(QStringLiteral("konto"), a.optionen.value(QStringLiteral("ts")));
            e.steuer = a.optionen.value(QStringLiteral("steuer"));
            // Whether --text was given at all is recorded apart from its value, so an explicitly
            // empty text differs from no text.
            e.eigenerText = a.optionen.contains(QStringLiteral("text"));
            e.buchungstext = a.optionen.value(QStringLiteral("text"));
            e.bereichID = bereichID;
            // With the default -1 the rule applies to all areas and no permission check is needed.
            if (bereichID != -1) {
                const QList<tBuchungsbereich> bereiche = BuchungsbereicheLaden(s.status, *s.dm);
                if (std::none_of(bereiche.cbegin(), bereiche.cend(), [bereichID](const tBuchungsbereich& b) { return b.BereichID == bereichID; })) {
                    err() << QStringLiteral("--erfassungsbereich: Den Erfassungsbereich %1 gibt es nicht oder Sie sind für ihn nicht berechtigt.")
                                 .arg(bereichID)
                          << Qt::endl;
                    return 2;
                }
            }
            // Rules are shared by default; only a value other than "ja" makes them the user's own.
            e.oeffentlich = a.optionen.value(QStringLiteral("oeffentlich"), QStringLiteral("ja")) == QStringLiteral("ja");
            int id = -1;
            // An empty returned text means success, and `id` then holds the new rule's number.
            const QString fehler = LernEintragSpeichern(s.status, *s.dm, e, id);
            if (!fehler.isEmpty()) {
                err() << fehler << Qt::endl;
                return 1;
            }
            aus() << QStringLiteral("Lerneintrag %1 gespeichert.").arg(id) << Qt::endl;
            return 0;
        }
        // With neither --loeschen nor --neu ja, the command only lists the rules.
        regelnZeigen(LernregelnLaden(s.status, *s.dm));
    } catch (const storage::DbFehler& f) {
        err() << f.meldung() << Qt::endl;
        return 1;
    }
    return 0;
}

int BefehlImportpool(const Argumente& a)
{
    Sitzung s;
    QList<tBuchungsbereich> bereiche;
    const tBuchungsbereich* bereich = nullptr;
    QDate monat;
    if (const int rc = anmeldenMitBereichUndMonat(a, s, bereiche, bereich, monat))
        return rc;
    // The working month is set to --monat before any pool access, so the stop mark check, rule
    // assignment and posting all work on that month.
    s.status.ArbeitsMonat = monat.month();
    s.status.ArbeitsJahr = monat.year();
    try {
        ImportSpeicher pool(s.dm->Daten());
        if (a.optionen.contains(QStringLiteral("halte-markierung"))) {
            int id = 0;
            // The id must be a positive number; a malformed value returns 2 before any row is
            // touched.
            if (!GanzzahlLesen(a, "halte-markierung", 1, std::numeric_limits<int>::max(), id))
                return 2;
            // Only a row of this area and month in the pool, as the program offers it.
            const QList<LernPoolZeile> zeilen = pool.lernZeilen(bereich->BereichID, monat.month(), monat.year());
            if (std::none_of(zeilen.cbegin(), zeilen.cend(), [id](const LernPoolZeile& z) { return z.ID == id; })) {
                err() << QStringLiteral("--halte-markierung: Die Erfassung %1 liegt nicht im Import-Pool dieses Erfassungsbereichs und Monats.").arg(id)
                      << Qt::endl;
                return 2;
            }
            // The mark is set only after the id was found among this area's and month's rows, so
            // rows outside that selection are never marked.
            pool.stopMarkierungSetzen(id, true);
        }
        // Assigning writes the pool rows; a read-only user is shown them as they are.
        if (!s.status.NurLesen && a.optionen.value(QStringLiteral("zuordnen"), QStringLiteral("ja")) == QStringLiteral("ja"))
            LernEintraegeAnwenden(s.status, *s.dm, bereich->BereichID, monat.month(), monat.year());
        const QString art = a.optionen.value(QStringLiteral("verbuchen"));
        if (!art.isEmpty()) {
            if (art != QStringLiteral("automatisch") && art != QStringLiteral("einzelschritt")) {
                err() << QStringLiteral("--verbuchen: automatisch oder einzelschritt.") << Qt::endl;
                return 2;
            }
            KonsolenRueckfragen rueckfragen;
            // Posting uses the console answers, so a row needing a new account or settlement of
            // open items cannot be posted from here and halts the run.
            const Verbuchungsstand v = PoolVerbuchen(s.status, *s.dm, s.dialoge, rueckfragen, *bereich, true, art == QStringLiteral("automatisch"));
            aus() << QStringLiteral("%1 Erfassungen verbucht, %2 im Import-Pool.").arg(v.gebucht).arg(v.verbleibend) << Qt::endl;
            // A wartet value of 0 or more is the entry the run stopped at; an empty reason is
            // shown as "abgebrochen".
            if (v.wartet >= 0)
                aus() << QStringLiteral("Angehalten bei Erfassung %1: %2").arg(v.wartet).arg(v.grund.isEmpty() ? QStringLiteral("abgebrochen") : v.grund)
                      << Qt::endl;
        }
        // The pool is read again after marking, assigning and posting, so the list shows their
        // effects.
        for (const LernPoolZeile& z : pool.lernZeilen(bereich->BereichID, monat.month(), monat.year()))
            aus() << QStringList{QString::number(z.ID), z.betrag.text(), QString::number(z.gkonto), z.tsName, z.buchungstext, z.steuer,
                                 QStringLiteral("Regeln %1").arg(z.anzahlLerneintraege), z.empfaenger}
                         .join(QLatin1Char('|'))
                  << Qt::endl;
    } catch (const storage::DbFehler& f) {
        err() << f.meldung() << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace kivo::cli
