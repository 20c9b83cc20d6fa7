#include "booking/Wiederkehrend.h"

#include "booking/ErfassungenSpeicher.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"

namespace kivo {

using storage::Datenbank;

QDate NaechstesDatum(int intervallOption, int intervallWert, const QDate& datum, int stichtag)
{
    switch (intervallOption) {
    case 2: return datum.addDays(7LL * intervallWert);
    case 3: {
        QDate d = datum;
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

int DauerPoolAktualisieren(storage::TDataModule1& dm, const QDate& heute)
{
    return DauerPoolAktualisieren(dm, heute, ErfassungenSpeicher(dm.Daten()).faelligeVorlagen(heute));
}

int DauerPoolAktualisieren(storage::TDataModule1& dm, const QDate& heute, const QList<ErfassungsZeile>& vorlagen)
{
    Datenbank& daten = dm.Daten();
    ErfassungenSpeicher speicher(daten);
    int eintraege = 0;
    for (const ErfassungsZeile& v : vorlagen) {
        if (v.IntervallOption < 1 || v.IntervallOption > 3 || v.IntervallWert <= 0 || !v.Belegdatum.isValid())
            continue;
        storage::Transaktion t(daten);
        // Another workstation starting at the same moment may have copied
        // this template since it was read: its date has then moved on.
        if (speicher.vorlagendatum(v.BuchungsID) != v.Belegdatum)
            continue;
        QDate d = v.Belegdatum;
        while (d <= heute) {
            if (speicher.vorlageInPool(v.BuchungsID, d) > 0)
                ++eintraege;
            d = NaechstesDatum(v.IntervallOption, v.IntervallWert, d, v.Stichtag);
        }
        speicher.vorlagendatumSetzen(v.BuchungsID, d);
        t.bestaetigen();
    }
    return eintraege;
}

int DauerPoolAnzahl(storage::TDataModule1& dm, int monat, int jahr)
{
    const QDate erster(jahr, monat, 1);
    return ErfassungenSpeicher(dm.Daten()).poolAnzahl(erster, QDate(jahr, monat, erster.daysInMonth()));
}

} // namespace kivo
