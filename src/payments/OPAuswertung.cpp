/*
 * Builds open-item lists from the stored open-item movements. It reads the movements of an account
 * range and groups them by account and invoice number. Each group is summed into an invoice
 * amount, a balance and a discount, then filtered and sorted. The file also reads the movements of
 * a single item and counts the items due for the payment run from the same grouping, without
 * deleted movements. OPZeilenwerteBilden turns an evaluated item into the values a row shows.
 */
#include "payments/OPAuswertung.h"

#include "storage/BenutzerSpeicher.h"
#include "common/Betrag.h"
#include "booking/Belegnummern.h"
#include "booking/KontenSpeicher.h"
#include "booking/OffenePostenSpeicher.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

#include <QMap>
#include <QSet>
#include <algorithm>

namespace kivo {

using storage::Abfrage;

namespace {

// A flat copy of one stored movement plus its receipt number. Grouping and summing work on these
// copies.
struct Bewegung {
    int id, buchungsID, konto;
    QString rechnungsnummer, belegnummer;
    QDate belegdatum;
    Betrag rech, zahl;   // each movement counts rounded to the cent
    double skontoSatz;
    Betrag skonto;
    int netto, valuta, skontoTage;
    bool einzug, geloescht;
};

// All movements of the accounts in question, oldest first.
QList<Bewegung> bewegungenLesen(storage::TDataModule1& dm, int von, int bis, const QList<int>& konten)
{
    QList<Bewegung> liste;
    for (const auto& m : OffenePostenSpeicher(dm.Daten()).bewegungenMitBeleg(von, bis, konten)) {
        const tOPZeile& z = m.zeile;
        // The brace initializer must follow the field order of Bewegung.
        liste.append({z.ID, z.BuchungsID, z.Konto, z.Rechnungsnummer, m.belegnummer, z.Belegdatum, z.RechBetrag, z.ZahlBetrag, z.SkontoSatz,
                      z.Skonto, z.NettoTage, z.ValutaTage, z.SkontoTage, z.Bankeinzug, z.Geloescht});
    }
    return liste;
}

} // namespace

QString OPKontoname(storage::TDataModule1& dm, const QString& mnr, int konto)
{
    tPersonenkonto p;
    // An account that cannot be read gives an empty name.
    return KontenSpeicher(dm.Archiv()).personenkontoLesen(mnr, konto, p) ? p.Bezeichnung : QString();
}

OPZeilenwerte OPZeilenwerteBilden(const OPPosten& p)
{
    OPZeilenwerte w;
    // What was paid or credited against the invoice. For example, an invoice of 100.00 with a
    // balance of 30.00 gives 70.00.
    w.gezahlt = p.Rechnungsbetrag - p.Saldo;
    w.offen = p.Saldo;
    w.skontoBis = p.Skontofaelligkeit;
    w.skontoSatz = p.SkontoSatzZiehen;
    w.skonto = p.SkontoBetragZiehen;
    w.zahlbetrag = p.Zahlbetrag;
    return w;
}

QList<OPPosten> OffenePostenVorschlagen(const ProgrammStatus& status, storage::TDataModule1& dm, const OPFilter& filter, int sortierung,
                                        const QDate& heute)
{
    // The default covers all persons' accounts. Lieferanten raises the lower bound to 80000, and
    // Kunden lowers the upper bound to 69999.
    int von = 10000, bis = 99999;
    if (filter.bereich == OPFilter::Lieferanten)
        von = 80000;
    else if (filter.bereich == OPFilter::Kunden)
        bis = 69999;
    QList<int> konten;
    // With konto 0 the account list stays empty and only the range limits the reading.
    if (filter.konto != 0) {
        konten << filter.konto;
        // A central regulator settles for its partners.
        konten << OffenePostenSpeicher(dm.Daten()).regulierungspartner(filter.konto);
    }
    const QList<Bewegung> bewegungen = bewegungenLesen(dm, von, bis, konten);

    // Grouped by account and invoice number, in the order of their first movement.
    QMap<QPair<int, QString>, QList<const Bewegung*>> gruppen;
    // QMap iterates sorted by key, so this list keeps the order in which each item first appears.
    QList<QPair<int, QString>> reihenfolge;
    for (const auto& b : bewegungen) {
        const QPair<int, QString> schluessel{b.konto, b.rechnungsnummer};
        if (!gruppen.contains(schluessel))
            reihenfolge << schluessel;
        // Pointers into bewegungen, which stays unchanged while the groups are used.
        gruppen[schluessel] << &b;
    }
    // Caches account names so each account's name is read only once per call.
    QHash<int, QString> namen;
    QList<OPPosten> liste;
    for (const auto& schluessel : reihenfolge) {
        const auto& g = gruppen[schluessel];
        const Bewegung& erste = *g.first();
        OPPosten p;
        p.Konto = schluessel.first;
        p.Rechnungsnummer = schluessel.second;
        Betrag rech, zahl;
        bool mitEinzug = false, ohneEinzug = false, alleGeloescht = true;
        QSet<qint64> saetze;   // rates in hundredths of a percent
        for (const Bewegung* b : g) {
            // BuchungsID starts at 0, so a group whose movements all carry -1 ends with 0.
            p.BuchungsID = std::max(p.BuchungsID, b->buchungsID);
            // Receipt numbers compare as text, so "9" counts as larger than "10".
            if (b->belegnummer > p.Belegnummer)
                p.Belegnummer = b->belegnummer;
            (b->einzug ? mitEinzug : ohneEinzug) = true;
            alleGeloescht = alleGeloescht && b->geloescht;
            // Deleted movements still count for the IDs, the receipt number, the direct-debit
            // flags, the summed discount and the rates. They do not count for the amounts below.
            p.SkontoBetrag += b->skonto;
            if (!b->rech.istNull() && !qFuzzyIsNull(b->skontoSatz))
                saetze.insert(qRound64(b->skontoSatz * 100.0));
            if (b->geloescht)
                continue;
            rech += b->rech;
            zahl += b->zahl;
        }
        p.Rechnungsbetrag = rech;
        p.Saldo = rech - zahl;
        p.alleGeloescht = alleGeloescht;
        // Dates, terms, rate and the direct-debit flag come from the first movement, the oldest.
        p.Bankeinzug = erste.einzug;
        p.Belegdatum = erste.belegdatum;
        p.NettoTage = erste.netto;
        p.ValutaTage = erste.valuta;
        p.SkontoTage = erste.skontoTage;
        p.SkontoSatz = erste.skontoSatz;
        p.SkontoSaetzeVerschieden = saetze.size() > 1;

        // Filters.
        if (!((filter.mitEinzug && mitEinzug) || (filter.ohneEinzug && ohneEinzug)))
            continue;
        // A zero balance fails both sign filters.
        if (filter.vorzeichen > 0 && !p.Saldo.istPositiv())
            continue;
        if (filter.vorzeichen < 0 && !p.Saldo.istNegativ())
            continue;
        // Net due date = document date + value days + net days. For example, 1 March + 10 + 30
        // gives 10 April.
        p.Nettofaelligkeit = p.Belegdatum.addDays(p.ValutaTage + p.NettoTage);
        if (filter.faelligBis.isValid() && p.Nettofaelligkeit > filter.faelligBis)
            continue;
        if (!filter.rechnungsnummer.isEmpty() && !p.Rechnungsnummer.contains(filter.rechnungsnummer, Qt::CaseInsensitive))
            continue;
        const bool offen = !p.Saldo.istNull();
        bool zeigen = offen;
        // Default shows only open items. Both flags show everything. ausgeglichene shows all items
        // except fully deleted ones. geloeschte shows open items and fully deleted ones.
        if (filter.ausgeglichene && filter.geloeschte)
            zeigen = true;
        else if (filter.ausgeglichene)
            zeigen = !alleGeloescht;
        else if (filter.geloeschte)
            zeigen = offen || alleGeloescht;
        if (!zeigen)
            continue;

        // Discount: the summed discount amounts, else the rate on the balance
        // (an exact half cent goes to the even cent).
        const QDate skontoBis = p.Belegdatum.addDays(p.ValutaTage + p.SkontoTage);
        // The rate is used only when no movement stored a discount amount. For example, a balance
        // of 200.00 at 2 % gives 4.00.
        if (p.SkontoBetrag.istNull() && !qFuzzyIsNull(p.SkontoSatz))
            p.SkontoBetrag = p.Saldo.mitProzent(p.SkontoSatz, Rundung::HalbGerade);
        // In the settlement window, or with option 0, the discount always applies. Option 1
        // applies it until the discount date, option 2 until the net due date, and any other value
        // never applies it.
        bool ziehen = filter.ausgleichsfenster || status.Optionen.WannSkontoZiehen == 0;
        if (!filter.ausgleichsfenster) {
            if (status.Optionen.WannSkontoZiehen == 1)
                ziehen = heute <= skontoBis;
            else if (status.Optionen.WannSkontoZiehen == 2)
                ziehen = heute <= p.Nettofaelligkeit;
        }
        if (ziehen) {
            p.Skontofaelligkeit = skontoBis;
            // With differing rates the discount date is set, but the rate and amount to apply stay
            // zero.
            if (!p.SkontoSaetzeVerschieden) {
                p.SkontoSatzZiehen = p.SkontoSatz;
                p.SkontoBetragZiehen = p.SkontoBetrag;
            }
        }
        // The balance less the discount to apply, e.g. 200.00 - 4.00 = 196.00. A settled item gets
        // zero.
        p.Zahlbetrag = p.Saldo.istNull() ? Betrag() : p.Saldo - p.SkontoBetragZiehen;
        if (!namen.contains(p.Konto))
            namen.insert(p.Konto, OPKontoname(dm, status.MNr, p.Konto));
        p.Bezeichnung = namen.value(p.Konto);
        liste.append(p);
    }

    // With a discount rate the item sorts by its discount date, otherwise by its net due date.
    auto sortierDatum = [](const OPPosten& p) {
        return qFuzzyIsNull(p.SkontoSatz) ? p.Belegdatum.addDays(p.ValutaTage + p.NettoTage) : p.Belegdatum.addDays(p.ValutaTage + p.SkontoTage);
    };
    // stable_sort keeps the first-appearance order among items with equal keys.
    std::stable_sort(liste.begin(), liste.end(), [&](const OPPosten& a, const OPPosten& b) {
        switch (sortierung) {
        case 1: return std::tie(a.Belegdatum, a.Konto) < std::tie(b.Belegdatum, b.Konto);
        case 2: return std::tuple(a.Nettofaelligkeit, a.Konto) < std::tuple(b.Nettofaelligkeit, b.Konto);
        case 3: return std::tie(a.Konto, a.Belegdatum, a.Rechnungsnummer) < std::tie(b.Konto, b.Belegdatum, b.Rechnungsnummer);
        default: return std::tuple(sortierDatum(a), a.Konto) < std::tuple(sortierDatum(b), b.Konto);
        }
    });
    return liste;
}

QList<OPBewegung> OPBewegungenLesen(storage::TDataModule1& dm, int konto, const QString& rechnungsnummer)
{
    QList<OPBewegung> liste;
    for (const auto& m : OffenePostenSpeicher(dm.Daten()).rechnungMitBeleg(konto, rechnungsnummer)) {
        const tOPZeile& z = m.zeile;
        OPBewegung b;
        b.ID = z.ID;
        b.BuchungsID = z.BuchungsID;
        b.Rechnungsnummer = z.Rechnungsnummer;
        b.Belegnummer = m.belegnummer;
        b.Belegdatum = z.Belegdatum;
        // Both dates are computed per movement, the same way as for the item.
        b.Faelligkeit = b.Belegdatum.addDays(z.ValutaTage + z.NettoTage);
        b.Skontofaelligkeit = b.Belegdatum.addDays(z.ValutaTage + z.SkontoTage);
        b.RechBetrag = z.RechBetrag;
        b.ZahlBetrag = z.ZahlBetrag;
        b.SkontoSatz = z.SkontoSatz;
        b.Skonto = z.Skonto;
        b.Bemerkung = z.Bemerkung;
        b.Geloescht = z.Geloescht;
        liste.append(b);
    }
    return liste;
}

OPFaelligkeit FaelligeOffenePosten(const ProgrammStatus& status, storage::TDataModule1& dm, bool lieferanten, const QDate& heute)
{
    const int von = lieferanten ? 80000 : 10000;
    const int bis = lieferanten ? 99999 : 69999;
    QList<Bewegung> alle;
    // Deleted movements are dropped before grouping and before the account totals.
    for (const auto& b : bewegungenLesen(dm, von, bis, {}))
        if (!b.geloescht)
            alle << b;
    QMap<QPair<int, QString>, QList<const Bewegung*>> gruppen;
    QHash<int, Betrag> kontoSumme;
    for (const auto& b : alle) {
        gruppen[{b.konto, b.rechnungsnummer}] << &b;
        // Each account's balance over all its items, used to check an item's sign against the
        // whole account.
        kontoSumme[b.konto] += b.rech - b.zahl;
    }
    OPFaelligkeit f;
    // QMap iterates by account and then by invoice number, so zeilen comes out in that order.
    for (auto it = gruppen.cbegin(); it != gruppen.cend(); ++it) {
        const Bewegung& erste = *it.value().first();
        // Suppliers are paid by transfer (no direct debit), customers are collected.
        if (erste.einzug == lieferanten)
            continue;
        Betrag saldo;
        for (const Bewegung* b : it.value())
            saldo += b->rech - b->zahl;
        // Settled items are counted neither as open nor as due.
        if (saldo.istNull())
            continue;
        // Counts every unsettled item of the right kind, whether due or not.
        ++f.offen;
        const Betrag konto = kontoSumme.value(it.key().first);
        // A supplier item needs a positive balance and a positive account total; a customer item
        // needs both negative. An item therefore drops out when credits turn the whole account's
        // sign.
        const bool richtig = lieferanten ? (saldo.istPositiv() && konto.istPositiv()) : (saldo.istNegativ() && konto.istNegativ());
        const QDate netto = erste.belegdatum.addDays(erste.valuta + erste.netto);
        const QDate skonto = erste.belegdatum.addDays(erste.valuta + erste.skontoTage);
        // Example: on 1 March with ZVFaelligkeitstage 5, net dates up to 6 March are due. The
        // discount date counts only for a rate above zero.
        const bool faellig = netto <= heute.addDays(status.Optionen.ZVFaelligkeitstage)
                             || (skonto <= heute.addDays(status.Optionen.ZVSkontoTage) && erste.skontoSatz > 0.0);
        if (richtig && faellig) {
            ++f.faellig;
            f.zeilen << QStringLiteral("%1 %2").arg(it.key().first).arg(it.key().second);
        }
    }
    return f;
}

int ZVSortierungLesen(storage::Datenbank& bereich, int benutzerID)
{
    const int s = storage::BenutzerSpeicher(bereich).zvSortierung(benutzerID);
    // A stored value outside 0..3 falls back to 1.
    return s < 0 || s > 3 ? 1 : s;
}

void ZVSortierungSpeichern(storage::Datenbank& bereich, int benutzerID, int sortierung)
{
    // Stored without a range check; ZVSortierungLesen corrects invalid values when reading.
    storage::BenutzerSpeicher(bereich).zvSortierungSetzen(benutzerID, sortierung);
}

} // namespace kivo
