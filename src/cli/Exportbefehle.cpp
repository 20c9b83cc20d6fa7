/*
 * Implements the console commands for the DATEV export, the GoBD export and the check of the hash
 * chain kept for a year. Each command checks its own options first, returning 2 with a usage line
 * when they are missing, so no sign-in happens for a malformed call. It then signs in with the
 * month-transfer right and hands the session's status, data module and dialogs to the transfer
 * layer. The chain check is the only command that exits with 3: it does so when the chain is not
 * intact.
 */
#include "app/Rechte.h"
#include "cli/Ausgabe.h"
#include "cli/Befehle.h"
#include "cli/Sitzung.h"
#include "transfer/DatevExport.h"
#include "transfer/GobdExport.h"
#include "transfer/Kettenstand.h"

namespace kivo::cli {

namespace {

// Signs in with the right for the firm's data (closing and transfer).
bool anmelden(const Argumente& a, Sitzung& s)
{
    // Short-circuits: the right is checked only after a successful sign-in, and either failure
    // makes the caller return 1.
    return s.anmelden(a) && s.rechtPruefen(Recht::Monatstransfer);
}

QDate datum(const Argumente& a, const char* name)
{
    // A missing option yields an empty string and therefore an invalid date, which callers treat
    // as a usage error.
    return QDate::fromString(a.optionen.value(QString::fromLatin1(name)), QStringLiteral("dd.MM.yyyy"));
}

int jahr(const Argumente& a)
{
    bool ok = false;
    const int j = a.optionen.value(QStringLiteral("jahr")).toInt(&ok);
    // Returns 0 for a missing or non-numeric --jahr, and also for a literal 0; callers take 0 as
    // "no year given".
    return ok ? j : 0;
}

} // namespace

int BefehlDatevExport(const Argumente& a)
{
    const QDate von = datum(a, "von"), bis = datum(a, "bis");
    const QString ziel = a.optionen.value(QStringLiteral("ziel"));
    if (!von.isValid() || !bis.isValid() || ziel.isEmpty()) {
        err() << QStringLiteral("Aufruf: datev-export --von TT.MM.JJJJ --bis TT.MM.JJJJ --ziel VERZEICHNIS [--annehmen ja]") << Qt::endl;
        return 2;
    }
    Sitzung s;
    if (!anmelden(a, s))
        return 1;
    DatevAblauf ablauf;
    const bool annehmen = a.optionen.value(QStringLiteral("annehmen")) == QStringLiteral("ja");
    // Decides whether the export goes on despite notes. Without --annehmen ja, every note is
    // printed with a hint and the export stops. With it, only notes about skipped lines are
    // printed and the export proceeds.
    ablauf.hinweiseAnnehmen = [annehmen](const QList<DatevHinweis>& hinweise) {
        for (const DatevHinweis& h : hinweise)
            if (h.ausgelassen || !annehmen)
                err() << h.text() << Qt::endl;
        if (!annehmen)
            err() << QStringLiteral("Mit --annehmen ja wird der Export mit diesen Zeilen abgeschlossen.") << Qt::endl;
        return annehmen;
    };
    DatevErgebnis e;
    if (!DatevExportieren(s.status, *s.dm, s.dialoge, von, bis, ziel, ablauf, e))
        return 1;
    // The created files are printed one per line, then each note kept in the result and a summary
    // with the chain state.
    for (const QString& d : e.dateien)
        aus() << d << Qt::endl;
    for (const DatevHinweis& h : e.hinweise)
        aus() << QStringLiteral("Hinweis: ") << h.text() << Qt::endl;
    aus() << QStringLiteral("Buchungszeilen: %1, Summe Umsatz (Soll positiv): %2, Stammdatensätze: %3")
                 .arg(e.zeilen)
                 .arg(e.summe.text())
                 .arg(e.stammsaetze)
          << Qt::endl
          << e.kette << Qt::endl;
    return 0;
}

int BefehlGobdExport(const Argumente& a)
{
    const QString ziel = a.optionen.value(QStringLiteral("ziel"));
    if (jahr(a) == 0 || ziel.isEmpty()) {
        err() << QStringLiteral("Aufruf: gobd-export --jahr JJJJ --ziel VERZEICHNIS") << Qt::endl;
        return 2;
    }
    Sitzung s;
    if (!anmelden(a, s))
        return 1;
    GobdErgebnis e;
    // The year is read again from the options rather than stored; each call returns the same value
    // checked above.
    if (!GobdExportieren(s.status, *s.dm, s.dialoge, jahr(a), ziel, e))
        return 1;
    for (const QString& d : e.dateien)
        aus() << d << Qt::endl;
    aus() << QStringLiteral("Journalzeilen: %1").arg(e.journalzeilen) << Qt::endl << e.kette << Qt::endl;
    return 0;
}

int BefehlPruefeKette(const Argumente& a)
{
    if (jahr(a) == 0) {
        err() << QStringLiteral("Aufruf: pruefe-kette --jahr JJJJ") << Qt::endl;
        return 2;
    }
    Sitzung s;
    if (!anmelden(a, s))
        return 1;
    const KettenBefund b = KettenstandPruefen(s.status, *s.dm, jahr(a));
    aus() << KettenBefundText(jahr(a), b) << Qt::endl;
    // Exit code 3 separates a broken chain from a failed sign-in (1), so scripts can tell the two
    // apart.
    return b.intakt() ? 0 : 3;
}

} // namespace kivo::cli
