/*
 * Builds and edits a payment run over open items. ZVAuswerten loads the suggested items for the
 * run type, skips accounts that are absent or assigned to another bank, and carries over earlier
 * user edits whose balance is unchanged. ZahlungenVorschlagen then checks the items to pay.
 * ZVSummenBilden and ZVVorschlagslisteZeilen turn the entries into totals and output rows. The
 * Setzen functions change the discount or payment of one entry and flag it as edited, so later
 * suggestion passes leave it alone. Entries of one account must be adjacent, because group totals
 * close whenever the account changes.
 */
#include "payments/Zahllauf.h"

#include "booking/KontenSpeicher.h"
#include "common/Dialoge.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"

#include <cmath>

namespace kivo {

bool ZVLastschrift(ZVLaufArt art) { return art == ZVLaufArt::Kunden; }
bool ZVKundenlauf(ZVLaufArt art) { return art != ZVLaufArt::Lieferanten; }

// Kunden selects customers with direct debit. Rueckzahlung selects customers without direct debit
// and sign 1, and Lieferanten selects suppliers without direct debit and sign 0.
OPFilter ZVFilter(ZVLaufArt art)
{
    OPFilter f;
    f.bereich = ZVKundenlauf(art) ? OPFilter::Kunden : OPFilter::Lieferanten;
    f.mitEinzug = art == ZVLaufArt::Kunden;
    f.ohneEinzug = art != ZVLaufArt::Kunden;
    f.vorzeichen = art == ZVLaufArt::Rueckzahlung ? 1 : 0;
    return f;
}

QString ZVUeberschrift(ZVLaufArt art)
{
    switch (art) {
    case ZVLaufArt::Lieferanten: return QStringLiteral("OP-Liste (Lieferantenüberweisungen)");
    case ZVLaufArt::Kunden: return QStringLiteral("OP-Liste (Kundenlastschriften)");
    case ZVLaufArt::Rueckzahlung: return QStringLiteral("OP-Liste (Kundenrückzahlungen)");
    }
    return QString();
}

QString ZVGeaendertText(const QString& rechnungsnummer)
{
    return QStringLiteral("Der offene Posten der Rechnung \"%1\" hat sich geändert!\n\nBitte überprüfen Sie die Skonto- und Zahlbeträge.")
        .arg(rechnungsnummer);
}

QList<ZVEintrag> ZVAuswerten(const ProgrammStatus& status, storage::TDataModule1& dm, ZVLaufArt art, int nurBankID, int sortierung,
                             const QList<ZVEintrag>& bearbeitete, QStringList& warnungen, const QDate& heute)
{
    KontenSpeicher konten(dm.Archiv());
    QHash<int, bool> zeigen;
    // The result is cached per account, so the existence check and the bank lookup run at most
    // once per account. With nurBankID above 0, an account with no bank set (0 or less) is still
    // shown.
    auto kontoZeigen = [&](int konto) {
        if (!zeigen.contains(konto)) {
            bool ja = konten.vorhanden(status.MNr, konto);
            if (ja && nurBankID > 0) {
                const int bank = konten.zvDatenLesen(status.MNr, konto).ZVBank;
                ja = bank <= 0 || bank == nurBankID;
            }
            zeigen.insert(konto, ja);
        }
        return zeigen.value(konto);
    };
    QList<ZVEintrag> liste;
    QList<bool> gefunden(bearbeitete.size(), false);
    // The first edited entry of each account and invoice, looked up per item instead of walking the edits.
    QHash<QPair<int, QString>, int> bearbeitetBei;
    // The loop walks backwards and insert overwrites, so for repeated account and invoice pairs
    // the lowest index is the one kept.
    for (int i = int(bearbeitete.size()) - 1; i >= 0; --i)
        bearbeitetBei.insert({bearbeitete[i].posten.Konto, bearbeitete[i].posten.Rechnungsnummer}, i);
    for (const OPPosten& p : OffenePostenVorschlagen(status, dm, ZVFilter(art), sortierung, heute)) {
        if (!kontoZeigen(p.Konto))
            continue;
        ZVEintrag e{p};
        const auto treffer = bearbeitetBei.constFind({p.Konto, p.Rechnungsnummer});
        if (treffer != bearbeitetBei.constEnd()) {
            const int i = treffer.value();
            const ZVEintrag& b = bearbeitete[i];
            // What the user decided stands only while the balance is the one it was decided on.
            if (b.posten.Saldo == p.Saldo) {
                gefunden[i] = true;
                e = b;
                // Document number and deletion flag come from the freshly read item even when the
                // rest of the entry is the user's version.
                e.posten.Belegnummer = p.Belegnummer;
                e.posten.alleGeloescht = p.alleGeloescht;
            }
        }
        liste.append(e);
    }
    // Each edit that was not matched gives a warning, whether its item is gone, is now hidden or
    // has a different balance; that item appears again unedited.
    for (int i = 0; i < bearbeitete.size(); ++i)
        if (!gefunden[i])
            warnungen << ZVGeaendertText(bearbeitete[i].posten.Rechnungsnummer);
    return liste;
}

void ZahlungenVorschlagen(QList<ZVEintrag>& liste, ZVLaufArt art, const QDate& faelligBis, const QDate& skontoBis)
{
    QHash<int, Betrag> kontoSaldo;
    for (const auto& e : liste)
        kontoSaldo[e.posten.Konto] += e.posten.Saldo;
    const bool einzug = ZVLastschrift(art);
    for (auto& e : liste) {
        if (e.bearbeitet)
            continue;
        const OPPosten& p = e.posten;
        const Betrag a = kontoSaldo.value(p.Konto);
        // The discount date counts only when the item has one, it falls on or before skontoBis,
        // and a discount amount is set. Otherwise only the net due date decides.
        const bool skontoFaellig = p.Skontofaelligkeit.isValid() && skontoBis >= p.Skontofaelligkeit && !p.SkontoBetragZiehen.istNull();
        const bool faellig = faelligBis >= p.Nettofaelligkeit || skontoFaellig;
        // For direct debits, only items that are not positive on an account whose total is
        // negative are checked. Transfers mirror this with the signs reversed.
        if (einzug)
            e.markiert = faellig && !p.Saldo.istPositiv() && a.istNegativ();
        else
            e.markiert = faellig && !p.Saldo.istNegativ() && a.istPositiv();
    }
    // Credits are set off against the checked payments of the same payee as long as its total keeps its sign.
    // The checked total of each payee is kept as entries change, so that the pass stays linear in the list.
    QHash<int, Betrag> markierteSumme;
    for (const auto& e : liste)
        if (e.markiert)
            markierteSumme[e.posten.Konto] += e.posten.Zahlbetrag;
    for (auto& e : liste) {
        if (e.bearbeitet)
            continue;
        const OPPosten& p = e.posten;
        const Betrag a = kontoSaldo.value(p.Konto);
        const Betrag t = markierteSumme.value(p.Konto);
        const bool vorher = e.markiert;
        // For example, a customer whose checked debits sum to −100 and who has a credit of +30
        // gets the credit checked, leaving −70. A further credit of +80 would give +10 and stays
        // unchecked.
        if (einzug && p.Saldo.istPositiv())
            e.markiert = (t + p.Zahlbetrag).istNegativ() && a.istNegativ();
        else if (!einzug && p.Saldo.istNegativ())
            e.markiert = (t + p.Zahlbetrag).istPositiv() && a.istPositiv();
        // The running sum is adjusted only when the mark actually flips, so later credits of the
        // same payee see the current total.
        if (e.markiert != vorher)
            markierteSumme[p.Konto] += e.markiert ? p.Zahlbetrag : -p.Zahlbetrag;
    }
}

ZVSummen ZVSummenBilden(const QList<ZVEintrag>& liste, bool nurMarkierte)
{
    ZVSummen s;
    // gesamt counts all entries. markiert counts all of them as well when nurMarkierte is false.
    s.gesamt = int(liste.size());
    Betrag gruppe;
    for (int i = 0; i < liste.size(); ++i) {
        const ZVEintrag& e = liste[i];
        const bool zaehlt = !nurMarkierte || e.markiert;
        if (zaehlt) {
            ++s.markiert;
            s.summe += e.posten.Zahlbetrag;
            gruppe += e.posten.Zahlbetrag;
        }
        // A group closes at the last entry of each run of equal accounts, and its total is keyed
        // by that index. For accounts 5, 5, 7 the keys are 1 and 2, so a non-adjacent repeat of an
        // account opens a second group.
        if (i + 1 == liste.size() || liste[i + 1].posten.Konto != e.posten.Konto) {
            s.gruppensummen.insert(i, gruppe);
            gruppe = Betrag();
        }
    }
    return s;
}

QList<tZVVorschlag> ZVVorschlagslisteZeilen(const QList<ZVEintrag>& liste, bool& geloescht)
{
    QList<tZVVorschlag> zeilen;
    geloescht = false;
    const ZVSummen s = ZVSummenBilden(liste);
    for (int i = 0; i < liste.size(); ++i) {
        const ZVEintrag& e = liste[i];
        if (!e.markiert)
            continue;
        const OPPosten& p = e.posten;
        tZVVorschlag v;
        // IDs run 1, 2, 3 over the checked entries only, so they do not match list indices.
        v.ID = int(zeilen.size()) + 1;
        v.Konto = p.Konto;
        v.Bezeichnung = p.Bezeichnung;
        v.Rechnungsnummer = p.Rechnungsnummer;
        v.Belegdatum = p.Belegdatum;
        v.Faelligkeitsdatum = p.Nettofaelligkeit;
        v.zuzahlen = p.Saldo;
        v.RechBetrag = p.Rechnungsbetrag;
        if (!p.SkontoBetragZiehen.istNull())
            v.Skontodatum = p.Skontofaelligkeit;
        v.SkontoSatz = p.SkontoSatzZiehen;
        v.Skonto = p.SkontoBetragZiehen;
        v.Zahlbetrag = p.Zahlbetrag;
        // Only the last row of each account gets its group total; the other rows get the value of
        // an empty Betrag.
        v.Summe = s.gruppensummen.value(i);
        v.Geloescht = p.alleGeloescht;
        // Becomes true if any output row belongs to an item whose postings are all deleted.
        geloescht = geloescht || p.alleGeloescht;
        zeilen << v;
    }
    return zeilen;
}

namespace {

// A rate to two decimals, halves to even like the amounts.
double satzRunden(double satz)
{
    const double x = satz * 100.0;
    // Under the default rounding mode, an exact half goes to the even neighbour.
    double r = std::nearbyint(x);   // the default mode rounds halves to even
    // A value that misses a half only by floating-point error is also sent to the even neighbour.
    // For example, 106.25 doubled gives 212 for both 212.4999999 and 212.5000001.
    if (std::fabs(x - r) > 0.5 - 1e-9 && std::fabs(x - r) < 0.5 + 1e-9)
        r = 2.0 * std::nearbyint(x / 2.0);
    return r / 100.0;
}

} // namespace

QString ZVSkontoSatzSetzen(ZVEintrag& e, double satz)
{
    // The range 0 to 100 includes both ends; a NaN fails both comparisons and is rejected.
    if (!(satz >= 0.0 && satz <= 100.0))
        return QStringLiteral("Ungültiger Skontosatz!");
    OPPosten& p = e.posten;
    p.SkontoSatzZiehen = satz;
    p.SkontoBetragZiehen = p.Saldo.mitProzent(satz, Rundung::HalbGerade);
    // The payment is always the balance minus the discount, and the flag for differing rates is
    // cleared because one rate now applies.
    p.Zahlbetrag = p.Saldo - p.SkontoBetragZiehen;
    p.SkontoSaetzeVerschieden = false;
    e.bearbeitet = true;
    return QString();
}

QString ZVSkontoBetragSetzen(ZVEintrag& e, Betrag d)
{
    OPPosten& p = e.posten;
    // The discount must lie between zero and the balance and carry the balance's sign. A zero
    // balance is refused, which also keeps the division below from using zero.
    const bool ok = p.Saldo.istPositiv() ? (!d.istNegativ() && d <= p.Saldo) : (p.Saldo <= d && !d.istPositiv());
    if (!ok || p.Saldo.istNull())
        return QStringLiteral("Ungültiger Skontobetrag!");
    p.SkontoBetragZiehen = d;
    // The rate is derived from cents. For example, 4.00 on a balance of 200.00 gives 400 × 100 /
    // 20000 = 2.00 %.
    p.SkontoSatzZiehen = satzRunden(double(d.cent()) * 100.0 / double(p.Saldo.cent()));
    p.Zahlbetrag = p.Saldo - d;
    p.SkontoSaetzeVerschieden = false;
    e.bearbeitet = true;
    return QString();
}

QString ZVZahlbetragSetzen(ZVEintrag& e, Betrag z)
{
    OPPosten& p = e.posten;
    // For a customer account a positive entry is taken as a debit and turned negative. For
    // example, with a balance of −100 and a discount of −2, typing 98 gives −98, and −98 + −2 =
    // −100 is still within the balance.
    if (IstKundenkonto(p.Konto) && z.istPositiv())
        z = -z;
    const Betrag mitSkonto = z + p.SkontoBetragZiehen;
    // The payment plus discount must not go beyond the balance, and the payment must keep the
    // balance's sign; a payment of zero is accepted.
    const bool ok = p.Saldo.istPositiv() ? (mitSkonto <= p.Saldo && !z.istNegativ()) : (mitSkonto >= p.Saldo && !z.istPositiv());
    if (!ok)
        return QStringLiteral("Ungültiger Zahlbetrag!");
    p.Zahlbetrag = z;
    e.bearbeitet = true;
    return QString();
}

bool ZVRestbetragMoeglich(const ZVEintrag& e, Betrag rest)
{
    const Betrag z = e.posten.Zahlbetrag;
    // For customers a positive remainder is possible only while the payment is below its negation.
    // For example, a payment of −50 and a remainder of 10 give −50 < −10. Suppliers mirror this
    // with the signs reversed.
    if (IstKundenkonto(e.posten.Konto))
        return rest.istPositiv() && z < -rest;
    return rest.istNegativ() && z > -rest;
}

bool ZVRestbetragIstSkonto(ZVEintrag& e, Betrag rest, Dialoge& dialoge)
{
    OPPosten& p = e.posten;
    if (p.Saldo.istNull())
        return false;
    // The remainder is taken from the discount amount. For example, a balance of −100.00, a
    // discount of −2.00 and a remainder of 4.00 give −6.00, that is 6 %, which asks for
    // confirmation first.
    const Betrag neu = p.SkontoBetragZiehen - rest;
    const double satz = double(neu.cent()) * 100.0 / double(p.Saldo.cent());
    if (satz >= 5.0) {
        const QString frage = QStringLiteral("Durch die Zuordnung des Restbetrages von %1 auf den Skontobetrag der aktuellen Rechnung\n"
                                             "würde der Skontosatz über 5 % betragen (%2 %). Möchten Sie den Skontobetrag trotzdem zuordnen?")
                                  .arg((-rest).text(), QString::number(satz, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
        // Declining leaves the entry unchanged and returns false.
        if (dialoge.frageJaNein(frage, MeldungsArt::Bestaetigung) != Antwort::Ja)
            return false;
    }
    p.SkontoBetragZiehen = neu;
    p.SkontoSatzZiehen = satzRunden(satz);
    // The payment is recomputed from the new discount so that payment and discount still add up to
    // the balance.
    p.Zahlbetrag = p.Saldo - neu;
    e.bearbeitet = true;
    return true;
}

} // namespace kivo
