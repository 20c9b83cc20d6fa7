#include "payments/OPAuswertung.h"

#include "booking/Eingabe.h"
#include "booking/Belegnummern.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace kivo {

using storage::Abfrage;

namespace {

struct Bewegung {
    int id, buchungsID, konto;
    QString rechnungsnummer, belegnummer;
    QDate belegdatum;
    double rech, zahl, skontoSatz, skonto;
    int netto, valuta, skontoTage;
    bool einzug, geloescht;
};

// All movements of the accounts in question, oldest first.
QList<Bewegung> bewegungenLesen(storage::TDataModule1& dm, int von, int bis, const QList<int>& konten)
{
    QString sql = QStringLiteral(
        "SELECT o.ID, o.BuchungsID, o.Konto, COALESCE(o.Rechnungsnummer, ''), COALESCE(e.Belegnummer, ''), o.Belegdatum, o.RechBetrag, "
        "o.ZahlBetrag, o.SkontoSatz, o.Skonto, o.NettoTage, o.ValutaTage, o.SkontoTage, o.Bankeinzug, o.Geloescht "
        "FROM OffenePosten o LEFT JOIN Erfassungen e ON e.ID = o.BuchungsID WHERE o.Konto BETWEEN ? AND ?");
    QVariantList werte{von, bis};
    if (!konten.isEmpty()) {
        QStringList platz;
        for (int k : konten) {
            platz << QStringLiteral("?");
            werte << k;
        }
        sql += QStringLiteral(" AND o.Konto IN (%1)").arg(platz.join(QStringLiteral(", ")));
    }
    sql += QStringLiteral(" ORDER BY o.ID");
    Abfrage a(dm.Daten(), sql);
    a.bindenAlle(werte);
    QList<Bewegung> liste;
    while (a.naechste())
        liste.append({int(a.ganzzahl(0)), int(a.ganzzahl(1)), int(a.ganzzahl(2)), a.text(3), a.text(4), a.datum(5), a.zahl(6), a.zahl(7),
                      a.zahl(8), a.zahl(9), int(a.ganzzahl(10)), int(a.ganzzahl(11)), int(a.ganzzahl(12)), a.janein(13, false),
                      a.janein(14, false)});
    return liste;
}

} // namespace

QString OPKontoname(storage::TDataModule1& dm, const QString& mnr, int konto)
{
    const char* tabelle = IstKundenkonto(konto) ? "Kunden" : "Lieferanten";
    return dm.Archiv()
        .einzelwert(QStringLiteral("SELECT Bezeichnung FROM %1 WHERE Konto=? AND (COALESCE(Oeffentlich, 0)<>0 OR AngelegtVonMNr=?)")
                        .arg(QLatin1String(tabelle)),
                    {konto, mnr})
        .toString();
}

QList<OPPosten> OffenePostenVorschlagen(const ProgrammStatus& status, storage::TDataModule1& dm, const OPFilter& filter, int sortierung,
                                        const QDate& heute)
{
    int von = 10000, bis = 99999;
    if (filter.bereich == OPFilter::Lieferanten)
        von = 80000;
    else if (filter.bereich == OPFilter::Kunden)
        bis = 69999;
    QList<int> konten;
    if (filter.konto != 0) {
        konten << filter.konto;
        // A central regulator settles for its partners.
        Abfrage z(dm.Daten(), QStringLiteral("SELECT KPartner FROM Zentralregulierer WHERE KHaupt=?"));
        z.binden(1, filter.konto);
        while (z.naechste())
            konten << int(z.ganzzahl(0));
    }
    const QList<Bewegung> bewegungen = bewegungenLesen(dm, von, bis, konten);

    // Grouped by account and invoice number, in the order of their first movement.
    QMap<QPair<int, QString>, QList<const Bewegung*>> gruppen;
    QList<QPair<int, QString>> reihenfolge;
    for (const auto& b : bewegungen) {
        const QPair<int, QString> schluessel{b.konto, b.rechnungsnummer};
        if (!gruppen.contains(schluessel))
            reihenfolge << schluessel;
        gruppen[schluessel] << &b;
    }
    QHash<int, QString> namen;
    QList<OPPosten> liste;
    for (const auto& schluessel : reihenfolge) {
        const auto& g = gruppen[schluessel];
        const Bewegung& erste = *g.first();
        OPPosten p;
        p.Konto = schluessel.first;
        p.Rechnungsnummer = schluessel.second;
        double rech = 0.0, zahl = 0.0, rechRoh = 0.0;
        bool mitEinzug = false, ohneEinzug = false, alleGeloescht = true;
        QSet<double> saetze;
        for (const Bewegung* b : g) {
            p.BuchungsID = std::max(p.BuchungsID, b->buchungsID);
            if (b->belegnummer > p.Belegnummer)
                p.Belegnummer = b->belegnummer;
            (b->einzug ? mitEinzug : ohneEinzug) = true;
            alleGeloescht = alleGeloescht && b->geloescht;
            p.SkontoBetrag += b->skonto;
            if (b->rech != 0.0 && b->skontoSatz != 0.0)
                saetze.insert(Runden2(b->skontoSatz));
            if (b->geloescht)
                continue;
            // Every movement is rounded to cents before it counts.
            rech += Runden2(b->rech);
            zahl += Runden2(b->zahl);
            rechRoh += b->rech;
        }
        p.Rechnungsbetrag = Runden2(rechRoh);
        p.Saldo = Runden2(rech - zahl);
        p.alleGeloescht = alleGeloescht;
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
        if (filter.vorzeichen > 0 && p.Saldo <= 0.0)
            continue;
        if (filter.vorzeichen < 0 && p.Saldo >= 0.0)
            continue;
        p.Nettofaelligkeit = p.Belegdatum.addDays(p.ValutaTage + p.NettoTage);
        if (filter.faelligBis.isValid() && p.Nettofaelligkeit > filter.faelligBis)
            continue;
        if (!filter.rechnungsnummer.isEmpty() && !p.Rechnungsnummer.contains(filter.rechnungsnummer, Qt::CaseInsensitive))
            continue;
        const bool offen = p.Saldo != 0.0;
        bool zeigen = offen;
        if (filter.ausgeglichene && filter.geloeschte)
            zeigen = true;
        else if (filter.ausgeglichene)
            zeigen = !alleGeloescht;
        else if (filter.geloeschte)
            zeigen = offen || alleGeloescht;
        if (!zeigen)
            continue;

        // Discount: the summed discount amounts, else the rate on the balance.
        const QDate skontoBis = p.Belegdatum.addDays(p.ValutaTage + p.SkontoTage);
        if (p.SkontoBetrag == 0.0 && p.SkontoSatz != 0.0)
            p.SkontoBetrag = p.SkontoSatz * p.Saldo / 100.0;
        bool ziehen = filter.ausgleichsfenster || status.Optionen.WannSkontoZiehen == 0;
        if (!filter.ausgleichsfenster) {
            if (status.Optionen.WannSkontoZiehen == 1)
                ziehen = heute <= skontoBis;
            else if (status.Optionen.WannSkontoZiehen == 2)
                ziehen = heute <= p.Nettofaelligkeit;
        }
        if (ziehen) {
            p.Skontofaelligkeit = skontoBis;
            if (!p.SkontoSaetzeVerschieden) {
                p.SkontoSatzZiehen = p.SkontoSatz;
                p.SkontoBetragZiehen = Runden2(p.SkontoBetrag);
            }
        }
        p.SkontoBetrag = Runden2(p.SkontoBetrag);
        p.Zahlbetrag = p.Saldo == 0.0 ? 0.0 : Runden2(p.Saldo - p.SkontoBetragZiehen);
        if (!namen.contains(p.Konto))
            namen.insert(p.Konto, OPKontoname(dm, status.MNr, p.Konto));
        p.Bezeichnung = namen.value(p.Konto);
        liste.append(p);
    }

    auto sortierDatum = [](const OPPosten& p) {
        return p.SkontoSatz == 0.0 ? p.Belegdatum.addDays(p.ValutaTage + p.NettoTage) : p.Belegdatum.addDays(p.ValutaTage + p.SkontoTage);
    };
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
    Abfrage a(dm.Daten(), QStringLiteral(
        "SELECT o.ID, o.BuchungsID, o.Rechnungsnummer, COALESCE(e.Belegnummer, ''), o.Belegdatum, o.ValutaTage, o.NettoTage, o.SkontoTage, "
        "o.RechBetrag, o.ZahlBetrag, o.SkontoSatz, o.Skonto, o.Bemerkung, o.Geloescht FROM OffenePosten o "
        "LEFT JOIN Erfassungen e ON e.ID = o.BuchungsID WHERE o.Konto=? AND COALESCE(o.Rechnungsnummer, '')=? ORDER BY o.ID"));
    a.bindenAlle({konto, rechnungsnummer});
    QList<OPBewegung> liste;
    while (a.naechste()) {
        OPBewegung b;
        b.ID = int(a.ganzzahl(0));
        b.BuchungsID = int(a.ganzzahl(1));
        b.Rechnungsnummer = a.text(2);
        b.Belegnummer = a.text(3);
        b.Belegdatum = a.datum(4);
        b.Faelligkeit = b.Belegdatum.addDays(a.ganzzahl(5) + a.ganzzahl(6));
        b.Skontofaelligkeit = b.Belegdatum.addDays(a.ganzzahl(5) + a.ganzzahl(7));
        b.RechBetrag = a.zahl(8);
        b.ZahlBetrag = a.zahl(9);
        b.SkontoSatz = a.zahl(10);
        b.Skonto = a.zahl(11);
        b.Bemerkung = a.text(12);
        b.Geloescht = a.janein(13, false);
        liste.append(b);
    }
    return liste;
}

OPFaelligkeit FaelligeOffenePosten(const ProgrammStatus& status, storage::TDataModule1& dm, bool lieferanten, const QDate& heute)
{
    const int von = lieferanten ? 80000 : 10000;
    const int bis = lieferanten ? 99999 : 69999;
    QList<Bewegung> alle;
    for (const auto& b : bewegungenLesen(dm, von, bis, {}))
        if (!b.geloescht)
            alle << b;
    QMap<QPair<int, QString>, QList<const Bewegung*>> gruppen;
    QHash<int, double> kontoSumme;
    for (const auto& b : alle) {
        gruppen[{b.konto, b.rechnungsnummer}] << &b;
        kontoSumme[b.konto] += Runden2(b.rech) - Runden2(b.zahl);
    }
    OPFaelligkeit f;
    for (auto it = gruppen.cbegin(); it != gruppen.cend(); ++it) {
        const Bewegung& erste = *it.value().first();
        // Suppliers are paid by transfer (no direct debit), customers are collected.
        if (erste.einzug == lieferanten)
            continue;
        double saldo = 0.0;
        for (const Bewegung* b : it.value())
            saldo += Runden2(b->rech) - Runden2(b->zahl);
        saldo = Runden2(saldo);
        if (std::fabs(saldo) < 0.01)
            continue;
        ++f.offen;
        const double konto = kontoSumme.value(it.key().first);
        const bool richtig = lieferanten ? (saldo > 0.0 && konto > 0.0) : (saldo < 0.0 && konto < 0.0);
        const QDate netto = erste.belegdatum.addDays(erste.valuta + erste.netto);
        const QDate skonto = erste.belegdatum.addDays(erste.valuta + erste.skontoTage);
        const bool faellig = netto <= heute.addDays(status.Optionen.ZVFaelligkeitstage)
                             || (skonto <= heute.addDays(status.Optionen.ZVSkontoTage) && erste.skontoSatz > 0.0);
        if (richtig && faellig) {
            ++f.faellig;
            f.zeilen << QStringLiteral("%1 %2").arg(it.key().first).arg(it.key().second);
        }
    }
    return f;
}

} // namespace kivo
