#include "import/Verbuchung.h"
#include "common/Schreibrecht.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/MaskenPruefung.h"
#include "booking/Pruefungen.h"
#include "booking/Saldenanzeige.h"
#include "booking/Speichern.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "import/ImportSpeicher.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"

#include <optional>

namespace kivo {

namespace {
// The opening-balance question; false when the user stops.
bool anfangssaldoPruefen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const tBuchungsbereich& bereich)
{
    Betrag erwartet;
    if (bereich.Bereichsart != 2 || !ImportSpeicher(dm.Daten()).anfangssaldo(bereich.BereichID, status.ArbeitsMonat, status.ArbeitsJahr, erwartet))
        return true;
    const SaldenWerte gezeigt = SaldenAnzeigeBerechnen(status, dm, bereich, true);
    if (!gezeigt.sichtbar || erwartet.text() == gezeigt.wert3.text())
        return true;
    return dialoge.frageJaNein(QStringLiteral("Der Anfangssaldo des Imports (%1) stimmt nicht mit dem aktuellen Saldo (%2) überein!\r\r"
                                              "Möchten Sie den Import trotzdem starten?")
                                   .arg(erwartet.text(), gezeigt.wert3.text()))
        == Antwort::Ja;
}
} // namespace

Verbuchungsstand PoolVerbuchen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, SpeicherRueckfragen& rueckfragen,
                               const tBuchungsbereich& bereich, bool sofortSpeichern, bool weiter)
{
    Verbuchungsstand s;
    if (!AenderungErlaubt(status, dialoge)) {
        s.abgebrochen = true;
        return s;
    }
    ImportSpeicher pool(dm.Daten());
    auto reihenfolge = [&] { return pool.verbuchungsReihenfolge(bereich.BereichID, status.ArbeitsMonat, status.ArbeitsJahr); };
    QList<std::pair<int, bool>> zeilen = reihenfolge();
    if (zeilen.isEmpty())
        return s;
    if (!anfangssaldoPruefen(status, dm, dialoge, bereich)) {
        s.abgebrochen = true;
        s.verbleibend = int(zeilen.size());
        return s;
    }
    const PruefKontext k{status, dm, dialoge, Ansicht::ImportPool, bereich.Bereichsart};
    while (!zeilen.isEmpty()) {
        const auto [buchungsID, stop] = zeilen.first();
        tBuchung b;
        if (stop) {
            s.wartet = buchungsID;
            s.grund = QStringLiteral("Halte-Markierung");
            break;
        }
        if (!BuchungPruefenBuchungsID(k, ErfassungenSpeicher::kImport, buchungsID, b)) {
            s.wartet = buchungsID;
            s.grund = b.FehlerString;
            break;
        }
        if (!sofortSpeichern) {
            s.wartet = buchungsID;
            break;
        }
        const tBuchungsListenEintrag& h = b.BuchungsListe.first();
        QString doppelte;
        if (DoppelteErfassungSuchen(dm, b.BuchungsID, h.Konto, h.GKonto, h.Rechungsnummer, h.Betrag, h.BelegDatum, doppelte)
            && dialoge.frageJaNein(QStringLiteral("Es wurden folgende Erfassungen bereits getätigt:\r\r%1\rMöchten Sie die Erfassung trotzdem speichern?")
                                       .arg(doppelte))
                != Antwort::Ja) {
            s.wartet = buchungsID;
            s.abgebrochen = true;
            break;
        }
        // A line of a collector booking books the collector: the link is written
        // in the booking's transaction, and whether the collector may still be
        // booked is decided inside it (the mask may have booked it meanwhile).
        SpeicherAuftrag auftrag;
        const int sammler = pool.sammler(buchungsID);
        std::optional<storage::Transaktion> sammlerTransaktion;
        if (sammler > 0) {
            sammlerTransaktion.emplace(dm.Daten());
            if (!pool.sammlerBuchbar(sammler)) {
                s.wartet = buchungsID;
                s.grund = QStringLiteral("Der Sammler dieser Erfassung wurde inzwischen anders verbucht oder aus der Liste entfernt.");
                break;
            }
            auftrag.zvAusdruckID = sammler;
        }
        if (!AktuelleBuchungSpeichern(k, b, auftrag, rueckfragen)) {
            s.wartet = buchungsID;
            s.grund = QStringLiteral("Die Erfassung wurde nicht gespeichert.");
            break;
        }
        if (sammlerTransaktion)
            sammlerTransaktion->bestaetigen();
        ++s.gebucht;
        // The saved row left the pool with its booking; the order of the rest stands.
        zeilen.removeFirst();
        if (!weiter)
            break;
    }
    s.verbleibend = int(reihenfolge().size());
    return s;
}

} // namespace kivo
