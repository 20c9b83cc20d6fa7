/*
 * Computes the three figures of the balance panel for the working month. Money areas take their
 * account's opening balance, movements and closing balance from KontoSaldoErmitteln. Invoice areas
 * run the area's row sums through Rechnungssummen, which sorts each row into the normal-rate,
 * reduced-rate or credit total. SaldenBeitrag feeds one booking's stored rows through the same
 * sorter, so SaldenVerschoben can shift the shown sums by the difference between a booking's old
 * and new share without summing the month again.
 */
#include "booking/Saldenanzeige.h"

#include "common/Betrag.h"
#include "booking/Pruefungen.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/KontenSpeicher.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "storage/Datenbank.h"
#include "storage/DataModule.h"

namespace kivo {


namespace {

// The sums of an invoice area: own side at the normal and at the reduced
// rate (the line's key, else the account's fixed key), the other side's
// main rows as credits.
struct Rechnungssummen {
    // Kind 4 (sales) counts "E" rows as its own side; every other invoice kind counts "A" rows.
    Rechnungssummen(storage::TDataModule1& dm, int bereichsart)
        : konten(dm.Archiv()), seite(bereichsart == 4 ? QStringLiteral("E") : QStringLiteral("A"))
    {
    }
    // A row can reach normal or ermaessigt only on the own side, and gutschriften only on the
    // other side as a main row, so no row is counted twice; own-side rows whose keys match neither
    // pair are left out.
    void zaehlen(const BereichsSumme& z)
    {
        const QString steuer = z.Steuer.trimmed();
        const QString fs = festerSchluessel(z.Konto);
        const bool eigeneSeite = z.Buchungsseite.toUpper() == seite;
        // Either the line's key or the account's fixed key may match. The normal test runs first,
        // so a line keyed "2" on an account fixed to "3" counts as normal.
        auto hat = [&](const char* x, const char* y) {
            return steuer == QLatin1String(x) || steuer == QLatin1String(y) || fs == QLatin1String(x) || fs == QLatin1String(y);
        };
        if (eigeneSeite && hat("3", "9"))
            normal += z.summe;
        else if (eigeneSeite && hat("2", "8"))
            ermaessigt += z.summe;
        if (!eigeneSeite && z.Hauptbuchung)
            gutschriften += z.summe;
    }
    // Each account's fixed key is read once per Rechnungssummen object and kept in fest, because
    // many rows share an account.
    QString festerSchluessel(int konto)
    {
        if (!fest.contains(konto)) {
            tSachkonto s;
            konten.sachkontoLesen(konto, s);
            fest.insert(konto, s.Steuer.trimmed());
        }
        return fest.value(konto);
    }
    KontenSpeicher konten;
    QString seite;
    QHash<int, QString> fest;
    Betrag normal, ermaessigt, gutschriften;
};

} // namespace

SaldenWerte SaldenAnzeigeBerechnen(const ProgrammStatus& status, storage::TDataModule1& dm, const tBuchungsbereich& bereich,
                                   bool geldkontensaldenSehen)
{
    SaldenWerte w;
    const int art = bereich.Bereichsart;
    // Pseudo-areas (negative kinds), kind 5 and money areas without the right to see balances
    // return an invisible panel with zero values.
    if (art < 0 || art == 5 || (IstGeldbereich(art) && !geldkontensaldenSehen))
        return w;
    w.sichtbar = true;
    // For working month 2 of 2024 this gives 01.02.2024 to 29.02.2024.
    const QDate von(status.ArbeitsJahr, status.ArbeitsMonat, 1);
    const QDate bis(von.year(), von.month(), von.daysInMonth());
    if (IstGeldbereich(art)) {
        const KontoSaldo s = KontoSaldoErmitteln(dm, bereich.Konto, von, bis);
        w.titel1 = QStringLiteral("Anfangssaldo:");
        w.titel2 = QStringLiteral("Saldo Erfassungen:");
        w.titel3 = QStringLiteral("Endsaldo:");
        w.wert1 = s.Anfangssaldo;
        // wert2 is the net movement, so wert3 equals wert1 plus wert2.
        w.wert2 = s.Zugaenge - s.Abgaenge;
        w.wert3 = s.Endsaldo();
        return w;
    }
    const bool verkauf = art == 4;
    w.titel1 = verkauf ? QStringLiteral("Verkauf normal:") : QStringLiteral("Einkauf normal:");
    w.titel2 = verkauf ? QStringLiteral("Verkauf ermäßigt:") : QStringLiteral("Einkauf ermäßigt:");
    w.titel3 = QStringLiteral("Gutschriften:");
    Rechnungssummen summen(dm, art);
    for (const BereichsSumme& z : ErfassungenSpeicher(dm.Daten()).bereichssummen(bereich.BereichID, von, bis))
        summen.zaehlen(z);
    w.wert1 = summen.normal;
    w.wert2 = summen.ermaessigt;
    w.wert3 = summen.gutschriften;
    return w;
}

SaldenWerte SaldenBeitrag(const ProgrammStatus& status, storage::TDataModule1& dm, const tBuchungsbereich& bereich, int buchungsID)
{
    SaldenWerte w;
    const int art = bereich.Bereichsart;
    // A booking without a stored ID (0 or less) has no share yet.
    if (art < 0 || art == 5 || IstGeldbereich(art) || buchungsID <= 0)
        return w;
    const QDate von(status.ArbeitsJahr, status.ArbeitsMonat, 1);
    const QDate bis(von.year(), von.month(), von.daysInMonth());
    Rechnungssummen summen(dm, art);
    // A booking's split rows carry their own area and date, so only the rows of this area inside
    // the working month count.
    for (const ErfassungsZeile& z : ErfassungenSpeicher(dm.Daten()).zeilen(ErfassungenSpeicher::kGebucht, buchungsID))
        if (z.BuchungsBereich == bereich.BereichID && z.Belegdatum >= von && z.Belegdatum <= bis)
            summen.zaehlen(BereichsSumme{z.Konto, z.Steuer, z.Buchungsseite, z.Hauptbuchung, z.Betrag});
    w.sichtbar = true;
    w.wert1 = summen.normal;
    w.wert2 = summen.ermaessigt;
    w.wert3 = summen.gutschriften;
    return w;
}

// Titles and visibility stay those of gezeigt. Example: shown 1000, old share 200, new share 250
// gives 1050.
SaldenWerte SaldenVerschoben(const SaldenWerte& gezeigt, const SaldenWerte& vorher, const SaldenWerte& neu)
{
    SaldenWerte w = gezeigt;
    w.wert1 += neu.wert1 - vorher.wert1;
    w.wert2 += neu.wert2 - vorher.wert2;
    w.wert3 += neu.wert3 - vorher.wert3;
    return w;
}

} // namespace kivo
