/*
 * Builds the ImportKontext for one area and month: it reads the area's own row, the company's
 * recording start and the blocked accounts once, and fills the context's look-up functions with
 * lambdas. The lambdas capture the data module and program status by pointer, so both must outlive
 * the returned context and all its copies. The area list and the account-range mappings are loaded
 * once into a shared Bereichsliste held by every copy; the other look-ups open a storage object on
 * each call.
 */
#include "import/ImportKontext.h"
#include "accounts/Firmendaten.h"
#include "booking/BereicheSpeicher.h"
#include "booking/KontenSpeicher.h"
#include "common/Kontenbereichsgrenzen.h"
#include "common/ProgrammStatus.h"
#include "import/StagingSpeicher.h"
#include "storage/DataModule.h"
#include "storage/StammSpeicher.h"

#include <memory>

namespace kivo {

namespace {

struct Bereichsliste {
    QList<BereichsZeile> alle;
    QList<ImportKontenbereich> zuordnungen;
};

bool kontoFuerArt(const ProgrammStatus& status, storage::StammSpeicher& stamm, int art, int konto)
{
    return stamm.kontoFuerBereichsart(status.Kontenplan, art, konto);
}

} // namespace

ImportKontext ImportKontextLaden(const ProgrammStatus& status, storage::TDataModule1& dm, int bereichID, int monat, int jahr)
{
    ImportKontext k;
    BereicheSpeicher bereiche(dm.Daten());
    BereichsZeile eigener;
    bereiche.lesen(bereichID, eigener);
    k.bereichID = bereichID;
    k.bereichsart = eigener.Bereichsart;
    k.geldkonto = eigener.Konto;
    k.sollHaben = eigener.S_H;
    k.monat = monat;
    k.jahr = jahr;
    k.benutzerID = status.BenutzerID;
    k.kuerzel = status.Kuerzel;
    k.erfassungsbeginn = FirmendatenLesen(dm.Daten()).ErfassungsBeginn;
    k.gesperrteKonten = StagingSpeicher::gesperrteKonten(dm.Archiv());

    storage::TDataModule1* d = &dm;
    const ProgrammStatus* s = &status;
    auto liste = std::make_shared<Bereichsliste>();
    liste->alle = bereiche.bereiche(BereicheSpeicher::Auswahl::AktivUndAktiviert);
    liste->zuordnungen = StagingSpeicher::importKontenbereiche(dm.Stamm(), status.Kontenplan);
    // Asked fresh on each call, so a month closed during the run is seen.
    k.monatAbgeschlossen = [d](int m, int j) { return BereicheSpeicher(d->Daten()).monatAbgeschlossen(m, j); };
    k.kontoVorhanden = [d, s](int konto) { return KontenSpeicher(d->Archiv()).vorhanden(s->MNr, konto); };
    k.bereichsartVon = [liste](int id) {
        for (const BereichsZeile& b : liste->alle)
            if (b.BereichID == id)
                return b.Bereichsart;
        return 0;
    };
    // First a direct match: an area of kind below 3 whose money account equals either account.
    // That hit decides at once: its id if active, activated and not of kind 2, otherwise 0 without
    // searching further.
    k.bereichFuerKonten = [liste](int konto, int gkonto) {
        auto brauchbar = [](const BereichsZeile& b) { return b.Aktiv && b.Aktiviert && b.Bereichsart != 2 ? b.BereichID : 0; };
        for (const BereichsZeile& b : liste->alle)
            if (b.Bereichsart < 3 && ((konto != 0 && b.Konto == konto) || (gkonto != 0 && b.Konto == gkonto)))
                return brauchbar(b);
        // Then mapping rows in order; a row fits the pair in either direction. Example: konto
        // 1000–1999, gkonto 4000–4999 fits (4400, 1200) through the reversed test.
        for (const ImportKontenbereich& z : liste->zuordnungen) {
            const bool passt = (z.kontoVon <= konto && konto <= z.kontoBis && z.gkontoVon <= gkonto && gkonto <= z.gkontoBis)
                || (z.kontoVon <= gkonto && gkonto <= z.kontoBis && z.gkontoVon <= konto && konto <= z.gkontoBis);
            if (!passt)
                continue;
            // The shipped table names the kind of area only; its first area of that kind takes the row.
            for (const BereichsZeile& b : liste->alle)
                if (b.Bereichsart == z.bereichsart)
                    return brauchbar(b);
            // A fitting row with no area of its kind ends the search with 0; later rows are not
            // tried.
            return 0;
        }
        return 0;
    };
    k.geldkontoBereich = [s](int konto) { return IstGeldkonto(*s, konto); };
    k.sachkonto = [s](int konto) { return konto != 0 && IstImKontenbereich(*s, konto, Bereich::Sachkonten); };
    k.kontenPassen = [d, s](int art, int konto, int gkonto) {
        // A missing account or kind -1 passes without any look-up.
        if (konto == 0 || gkonto == 0 || art == -1)
            return true;
        storage::StammSpeicher stamm(d->Stamm());
        // Both accounts must suit the kind, and they may not both be money accounts.
        return kontoFuerArt(*s, stamm, art, konto) && kontoFuerArt(*s, stamm, art, gkonto) && !(IstGeldkonto(*s, konto) && IstGeldkonto(*s, gkonto));
    };
    k.bankeinzug = [d, s](int konto) { return KontenSpeicher(d->Archiv()).bankeinzug(s->MNr, konto); };
    return k;
}

} // namespace kivo
