/*
 * Settles open items from a payment booking. OPRestzahlbetrag and OPAusgleichPruefen decide
 * whether what remains of the payment after the chosen items is acceptable. OPAusgleichAufbauen
 * then rewrites the booking in place. It replaces the line list with a head line against the
 * clearing account, discount lines spread over each invoice's booked lines, and one payment line
 * per item, and it fills OPListe with matching item movements. The booking must hold at least one
 * line, which serves as the template.
 */
#include "payments/OPAusgleich.h"
#include "booking/ErfassungenSpeicher.h"

#include "common/Betrag.h"
#include "booking/OffenePostenSpeicher.h"
#include "booking/Pruefungen.h"
#include "booking/Steuerschluessel.h"
#include "common/Kontenarten.h"
#include "common/Kontenbereichsgrenzen.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"


namespace kivo {

using storage::Abfrage;

Betrag OPRestzahlbetrag(Betrag betrag, const QList<OPAusgleichWahl>& wahl)
{
    Betrag rest = betrag;
    for (const auto& w : wahl)
        rest -= w.Zahlbetrag;
    return rest;
}

OPAusgleichPruefung OPAusgleichPruefen(int konto, Betrag betrag, Betrag rest)
{
    // Only a customer account with a negative payment and a negative rest needs an invoice number
    // for the surplus; any other nonzero rest blocks settlement.
    if (IstKundenkonto(konto) && rest.istNegativ() && betrag.istNegativ())
        return OPAusgleichPruefung::RechnungsnummerNoetig;
    return rest.istNull() ? OPAusgleichPruefung::Ok : OPAusgleichPruefung::RestNichtNull;
}

namespace {

tOffenerPosten bewegung(int konto, const QString& nummer, bool einzug, const QDate& datum)
{
    tOffenerPosten p;
    p.Konto = konto;
    p.Rechnungsnummer = nummer;
    p.Belegdatum = datum;
    p.ZVDaten.Bankeinzug = einzug;
    return p;
}

struct Rechnungszeile {
    int konto;
    Betrag betrag;
    QString steuer;
    int bereichsart;
};

// The lines of the invoice's booking: its split rows, or the main row when it has none.
QList<Rechnungszeile> rechnungszeilen(storage::TDataModule1& dm, int konto, const QString& nummer)
{
    const int buchungsID = OffenePostenSpeicher(dm.Daten()).rechnungsBuchung(konto, nummer);
    QList<Rechnungszeile> haupt, teile;
    for (const ErfassungsZeile& z : ErfassungenSpeicher(dm.Daten()).listenzeilen(ErfassungenSpeicher::kGebucht, buchungsID))
        (z.Hauptbuchung ? haupt : teile).append({z.Konto, z.Betrag, z.Steuer, z.Bereichsart});
    // When no lines come back, the caller books the discount as a single line on account 0.
    return teile.isEmpty() ? haupt : teile;
}

} // namespace

void OPAusgleichAufbauen(const ProgrammStatus& status, storage::TDataModule1& dm, tBuchung& b, int konto, Betrag betrag,
                         const QList<OPAusgleichWahl>& wahl, const QString& rechnungsnummerUeberzahlung)
{
    // Earlier movements are dropped, so calling this again rebuilds them from scratch.
    b.OPListe.clear();
    // A copy of the first line, taken before BuchungsListe is replaced at the end; first() needs a
    // non-empty list.
    const tBuchungsListenEintrag haupt = b.BuchungsListe.first();
    if (wahl.isEmpty()) {
        // Without items the lines stay untouched. A single movement without an invoice number
        // carries the whole amount, with direct debit if either the line or the booking says so.
        tOffenerPosten p = bewegung(konto, QString(), haupt.ZVDaten.Bankeinzug || b.ZVDaten.Bankeinzug, haupt.BelegDatum);
        p.ZVDaten.ZahlBetrag = betrag;
        b.OPListe << p;
        return;
    }
    // The lowest account of the clearing-account range becomes the head line's counter account.
    const int verrechnung = KontenbereichGrenzen(status, Bereich::Verrechnungskonto).first;
    tBuchungsListenEintrag kopf = haupt;
    kopf.GKonto = verrechnung;
    // The head keeps the first line's side, date and text, but books the magnitude against the
    // clearing account.
    kopf.Betrag = haupt.Betrag.abs();
    kopf.Festgeschrieben = true;
    kopf.Systembuchung = false;
    kopf.Rechungsnummer.clear();
    QList<tBuchungsListenEintrag> zeilen{kopf};

    for (const auto& w : wahl) {
        const OPPosten& op = w.posten;
        // Items without a discount add neither a discount movement nor discount lines.
        if (w.SkontoBetrag.istNull())
            continue;
        tOffenerPosten s = bewegung(op.Konto, op.Rechnungsnummer, op.Bankeinzug, haupt.BelegDatum);
        // The discount movement carries the discount with its sign reversed.
        s.ZVDaten.RechBetrag = -w.SkontoBetrag;
        s.Bemerkung = QStringLiteral("Skonto");
        b.OPListe << s;

        const Betrag skonto = w.SkontoBetrag.abs();
        tBuchungsListenEintrag vorlage = haupt;
        vorlage.GKonto = op.Konto;
        vorlage.Buchungsseite = !w.SkontoBetrag.istNegativ() ? QStringLiteral("E") : QStringLiteral("A");
        vorlage.Buchungstext = QStringLiteral("Skonto Konto: %1 RechNr.: %2").arg(op.Konto).arg(op.Rechnungsnummer);
        vorlage.Rechungsnummer = op.Rechnungsnummer;
        vorlage.Festgeschrieben = true;
        vorlage.Systembuchung = true;
        vorlage.BuchungsbereichID = 99;
        const QList<Rechnungszeile> rz = rechnungszeilen(dm, op.Konto, op.Rechnungsnummer);
        if (rz.isEmpty()) {
            vorlage.Konto = 0;
            vorlage.Betrag = skonto;
            zeilen << vorlage;
            continue;
        }
        // The rate taken; an edited amount without rate is spread by the invoice lines.
        Betrag summe;
        for (const auto& r : rz)
            summe += r.betrag.abs();
        // With a rate, each line gets its own amount times the rate. Without one, the fixed
        // discount is split in proportion to the line amounts.
        const bool mitSatz = !qFuzzyIsNull(w.SkontoSatz);
        Betrag verteilt;
        // For example, a discount of 3,00 € without a rate over lines of 100 and 200: the first
        // line gets 10000 × 300 / 30000 = 100 cents, and the last gets 3,00 − 1,00 = 2,00.
        for (int i = 0; i < rz.size(); ++i) {
            tBuchungsListenEintrag z = vorlage;
            z.Konto = SkontoKontoErmitteln(status, rz[i].bereichsart, rz[i].konto, rz[i].steuer);
            z.Steuer = rz[i].steuer;
            // The last line takes the rounding difference.
            if (i + 1 == rz.size())
                z.Betrag = skonto - verteilt;
            else if (mitSatz)
                z.Betrag = rz[i].betrag.abs().mitProzent(w.SkontoSatz, Rundung::Kaufmaennisch);
            else
                z.Betrag = skonto.anteil(rz[i].betrag.abs().cent(), summe.cent(), Rundung::Kaufmaennisch);
            verteilt += z.Betrag;
            zeilen << z;
        }
    }
    // Payment lines follow all discount lines; each books the clearing account against the item's
    // account.
    for (const auto& w : wahl) {
        const OPPosten& op = w.posten;
        tOffenerPosten p = bewegung(op.Konto, op.Rechnungsnummer, op.Bankeinzug, haupt.BelegDatum);
        p.ZVDaten.ZahlBetrag = w.Zahlbetrag;
        b.OPListe << p;
        tBuchungsListenEintrag z = kopf;
        z.Konto = verrechnung;
        z.GKonto = op.Konto;
        z.Betrag = w.Zahlbetrag.abs();
        // A positive payment on the item books on side A, otherwise on side E. The text marks
        // items of another account with "(ZR)" and the item's name.
        z.Buchungsseite = w.Zahlbetrag.istPositiv() ? QStringLiteral("A") : QStringLiteral("E");
        z.Buchungstext = op.Konto == konto ? QStringLiteral("%1 (RN: %2)").arg(haupt.Buchungstext, op.Rechnungsnummer)
                                           : QStringLiteral("%1 (ZR) (%2, RN: %3)").arg(haupt.Buchungstext, op.Bezeichnung, op.Rechnungsnummer);
        z.Rechungsnummer = op.Rechnungsnummer;
        zeilen << z;
    }
    // Whatever the items did not absorb becomes a movement on the paying account, with the surplus
    // invoice number and never as a direct debit. For example, 500 paid against items taking 450
    // leaves 50.
    const Betrag rest = OPRestzahlbetrag(betrag, wahl);
    if (!rest.istNull()) {
        tOffenerPosten p = bewegung(konto, rechnungsnummerUeberzahlung, false, haupt.BelegDatum);
        p.ZVDaten.RechBetrag = rest.abs();
        b.OPListe << p;
    }
    // Replaced only now, so haupt and kopf were both copied from the original first line.
    b.BuchungsListe = zeilen;
}

} // namespace kivo
