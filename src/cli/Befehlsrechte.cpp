/*
 * Holds the table of rights for signed-in commands and the check that applies it. Each row gives
 * the right, whether reading needs it, and a predicate over the options that decides whether this
 * particular call changes data. BefehlsrechtPruefen combines a row with the user's ProgrammStatus
 * and, for a concrete right, with HatRecht on the area database.
 */
#include "cli/Befehlsrechte.h"
#include "app/Rechte.h"
#include "common/ProgrammStatus.h"

namespace kivo::cli {

namespace {

bool immer(const Argumente&) { return true; }
bool nie(const Argumente&) { return false; }

// hat tests only that an option is present, whatever its value; ist needs the exact,
// case-sensitive value, so --zuordnen JA does not count as ja.
bool hat(const Argumente& a, const char* name) { return a.optionen.contains(QLatin1String(name)); }
bool ist(const Argumente& a, const char* name, const char* wert) { return a.optionen.value(QLatin1String(name)) == QLatin1String(wert); }

} // namespace

const QList<Befehlsrecht>& Befehlsrechte()
{
    using namespace Recht;
    // Built once on the first call; befehl must equal the command word exactly. A row with
    // kKeinRecht and immer, such as sicherung, admits every user except read-only ones.
    static const QList<Befehlsrecht> liste = {
        {"konten", kKeinRecht, false, nie},
        {"konto-anlegen", kKeinRecht, false, immer},
        {"bereiche", kKeinRecht, false, nie},
        {"kontenupdate", kKeinRecht, false, immer},
        {"kooperation", kKeinRecht, false,
         [](const Argumente& a) { return hat(a, "neu") || hat(a, "entfernen") || hat(a, "partner") || hat(a, "partner-entfernen"); }},
        {"firmendaten", Firmendaten, false,
         [](const Argumente& a) { return hat(a, "firma") || hat(a, "glaeubiger-id") || hat(a, "datev-berater") || hat(a, "datev-mandant"); }},
        {"niederlassung", kNurAdmin, false, [](const Argumente& a) { return hat(a, "neu"); }},
        {"bereich-anlegen", kKeinRecht, false, immer},
        {"buchen", Buchungsbereich, true, immer},
        {"erfassungen", kKeinRecht, false, nie},
        {"offene-posten", Zahlungsverkehr, true, nie},
        {"zahlungsdatei", Zahlungsverkehr, true, immer},
        {"zahllauf", Zahlungsverkehr, true, [](const Argumente& a) { return ist(a, "ausfuehren", "ja"); }},
        // Administrators only; the conversion says so itself.
        {"sepa-umstellung", kKeinRecht, false, immer},
        {"bericht", kKeinRecht, false, nie},
        // Administrators only; the export says so itself. It is recorded in the export log.
        {"kassenexport", kKeinRecht, false, immer},
        {"sicherung", kKeinRecht, false, immer},
        {"ruecksicherung", Ruecksichern, true, immer},
        {"update", kKeinRecht, false, immer},
        {"lernregeln", kKeinRecht, false, [](const Argumente& a) { return ist(a, "neu", "ja") || hat(a, "loeschen"); }},
        {"abschluss", Monatstransfer, true, immer},
        {"monatsdatei", Monatstransfer, true, immer},
        // The transfer is recorded in the transfer log and marks the month as sent.
        {"uebertragen", Monatstransfer, true, immer},
        // As the log viewer: every signed-in user.
        {"versandprotokoll", kKeinRecht, false, nie},
        {"datev-export", Monatstransfer, true, nie},
        {"gobd-export", Monatstransfer, true, nie},
        {"pruefe-kette", Monatstransfer, true, nie},
        // Showing the pool assigns learning entries unless --zuordnen nein; a
        // read-only user is shown the pool without that.
        {"importpool", Buchungsbereich, true,
         [](const Argumente& a) { return hat(a, "verbuchen") || hat(a, "halte-markierung") || ist(a, "zuordnen", "ja"); }},
        {"import", Buchungsbereich, true, immer},
    };
    return liste;
}

QString BefehlsrechtPruefen(const Argumente& a, const ProgrammStatus& status, storage::Datenbank& bereich)
{
    // The whole list is scanned, so if a command had two rows the last one would win.
    const Befehlsrecht* r = nullptr;
    for (const Befehlsrecht& b : Befehlsrechte())
        if (a.befehl == QLatin1String(b.befehl))
            r = &b;
    if (!r)
        return QStringLiteral("Für den Befehl \"%1\" ist kein Recht festgelegt; er wird nicht ausgeführt.").arg(a.befehl);
    const QString keine = QString::fromUtf8(kKeineBerechtigung);
    // For example, zahllauf without --ausfuehren ja does not change data, but rechtZumLesen is
    // true, so Zahlungsverkehr is still checked. konten, with nie and no read right, returns empty
    // at the next step.
    const bool aendert = r->aendert(a);
    if (aendert && status.NurLesen)
        return keine;
    if (!aendert && !r->rechtZumLesen)
        return QString();
    // Administrators are user states 0 and 1. For niederlassung this is reached only with --neu,
    // since reading needs no right there.
    if (r->recht == kNurAdmin)
        return status.UserStatus == 0 || status.UserStatus == 1 ? QString() : keine;
    if (r->recht == kKeinRecht)
        return QString();
    // rid2 stays 0 for every right except the booking area right.
    int rid2 = 0;
    if (r->recht == Recht::Buchungsbereich) {
        bool ok = false;
        rid2 = a.optionen.value(QStringLiteral("erfassungsbereich")).toInt(&ok);
        // Without a valid area the command names what is missing itself.
        if (!ok || rid2 <= 0)
            return QString();
    }
    return HatRecht(bereich, status.MNr, status.BenutzerID, status.UserStatus, rid2, r->recht) ? QString() : keine;
}

} // namespace kivo::cli
