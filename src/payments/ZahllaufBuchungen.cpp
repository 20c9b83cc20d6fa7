/*
 * Books a committed payment run. ZVLaufBuchen takes each item in turn and writes a system booking
 * on the first clearing account, a payment movement on the open item, a transfer line of the
 * collector, and links from that transfer to the invoice's unlinked bookings. When a discount is
 * taken, it also writes a discount movement and discount bookings, spread over the invoice's rows
 * by ZVSkontoVerteilen. For SEPA direct debits it finally records each mandate with a non-zero sum
 * in the archive store.
 */
#include "payments/ZahllaufBuchungen.h"

#include "booking/ErfassungenSpeicher.h"
#include "booking/OffenePostenSpeicher.h"
#include "booking/Steuerschluessel.h"
#include "booking/ZahlungslaufSpeicher.h"
#include "common/Kontenbereichsgrenzen.h"
#include "common/ProgrammStatus.h"
#include "payments/SepaSpeicher.h"
#include "storage/DataModule.h"

#include <algorithm>

namespace kivo {

bool ZVSkontoVerteilen(QList<ZVSkontoZeile>& zeilen, double satz, Betrag skonto)
{
    // The function returns false for an empty list and when the rounded rows already match the
    // discount.
    if (zeilen.isEmpty())
        return false;
    Betrag summe;
    for (auto& z : zeilen) {
        // Each row is rescaled by mitProzent at satz, rounding half to even. Rows that run against
        // the item are negated, so they reduce the sum.
        z.betrag = z.betrag.abs().mitProzent(satz, Rundung::HalbGerade);
        if (z.gegenlaeufig)
            z.betrag = -z.betrag;
        summe += z.betrag;
    }
    const Betrag soll = skonto.abs();
    if (summe == soll)
        return false;
    // The difference goes onto the last line in the item's own direction.
    auto letzte = std::find_if(zeilen.rbegin(), zeilen.rend(), [](const ZVSkontoZeile& z) { return !z.gegenlaeufig; });
    (letzte != zeilen.rend() ? *letzte : zeilen.last()).betrag += soll - summe;
    return true;
}

namespace {

ErfassungsZeile systemzeile(const ProgrammStatus& status, const QDateTime& jetzt, int gkonto, const QString& rechnungsnummer)
{
    ErfassungsZeile z;
    // A system row is fixed, dated today, and uses the invoice account as its counter-account.
    z.BuchungsBereich = 99;
    z.Belegdatum = jetzt.date();
    z.GKonto = gkonto;
    z.Rechnungsnummer = rechnungsnummer;
    z.ErstelltVon = status.Kuerzel;
    z.ErstelltAm = jetzt;
    z.Festgeschrieben = true;
    z.Systembuchung = true;
    return z;
}

tOPZeile bewegung(const ProgrammStatus& status, const ZVPosten& p, int buchungsID, const QDateTime& jetzt)
{
    tOPZeile o;
    o.BuchungsID = buchungsID;
    o.Konto = p.Konto;
    o.Rechnungsnummer = p.Rechnungsnummer;
    // The movement is dated with the item's payment date rather than with today. Callers fill in
    // the amounts.
    o.Belegdatum = p.Zahldatum;
    o.Bankeinzug = p.Bankeinzug;
    o.ErstelltAm = jetzt;
    o.ErstelltVon = status.Kuerzel;
    return o;
}

// Any value other than "E", including lower case, maps to "E".
QString gegenseite(const QString& seite) { return seite == QStringLiteral("E") ? QStringLiteral("A") : QStringLiteral("E"); }

// The side of the discount lines in the item's direction: a payment's
// discount reduces what the invoice booked, so it takes the other side of an
// invoice row (a customer invoice "E", its discount "A").
QString skontoSeite(const Betrag& skonto) { return skonto.istNegativ() ? QStringLiteral("A") : QStringLiteral("E"); }

// The rows of the invoice's bookings the discount is spread over; a row on
// the side of the discount itself (a credit note) runs against the item.
QList<ZVSkontoZeile> rechnungszeilen(ErfassungenSpeicher& erf, int konto, const QString& rechnungsnummer, const Betrag& skonto)
{
    QList<ZVSkontoZeile> liste;
    for (int buchung : erf.rechnungsbuchungen(konto, rechnungsnummer)) {
        QList<ZVSkontoZeile> haupt, teile;
        for (const ErfassungsZeile& z : erf.listenzeilen(ErfassungenSpeicher::kGebucht, buchung)) {
            // A row runs against the item when (its side equals the discount side) differs from
            // (its amount is negative). For example, with a positive discount the side is "E": a
            // row "A" of -10 gives false != true, so it runs against the item.
            const bool gegen = (z.Buchungsseite.toUpper() == skontoSeite(skonto)) != z.Betrag.istNegativ();
            (z.Hauptbuchung ? haupt : teile).append({z.Konto, z.Steuer, z.Bereichsart, z.Betrag.abs(), gegen});
        }
        // A booking's split rows are used when it has any, and its main rows otherwise, so no
        // booking is counted twice.
        liste << (teile.isEmpty() ? haupt : teile);
    }
    return liste;
}

void skontoBuchen(const ProgrammStatus& status, storage::TDataModule1& dm, const ZVPosten& p, int buchungsID, const QDateTime& jetzt,
                  QStringList& hinweise)
{
    tOPZeile s = bewegung(status, p, buchungsID, jetzt);
    // The discount lowers the invoice side of the item, so it is stored as a negative invoice
    // amount.
    s.RechBetrag = -p.Skonto;
    s.Bemerkung = QStringLiteral("Skonto");
    OffenePostenSpeicher(dm.Daten()).anlegen(s);

    ErfassungenSpeicher erf(dm.Daten());
    QList<ZVSkontoZeile> zeilen = rechnungszeilen(erf, p.Konto, p.Rechnungsnummer, p.Skonto);
    // A rounding correction adds this hint, which the caller shows after the run.
    if (ZVSkontoVerteilen(zeilen, p.SkontoSatz, p.Skonto))
        hinweise << QStringLiteral("RestSkonto verbuchen");
    for (const ZVSkontoZeile& r : zeilen) {
        ErfassungsZeile z = systemzeile(status, jetzt, p.Konto, p.Rechnungsnummer);
        z.BuchungsID = buchungsID;
        z.Hauptbuchung = false;
        z.Steuer = r.Steuer;
        z.Konto = SkontoKontoErmitteln(status, r.Bereichsart, r.Konto, r.Steuer);
        z.Buchungstext = QStringLiteral("Skonto Konto: %1 RechNr.: %2").arg(p.Konto).arg(p.Rechnungsnummer);
        z.Betrag = r.betrag.abs();
        // Rows with a negative amount are booked on the opposite side, always with a positive
        // amount.
        z.Buchungsseite = r.betrag.istNegativ() ? gegenseite(skontoSeite(p.Skonto)) : skontoSeite(p.Skonto);
        erf.einfuegen(ErfassungenSpeicher::kGebucht, z);
    }
}

} // namespace

void ZVLaufBuchen(const ProgrammStatus& status, storage::TDataModule1& dm, const ZVLauf& lauf, int sammlerID, const QDateTime& jetzt,
                  QStringList& hinweise)
{
    // Every payment books against the first account of the clearing-account range.
    const int verrechnung = KontenbereichGrenzen(status, Bereich::Verrechnungskonto).first;
    ErfassungenSpeicher erf(dm.Daten());
    OffenePostenSpeicher op(dm.Daten());
    ZahlungslaufSpeicher zv(dm.Daten());
    QHash<int, const ZVEmpfaenger*> empfaenger;
    for (const ZVEmpfaenger& e : lauf.empfaenger)
        empfaenger.insert(e.Konto, &e);
    for (const ZVPosten& p : lauf.posten) {
        // Each item's account is expected to have a recipient in lauf.empfaenger.
        const ZVEmpfaenger& em = *empfaenger.value(p.Konto);
        ErfassungsZeile z = systemzeile(status, jetzt, p.Konto, p.Rechnungsnummer);
        z.Konto = verrechnung;
        z.Buchungstext = QStringLiteral("%1 (RN: %2)").arg(em.Bezeichnung, p.Rechnungsnummer);
        z.Betrag = p.Zahlbetrag.abs();
        // The side comes from the sign: a negative amount gives "A", anything else gives "E", and
        // the amount is stored as its absolute value.
        z.Buchungsseite = p.Zahlbetrag.istNegativ() ? QStringLiteral("A") : QStringLiteral("E");
        z.Steuer = QStringLiteral("0");
        // The returned booking ID ties the payment movement and the discount rows to this payment.
        const int buchungsID = erf.einfuegen(ErfassungenSpeicher::kGebucht, z);

        tOPZeile zahlung = bewegung(status, p, buchungsID, jetzt);
        zahlung.ZahlBetrag = p.Zahlbetrag;
        op.anlegen(zahlung);

        tZVUeberweisung u;
        u.ID = sammlerID;
        u.Bankleitzahl = p.Bankleitzahl;
        u.Kontonummer = p.Kontonummer;
        u.IBAN = p.IBAN;
        u.BIC = p.BIC;
        u.Empfaenger = em.Bezeichnung;
        u.Kundennummer = em.Kundennummer;
        u.Belegdatum = p.Zahldatum;
        u.Rechnungsnummer = p.Rechnungsnummer;
        u.ZahlBetrag = p.Zahlbetrag;
        const int ueberweisung = zv.ueberweisungAnlegen(u);
        // The transfer is linked to each movement of the invoice that has a zero paid amount, a
        // booking ID of at least 0 and no link yet. The discount movement is written only after
        // this loop.
        for (const tOPZeile& m : op.zuRechnung(p.Konto, p.Rechnungsnummer))
            if (m.ZahlBetrag.istNull() && m.BuchungsID >= 0 && !zv.buchungVerknuepft(m.BuchungsID))
                zv.buchungVerknuepfen(ueberweisung, m.BuchungsID);

        if (!p.Skonto.istNull())
            skontoBuchen(status, dm, p, buchungsID, jetzt, hinweise);
    }
    // Only a collected mandate turns the next debit into a follow-up; a refund collects nothing.
    if (lauf.sepa && ZVLastschrift(lauf.art)) {
        SepaSpeicher sequenzen(dm.Archiv());
        for (const ZVEmpfaenger& e : lauf.empfaenger)
            if (!e.Summe.istNull())
                sequenzen.sequenzMerken(e.Mandatsreferenz, e.IBAN, jetzt);
    }
}

} // namespace kivo
