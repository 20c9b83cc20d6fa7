#pragma once
#include "booking/Speichern.h"
#include "payments/OPAusgleich.h"
#include "payments/OPAuswertung.h"

namespace kivo::test {

// Saving's forms answered as a user would: accounts are created, and the
// settlement window checks every open item of the account.
class AllesAusgleichen : public SpeicherRueckfragen {
public:
    AllesAusgleichen(ProgrammStatus& s, storage::TDataModule1& d) : status(s), dm(d) {}
    bool neuesKonto(int, int, const QString&) override { return true; }
    bool opAusgleich(int konto, const QDate&, Betrag betrag, tBuchung& buchung) override
    {
        OPFilter f;
        f.konto = konto;
        f.ausgleichsfenster = true;
        QList<OPAusgleichWahl> wahl;
        for (const auto& p : OffenePostenVorschlagen(status, dm, f, 3))
            wahl.append({p, p.Zahlbetrag, p.SkontoBetragZiehen, p.SkontoSatzZiehen});
        if (OPAusgleichPruefen(konto, betrag, OPRestzahlbetrag(betrag, wahl)) != OPAusgleichPruefung::Ok)
            return false;
        OPAusgleichAufbauen(status, dm, buchung, konto, betrag, wahl, QString());
        return true;
    }
    ProgrammStatus& status;
    storage::TDataModule1& dm;
};

} // namespace kivo::test
