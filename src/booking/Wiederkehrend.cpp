/*
 * Turns recurring templates into pool entries. NaechstesDatum steps a date by the template's
 * interval kind. DauerPoolAktualisieren walks each valid template from its date up to heute and
 * copies the template into the pool once per due date. It then moves the template's date to the
 * first occurrence after heute. Each template gets its own transaction and is skipped when its
 * stored date no longer matches the one read, and a long backlog is confirmed through a dialog
 * when one is given.
 */
#include "booking/Wiederkehrend.h"
#include "common/Dialoge.h"

#include "booking/ErfassungenSpeicher.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"

namespace kivo {

using storage::Datenbank;

QDate NaechstesDatum(int intervallOption, int intervallWert, const QDate& datum, int stichtag)
{
    switch (intervallOption) {
    // Option 2 steps in weeks of 7 days; the 64-bit product keeps large values from overflowing.
    // Option 1 and any other value fall to plain days.
    case 2: return datum.addDays(7LL * intervallWert);
    case 3: {
        QDate d = datum;
        // The month is added one step at a time, and each step clips to the month's length: from
        // 31.01. two steps give 28.02. and then 28.03. With stichtag 31, the clamp below brings
        // the second step back to 31.03.
        for (int i = 0; i < intervallWert; ++i)
            d = d.addMonths(1);
        if (stichtag > 0 && d.isValid()) {
            const QDate erster(d.year(), d.month(), 1);
            d = QDate(d.year(), d.month(), qMin(stichtag, erster.daysInMonth()));
        }
        return d;
    }
    default: return datum.addDays(intervallWert);
    }
}

int DauerPoolAktualisieren(storage::TDataModule1& dm, const QDate& heute, Dialoge* dialoge)
{
    // This overload first reads the templates due by heute from the store.
    return DauerPoolAktualisieren(dm, heute, ErfassungenSpeicher(dm.Daten()).faelligeVorlagen(heute), dialoge);
}

namespace {
// What to create of a template's due occurrences: 0 all, 1 only the last, 2 none.
int nachholen(Dialoge* dialoge, const ErfassungsZeile& v, const QList<QDate>& termine)
{
    // With no dialog, or with at most kNachholGrenze (60) dates, all occurrences are created
    // without asking.
    if (!dialoge || termine.size() <= kNachholGrenze)
        return 0;
    const Antwort a = dialoge->frageJaNeinAbbrechen(
        QStringLiteral("Für die wiederkehrende Erfassung \"%1\" sind %2 Termine fällig (vom %3 bis zum %4).\r\r"
                       "Ja: alle anlegen\rNein: nur den letzten anlegen\rAbbrechen: keinen anlegen")
            .arg(v.Buchungstext)
            .arg(termine.size())
            .arg(termine.first().toString(QStringLiteral("dd.MM.yyyy")), termine.last().toString(QStringLiteral("dd.MM.yyyy"))));
    // Ja gives 0 and Nein gives 1; Abbrechen or any other answer gives 2.
    return a == Antwort::Ja ? 0 : a == Antwort::Nein ? 1 : 2;
}
} // namespace

int DauerPoolAktualisieren(storage::TDataModule1& dm, const QDate& heute, const QList<ErfassungsZeile>& vorlagen, Dialoge* dialoge)
{
    Datenbank& daten = dm.Daten();
    ErfassungenSpeicher speicher(daten);
    int eintraege = 0;
    for (const ErfassungsZeile& v : vorlagen) {
        // A zero or negative interval would never move the date forward, so the loop below would
        // not end. Such templates, unknown options and undated templates are skipped.
        if (v.IntervallOption < 1 || v.IntervallOption > 3 || v.IntervallWert <= 0 || !v.Belegdatum.isValid())
            continue;
        storage::Transaktion t(daten);
        // Another workstation starting at the same moment may have copied
        // this template since it was read: its date has then moved on.
        if (speicher.vorlagendatum(v.BuchungsID) != v.Belegdatum)
            continue;
        QList<QDate> termine;
        QDate d = v.Belegdatum;
        // When the loop ends, d is the first occurrence after heute. A template dated after heute
        // collects no dates, and its own date is written back unchanged.
        while (d <= heute) {
            termine << d;
            d = NaechstesDatum(v.IntervallOption, v.IntervallWert, d, v.Stichtag);
        }
        // The question waits for the user: the template's write is not held open meanwhile.
        if (dialoge && termine.size() > kNachholGrenze) {
            // The first transaction is confirmed without any write. A new one is opened after the
            // answer, and the date is checked again there.
            t.bestaetigen();
            const int wahl = nachholen(dialoge, v, termine);
            storage::Transaktion t2(daten);
            if (speicher.vorlagendatum(v.BuchungsID) != v.Belegdatum)
                continue;
            // Even when nothing is created (choice 2), the template still moves to d below, so
            // these dates are not asked about again.
            const QList<QDate> anlegen = wahl == 0 ? termine : wahl == 1 ? QList<QDate>{termine.last()} : QList<QDate>{};
            for (const QDate& termin : anlegen)
                if (speicher.vorlageInPool(v.BuchungsID, termin) > 0)
                    ++eintraege;
            speicher.vorlagendatumSetzen(v.BuchungsID, d);
            t2.bestaetigen();
            continue;
        }
        for (const QDate& termin : termine)
            if (speicher.vorlageInPool(v.BuchungsID, termin) > 0)
                ++eintraege;
        speicher.vorlagendatumSetzen(v.BuchungsID, d);
        t.bestaetigen();
    }
    return eintraege;
}

int DauerPoolAnzahl(storage::TDataModule1& dm, int monat, int jahr)
{
    const QDate erster(jahr, monat, 1);
    // The range runs from the first to the last day of the month, e.g. 01.02.2024 to 29.02.2024.
    return ErfassungenSpeicher(dm.Daten()).poolAnzahl(erster, QDate(jahr, monat, erster.daysInMonth()));
}

} // namespace kivo
