#include "app/Navigation.h"
#include "cli/Ausgabe.h"
#include "cli/Befehle.h"
#include "cli/KonsolenRueckfragen.h"
#include "cli/Sitzung.h"
#include "import/ImportSpeicher.h"
#include "import/LernBetrieb.h"
#include "import/LernSpeicher.h"
#include "import/Verbuchung.h"
#include "storage/DataModule.h"
#include "storage/DbFehler.h"

namespace kivo::cli {

namespace {

const QStringList kSuchfelder = {QStringLiteral("ueberall"), QStringLiteral("empfaenger"), QStringLiteral("verwendung"),
                                 QStringLiteral("kontonummer"), QStringLiteral("buchungstext"), QStringLiteral("betrag")};

void regelnZeigen(const QList<LernEintrag>& regeln)
{
    if (regeln.isEmpty()) {
        aus() << QStringLiteral("Keine Lerneinträge vorhanden") << Qt::endl;
        return;
    }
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
    Sitzung s;
    if (!s.anmelden(a))
        return 1;
    try {
        if (a.optionen.contains(QStringLiteral("loeschen"))) {
            if (s.status.NurLesen) {
                err() << QStringLiteral("Sie haben hierfür keine Berechtigung!") << Qt::endl;
                return 1;
            }
            LernSpeicher(s.dm->Archiv()).loeschen(a.optionen.value(QStringLiteral("loeschen")).toInt());
            aus() << QStringLiteral("Lerneintrag gelöscht.") << Qt::endl;
            return 0;
        }
        if (a.optionen.value(QStringLiteral("neu")) == QStringLiteral("ja")) {
            LernEingabe e;
            e.suchart = int(kSuchfelder.indexOf(a.optionen.value(QStringLiteral("suchfeld"), QStringLiteral("ueberall"))));
            e.suchart2 = int(kSuchfelder.indexOf(a.optionen.value(QStringLiteral("suchfeld2"), QStringLiteral("ueberall"))));
            if (e.suchart < 0 || e.suchart2 < 0) {
                err() << QStringLiteral("--suchfeld: ueberall, empfaenger, verwendung, kontonummer, buchungstext oder betrag.") << Qt::endl;
                return 2;
            }
            e.suchtext = a.optionen.value(QStringLiteral("suchtext"));
            e.suchtext2 = a.optionen.value(QStringLiteral("suchtext2"));
            if (e.suchart == Suchfeld::Betrag)
                e.suchbetrag = Betrag::ausEingabe(e.suchtext, OhneKomma::Euro).value_or(Betrag());
            if (e.suchart2 == Suchfeld::Betrag)
                e.suchbetrag2 = Betrag::ausEingabe(e.suchtext2, OhneKomma::Euro).value_or(Betrag());
            e.kontoTs = a.optionen.value(QStringLiteral("konto"), a.optionen.value(QStringLiteral("ts")));
            e.steuer = a.optionen.value(QStringLiteral("steuer"));
            e.eigenerText = a.optionen.contains(QStringLiteral("text"));
            e.buchungstext = a.optionen.value(QStringLiteral("text"));
            e.bereichID = a.optionen.value(QStringLiteral("erfassungsbereich"), QStringLiteral("-1")).toInt();
            e.oeffentlich = a.optionen.value(QStringLiteral("oeffentlich"), QStringLiteral("ja")) == QStringLiteral("ja");
            int id = -1;
            const QString fehler = LernEintragSpeichern(s.status, *s.dm, e, id);
            if (!fehler.isEmpty()) {
                err() << fehler << Qt::endl;
                return 1;
            }
            aus() << QStringLiteral("Lerneintrag %1 gespeichert.").arg(id) << Qt::endl;
            return 0;
        }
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
    s.status.ArbeitsMonat = monat.month();
    s.status.ArbeitsJahr = monat.year();
    try {
        ImportSpeicher pool(s.dm->Daten());
        if (a.optionen.contains(QStringLiteral("halte-markierung")))
            pool.stopMarkierungSetzen(a.optionen.value(QStringLiteral("halte-markierung")).toInt(), true);
        if (a.optionen.value(QStringLiteral("zuordnen"), QStringLiteral("ja")) == QStringLiteral("ja"))
            LernEintraegeAnwenden(s.status, *s.dm, bereich->BereichID, monat.month(), monat.year());
        const QString art = a.optionen.value(QStringLiteral("verbuchen"));
        if (!art.isEmpty()) {
            if (art != QStringLiteral("automatisch") && art != QStringLiteral("einzelschritt")) {
                err() << QStringLiteral("--verbuchen: automatisch oder einzelschritt.") << Qt::endl;
                return 2;
            }
            KonsolenRueckfragen rueckfragen;
            const Verbuchungsstand v = PoolVerbuchen(s.status, *s.dm, s.dialoge, rueckfragen, *bereich, true, art == QStringLiteral("automatisch"));
            aus() << QStringLiteral("%1 Erfassungen verbucht, %2 im Import-Pool.").arg(v.gebucht).arg(v.verbleibend) << Qt::endl;
            if (v.wartet >= 0)
                aus() << QStringLiteral("Angehalten bei Erfassung %1: %2").arg(v.wartet).arg(v.grund.isEmpty() ? QStringLiteral("abgebrochen") : v.grund)
                      << Qt::endl;
        }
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
