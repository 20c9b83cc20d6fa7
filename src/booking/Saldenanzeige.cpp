#include "booking/Saldenanzeige.h"

#include "common/Betrag.h"
#include "booking/Pruefungen.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/KontenSpeicher.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

namespace kivo {

using storage::Abfrage;

SaldenWerte SaldenAnzeigeBerechnen(const ProgrammStatus& status, storage::TDataModule1& dm, const tBuchungsbereich& bereich,
                                   bool geldkontensaldenSehen)
{
    SaldenWerte w;
    const int art = bereich.Bereichsart;
    if (art < 0 || art == 5 || (IstGeldbereich(art) && !geldkontensaldenSehen))
        return w;
    w.sichtbar = true;
    const QDate von(status.ArbeitsJahr, status.ArbeitsMonat, 1);
    const QDate bis(von.year(), von.month(), von.daysInMonth());
    if (IstGeldbereich(art)) {
        const KontoSaldo s = KontoSaldoErmitteln(dm, bereich.Konto, von, bis);
        w.titel1 = QStringLiteral("Anfangssaldo:");
        w.titel2 = QStringLiteral("Saldo Erfassungen:");
        w.titel3 = QStringLiteral("Endsaldo:");
        w.wert1 = s.Anfangssaldo;
        w.wert2 = s.Zugaenge - s.Abgaenge;
        w.wert3 = s.Endsaldo();
        return w;
    }
    const bool verkauf = art == 4;
    w.titel1 = verkauf ? QStringLiteral("Verkauf normal:") : QStringLiteral("Einkauf normal:");
    w.titel2 = verkauf ? QStringLiteral("Verkauf ermäßigt:") : QStringLiteral("Einkauf ermäßigt:");
    w.titel3 = QStringLiteral("Gutschriften:");
    const QString seite = verkauf ? QStringLiteral("E") : QStringLiteral("A");
    // The fixed key of the account counts when the line carries none of its own.
    QHash<int, QString> fest;
    KontenSpeicher konten(dm.Archiv());
    auto festerSchluessel = [&](int konto) {
        if (!fest.contains(konto)) {
            tSachkonto s;
            konten.sachkontoLesen(konto, s);
            fest.insert(konto, s.Steuer.trimmed());
        }
        return fest.value(konto);
    };
    Betrag normal, ermaessigt, gutschriften;
    for (const ErfassungsZeile& z : ErfassungenSpeicher(dm.Daten()).bereichszeilen(bereich.BereichID, von, bis)) {
        const QString steuer = z.Steuer.trimmed();
        const QString fs = festerSchluessel(z.Konto);
        const bool eigeneSeite = z.Buchungsseite.toUpper() == seite;
        auto hat = [&](const char* x, const char* y) {
            return steuer == QLatin1String(x) || steuer == QLatin1String(y) || fs == QLatin1String(x) || fs == QLatin1String(y);
        };
        if (eigeneSeite && hat("3", "9"))
            normal += z.Betrag;
        else if (eigeneSeite && hat("2", "8"))
            ermaessigt += z.Betrag;
        if (!eigeneSeite && z.Hauptbuchung)
            gutschriften += z.Betrag;
    }
    w.wert1 = normal;
    w.wert2 = ermaessigt;
    w.wert3 = gutschriften;
    return w;
}

} // namespace kivo
