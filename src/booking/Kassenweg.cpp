#include "booking/Kassenweg.h"

#include "booking/Buchung.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/KontosummenSpeicher.h"
#include "booking/Pruefungen.h"
#include "storage/DataModule.h"

#include <QSet>

namespace kivo {

KassenMinus KassenwegPruefen(storage::TDataModule1& dm, const tBuchungsListenEintrag& z, int bearbeitungsID, int loeschBuchungsID)
{
    const Betrag eigener = z.Buchungsseite.toUpper() == QStringLiteral("E") ? z.Betrag : -z.Betrag;
    // The balance at the start of the booking's day: a balance stored for that
    // day (the area's opening balance) is the start of it, not its end.
    Betrag saldo = KontoSaldoErmitteln(dm, z.Konto, z.BelegDatum, z.BelegDatum).Anfangssaldo;
    QDate minusDatum;
    const bool neu = bearbeitungsID == -1 && loeschBuchungsID == -1;
    bool eigenerGezaehlt = !neu;
    auto pruefen = [&](const QDate& datum) {
        if (saldo.istNegativ() && !minusDatum.isValid())
            minusDatum = datum;
        return minusDatum.isValid();
    };
    // One row of the walk; false once the balance went below zero.
    auto zeileZaehlen = [&](const ErfassungsZeile& zeile) {
        if (!eigenerGezaehlt && zeile.Belegdatum > z.BelegDatum) {
            eigenerGezaehlt = true;
            saldo += eigener;
            if (pruefen(z.BelegDatum))
                return false;
        }
        if (zeile.ID == loeschBuchungsID)
            return true;
        if (zeile.ID == bearbeitungsID)
            saldo += eigener;
        else
            saldo += zeile.Buchungsseite.toUpper() == QStringLiteral("E") ? zeile.Betrag : -zeile.Betrag;
        return !pruefen(zeile.ID == bearbeitungsID ? z.BelegDatum : zeile.Belegdatum);
    };
    ErfassungenSpeicher speicher(dm.Daten());
    KontosummenSpeicher tage(dm.Daten());
    if (!tage.gefuehrt()) {
        speicher.kontoZeilenAb(z.Konto, z.BelegDatum, zeileZaehlen);
    } else {
        // Day by day from the daily sums; a day is walked row by row when the
        // booking itself or the edited or deleted row sits on it, or when its
        // lowest running total would take the balance below zero.
        QSet<QDate> zeilenweise{z.BelegDatum};
        for (int id : {bearbeitungsID, loeschBuchungsID}) {
            ErfassungsZeile gespeichert;
            if (id != -1 && speicher.zeile(ErfassungenSpeicher::kGebucht, id, gespeichert))
                zeilenweise.insert(gespeichert.Belegdatum);
        }
        for (const auto& tag : tage.kassentageAb(z.Konto, z.BelegDatum)) {
            if (!eigenerGezaehlt && tag.tag > z.BelegDatum) {
                eigenerGezaehlt = true;
                saldo += eigener;
                if (pruefen(z.BelegDatum))
                    break;
            }
            if (!zeilenweise.contains(tag.tag) && !(saldo + tag.minimum).istNegativ()) {
                saldo += tag.lauf;
                continue;
            }
            bool weiter = true;
            speicher.kontoZeilenAb(z.Konto, tag.tag, [&](const ErfassungsZeile& zeile) { return weiter = zeileZaehlen(zeile); }, tag.tag);
            if (!weiter)
                break;
        }
    }
    if (!eigenerGezaehlt && !minusDatum.isValid()) {
        saldo += eigener;
        pruefen(z.BelegDatum);
    }
    return {minusDatum, saldo};
}

} // namespace kivo
