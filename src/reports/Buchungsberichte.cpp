/*
 * Turns a stream of booking rows into the money-account, invoice and account-sheet reports. Each
 * report function first fills a Bericht with its template and header. It then hands a visitor to
 * the Zeilenquelle, which appends one data row per booking while the running totals grow. The
 * summary rows are added only after the source has delivered its last row. KontoblattSeiten
 * decides for each row which side of an account sheet an amount falls on, and KontoblattBericht
 * sums those sides for its totals.
 */
#include "reports/Buchungsberichte.h"
#include "reports/Vorlagen.h"
#include "booking/Seitenregel.h"
#include "common/Kontenarten.h"

namespace kivo {

namespace {

QString datum(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }
// A zero amount prints as an empty cell, so a row shows only the side it moves.
QString betragOderLeer(Betrag b) { return b.istNull() ? QString() : Berichtsbetrag(b); }

// True as soon as either the account or the counter account of the row equals one of the listed
// numbers. An empty list gives false.
bool beruehrt(const ErfassungsZeile& z, std::initializer_list<int> konten)
{
    for (int k : konten)
        if (z.Konto == k || z.GKonto == k)
            return true;
    return false;
}

} // namespace

QString Berichtsbetrag(Betrag b) { return b.text(); }

Bericht GeldkontenBericht(const Berichtskopf& kopf, int bereichsKonto, Betrag anfangssaldo, const Zeilenquelle& zeilen)
{
    Bericht r;
    r.vorlage = Vorlage(VorlagenArt::Geldkonten);
    r.kopf = kopf;
    // The opening balance is split by its sign into the receipts and payments column.
    const Betrag plus = anfangssaldo > Betrag() ? anfangssaldo : Betrag();
    const Betrag minus = anfangssaldo > Betrag() ? Betrag() : -anfangssaldo;
    r.anfang << Berichtszeile::daten({QString(), QString(), QString(), Berichtsbetrag(plus), QString(), QStringLiteral("Anfangssaldo"),
                                      Berichtsbetrag(minus), QString()});
    const bool statistik = kopf.berichtsname == QStringLiteral("Kontenstatistik");
    Betrag saldo = plus - minus, einnahmen, ausgaben;
    zeilen([&](const ErfassungsZeile& z) {
        // When bereichsKonto is 0, every row counts. Otherwise a split part, or a row on other
        // accounts, is still listed with its amounts, but it shows no date and leaves the balance
        // and sums untouched.
        const bool zaehlt = bereichsKonto == 0 || (z.Hauptbuchung && (z.Konto == bereichsKonto || z.GKonto == bereichsKonto));
        Berichtszeile zeile = Berichtszeile::daten({zaehlt ? datum(z.Belegdatum) : QString(), QString::number(z.Konto), QString::number(z.GKonto),
                                                    betragOderLeer(z.Einnahme()), z.Belegnummer, z.Buchungstext, betragOderLeer(z.Ausgabe()),
                                                    QString()});
        if (zaehlt) {
            saldo += z.Einnahme() - z.Ausgabe();
            einnahmen += z.Einnahme();
            ausgaben += z.Ausgabe();
            // The eighth cell holds the running balance and is flagged red once it falls below
            // zero. For example, an opening of 150, a receipt of 40 and a payment of 250 give -60
            // in red.
            zeile.zellen[7] = {Berichtsbetrag(saldo), saldo < Betrag()};
        }
        // The account-statistics report prints split parts without the italic grey marking.
        zeile.kursivGrau = !z.Hauptbuchung && !statistik;
        r.zeilen << zeile;
    });
    const Betrag summeE = plus + einnahmen, summeA = minus + ausgaben;
    r.summe << Berichtszeile::summe({QString(), QString(), QString(), Berichtsbetrag(summeE), QString(), QStringLiteral("Addition"),
                                     Berichtsbetrag(summeA), QString()});
    QStringList end{QString(), QString(), QString(), QString(), QString(), QStringLiteral("Endsaldo"), QString(), QString()};
    // Totals include the opening balance on its side. For example, receipts of 500 against
    // payments of 320 put 180 in the receipts column. Equal totals leave both amount cells empty.
    if (summeE > summeA)
        end[3] = Berichtsbetrag(summeE - summeA);
    else if (summeA > summeE)
        end[6] = Berichtsbetrag(summeA - summeE);
    r.summe << Berichtszeile::summe(end);
    return r;
}

Bericht RechnungenBericht(const Berichtskopf& kopf, int bereichsart, const Zeilenquelle& zeilen)
{
    Bericht r;
    r.vorlage = Vorlage(VorlagenArt::WE_RA_Kosten);
    r.kopf = kopf;
    Betrag ustAllg, ustErm, gutAllg, gutErm, eg, gutEg;
    zeilen([&](const ErfassungsZeile& z) {
        const Betrag e = z.Einnahme(), a = z.Ausgabe();
        // Kind 4 shows receipts minus payments and marks a payment in red. Every other kind shows
        // payments minus receipts and marks a receipt. For example, kind 3 with a payment of 119
        // and no receipt shows 119, not red.
        Zelle rechnung = bereichsart == 4 ? Zelle{Berichtsbetrag(e - a), a > Betrag()} : Zelle{Berichtsbetrag(a - e), e > Betrag()};
        Berichtszeile zeile = Berichtszeile::daten({datum(z.Belegdatum), QString::number(z.Konto), QString::number(z.GKonto), QString(),
                                                    z.Belegnummer, z.Buchungstext, z.Rechnungsnummer});
        // The amount cell replaces the fourth text so that it can carry its own red flag.
        zeile.zellen[3] = rechnung;
        zeile.kursivGrau = !z.Hauptbuchung;
        r.zeilen << zeile;
        // A row touching accounts of several groups adds to each of them. For 5400, payments go to
        // USt-allgemein and receipts to its credit notes.
        if (beruehrt(z, {5400})) {
            ustAllg += a;
            gutAllg += e;
        }
        // On these accounts the sides swap: payments count as general-rate credit notes and
        // receipts as USt-allgemein.
        if (beruehrt(z, {4000, 4170, 4400, 4408})) {
            gutAllg += a;
            ustAllg += e;
        }
        if (bereichsart == 5) {
            ustAllg += a;
            ustAllg += e;
        }
        if (beruehrt(z, {5300})) {
            ustErm += a;
            gutErm += e;
        }
        if (beruehrt(z, {4001, 4177, 4300, 4308})) {
            gutErm += a;
            ustErm += e;
        }
        if (beruehrt(z, {5425, 5420})) {
            eg += a;
            gutEg += e;
        }
    });
    auto summe = [&](const QString& text, Betrag b) {
        r.summe << Berichtszeile::summe({QString(), QString(), QString(), Berichtsbetrag(b), QString(), text, QString()});
    };
    // The account-statistics report keeps its rows but gets no summary.
    if (kopf.berichtsname == QStringLiteral("Kontenstatistik"))
        return r;
    // Kind 5 prints a single sum, ustAllg, to which this kind added both sides of every row.
    if (bereichsart == 5) {
        summe(QStringLiteral("Summe:"), ustAllg);
        return r;
    }
    summe(QStringLiteral("USt-allgemein"), ustAllg);
    summe(QStringLiteral("USt-ermäßigt"), ustErm);
    summe(QStringLiteral("Gutschriften USt-allgemein"), gutAllg);
    summe(QStringLiteral("Gutschriften USt-ermäßigt"), gutErm);
    summe(QStringLiteral("EG"), eg);
    summe(QStringLiteral("Gutschriften-EG"), gutEg);
    return r;
}

KontoblattBetraege KontoblattSeiten(int konto, bool geldkonto, const ErfassungsZeile& z)
{
    // How the row moves the account: its debit, signed.
    const Betrag soll = SollBetrag(z, konto);
    // Money accounts and customers read a debit as "Einnahme"/"Rechnung"
    // (left); suppliers and the other general-ledger accounts a credit.
    const Betrag wert = geldkonto || IstKundenkonto(konto) ? soll : -soll;
    // For a person account, a payment row with wert -200 lands on the right as 200. An invoice row
    // keeps its sign on the left, so a credit note shows negative.
    if (IstPersonenkonto(konto)) {
        // Invoices and credit notes are "Rechnung" (a credit note negative),
        // payments, collections and discounts "Bezahlung".
        if (IstRechnungsbereich(z.Bereichsart))
            return {wert, Betrag()};
        return {Betrag(), -wert};
    }
    // Other accounts move a negative value to the right with its sign flipped, so -50 becomes
    // right 50. Zero and positive values stay on the left.
    if (wert.istNegativ())
        return {Betrag(), -wert};
    return {wert, Betrag()};
}

Bericht KontoblattBericht(const Berichtskopf& kopf, const KontoblattAngaben& a, const Zeilenquelle& zeilen)
{
    Bericht r;
    r.vorlage = Vorlage(VorlagenArt::Kontoblatt);
    // Relabels the third and sixth columns, so the template must have at least six columns.
    r.vorlage.spalten[2].titel = a.personenkonto ? QStringLiteral("Rechnung") : QStringLiteral("Einnahme");
    r.vorlage.spalten[5].titel = a.personenkonto ? QStringLiteral("Bezahlung") : QStringLiteral("Ausgabe");
    r.kopf = kopf;
    // An apostrophe in the name was a quoting hazard of the template variables; the sheet prints a blank instead.
    const QString name = QString(a.kontoName).replace(QLatin1Char('\''), QLatin1Char(' '));
    // Only a money account has a balance to open with.
    const bool saldoZeigen = a.geldkonto;
    // Five lines are repeated above the column header on every page. A non-money account gets the
    // Anfangssaldo label with an empty value.
    r.kopf.seitenkopf = {QStringLiteral("Mandantennummer: %1").arg(kopf.mandantennummer),
                         QStringLiteral("Anfangssaldo: %1").arg(saldoZeigen ? Berichtsbetrag(a.anfangssaldo) : QString()),
                         QStringLiteral("%1 - %2").arg(kopf.betrieb, kopf.inhaber),
                         QStringLiteral("Auswertungsbereich: %1 - %2").arg(a.konto).arg(name),
                         QStringLiteral("Auswertungszeitraum: %1 - %2").arg(datum(a.von), datum(a.bis))};
    Betrag links, rechts;
    QDate zuletzt;
    zeilen([&](const ErfassungsZeile& z) {
        // Shows the side of the row that is not the sheet's account. When the first side is not
        // the sheet's account, the first side is shown.
        const int gegen = z.Konto == a.konto ? z.GKonto : z.Konto;
        const KontoblattBetraege b = KontoblattSeiten(a.konto, a.geldkonto, z);
        links += b.links;
        rechts += b.rechts;
        // Keeps the latest document date, so the result does not depend on the order in which rows
        // arrive.
        if (!zuletzt.isValid() || z.Belegdatum > zuletzt)
            zuletzt = z.Belegdatum;
        Berichtszeile zeile = Berichtszeile::daten({datum(z.Belegdatum), QString::number(gegen), betragOderLeer(b.links), z.Belegnummer,
                                                    z.Buchungstext, betragOderLeer(b.rechts), z.Rechnungsnummer});
        zeile.kursivGrau = !z.Hauptbuchung;
        r.zeilen << zeile;
    });
    // With no rows there is no date, and trimming drops the trailing blank, leaving just "Gebucht
    // bis".
    r.summe << Berichtszeile::summe({QStringLiteral("Gebucht bis %1").arg(zuletzt.isValid() ? datum(zuletzt) : QString()).trimmed()});
    r.summe << Berichtszeile::summe({QStringLiteral("Summen"), QString(), Berichtsbetrag(links), QString(), QString(), Berichtsbetrag(rechts),
                                     QString()});
    QStringList saldo{QStringLiteral("Saldo"), QString(), QString(), QString(), QString(), QString(), QString()};
    // For example, left 300 and right 120 put a Saldo of 180 under the left column. Equal sums
    // leave the row without an amount.
    if (links > rechts)
        saldo[2] = Berichtsbetrag(links - rechts);
    else if (rechts > links)
        saldo[5] = Berichtsbetrag(rechts - links);
    r.summe << Berichtszeile::summe(saldo);
    if (a.geldkonto) {
        // The balance at the period's end: the opening balance and the period's.
        const Betrag ende = a.anfangssaldo + links - rechts;
        QStringList zeile{QStringLiteral("Endsaldo"), QString(), QString(), QString(), QString(), QString(), QString()};
        zeile[ende.istNegativ() ? 5 : 2] = Berichtsbetrag(ende.abs());
        r.summe << Berichtszeile::summe(zeile);
    }
    return r;
}

} // namespace kivo
