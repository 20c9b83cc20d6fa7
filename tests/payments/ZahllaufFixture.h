/*
 * Sets up a company with a payment bank, supplier 94000 and direct-debit customer 20200, and gives
 * payment-run tests helpers that follow the run's own order. rechnung books an invoice with its
 * open item, vorschlag collects and pre-marks the items of a run kind, pruefen checks a list into
 * a ZVLauf, and ausfuehren chains these and then writes the payment files. All helpers share the
 * fixture's status, dm, dialoge, heute and ordner, so answers queued on dialoge and rows added by
 * one helper are seen by the next call.
 */
#pragma once
#include "booking/ErfassungenSpeicher.h"
#include "booking/OffenePostenSpeicher.h"
#include "payments/ZahllaufAusfuehren.h"
#include "BuchungsFixture.h"

#include <QFile>

namespace kivo::test {

// Company with the bank (area 2, account 1800, checked connection, folder for
// payment files), supplier 94000 (customer number 4711) and direct-debit
// customer 20200 with mandate, after the SEPA conversion.
class ZahllaufFixture : public BuchungsFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the rows inserted below land in what it prepared.
        BuchungsFixture::SetUp();
        // ordner is stored as the area's ZVVerzeichnis; the payment files are written there and
        // datei() reads them back from it.
        ordner = pfad(QStringLiteral("zv"));
        status.Firma.Firmenname = QStringLiteral("Bäckerei Korn");
        status.Firma.GlaeubigerID = QStringLiteral("DE98ZZZ09999999999");
        status.Optionen.SEPAInfo.Umgestellt = true;
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert, "
                                              "ZVVerzeichnis) VALUES (2, 1800, 2, 'Sparkasse', -1, -1, ?)"),
                               {ordner});
        // Opening balance of 5000 on bank account 1800, dated 2026-01-01.
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1800, ?, 5000)"), {QDate(2026, 1, 1)});
        // Each connection gets the same BIC, an empty differing holder, MNr 50240 and geprueft -1;
        // a test that needs an unchecked bank sets geprueft=0 later.
        auto bank = [this](int konto, const char* iban, const char* blz, const char* knr) {
            dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, IBAN, BIC, Bankleitzahl, Kontonummer, "
                                                   "AbweichenderKontoinhaber, geprueft) VALUES (0, '50240', ?, ?, 'COLSDE33XXX', ?, ?, '', -1)"),
                                    {konto, QString::fromLatin1(iban), QString::fromLatin1(blz), QString::fromLatin1(knr)});
        };
        bank(1800, "DE17370501980012071953", "37050198", "12071953");
        bank(94000, "DE82350500000200345678", "35050000", "200345678");
        bank(20200, "DE68370501981987654321", "37050198", "1987654321");
        // Supplier 94000 gets customer number 4711 without direct debit; customer 20200 gets
        // Bankeinzug, the mandate reference CAFE-1 and a signing date, which a direct-debit run
        // needs.
        dm->Archiv().skriptAusfuehren(QStringLiteral(
            "INSERT INTO KontoZVDaten (MNr, Konto, Kundennummer, StandardBankVerbindung, OPOS, Bankeinzug) VALUES ('50240', 94000, '4711', 0, -1, 0);"
            "INSERT INTO KontoZVDaten (MNr, Konto, Kundennummer, StandardBankVerbindung, OPOS, Bankeinzug, Mandatsreferenz, "
            "MandatsunterschriftDatum) VALUES ('50240', 20200, 'K-1', 0, -1, -1, 'CAFE-1', '2025-01-01 00:00:00');"));
    }
    // An invoice booking (main row, or split rows of the given amounts) with its open-item movement.
    void rechnung(int konto, const QString& nr, const QList<Betrag>& teile, bool einzug = false)
    {
        // The booking amount is the sum of the parts, for example {333.33, 333.33, 333.34} gives
        // one main row of 1000.00.
        ErfassungenSpeicher erf(dm->Daten());
        Betrag summe;
        for (const Betrag& b : teile)
            summe += b;
        // Accounts below 70000 are booked as customers (area 4, account 4400, side E, tax 3), the
        // others as suppliers (area 3, account 5400, side A, tax 9).
        const bool kunde = konto < 70000;
        ErfassungsZeile z;
        z.BuchungsBereich = kunde ? 4 : 3;
        z.Belegdatum = heute.addDays(-3);
        z.Konto = kunde ? 4400 : 5400;
        z.GKonto = konto;
        z.Betrag = summe;
        z.Buchungsseite = kunde ? QStringLiteral("E") : QStringLiteral("A");
        z.Steuer = kunde ? QStringLiteral("3") : QStringLiteral("9");
        z.Buchungstext = QStringLiteral("Ware");
        z.Rechnungsnummer = nr;
        const int id = erf.einfuegen(ErfassungenSpeicher::kGebucht, z);
        // Split rows are written only for two or more parts; each is a copy of the main row tied
        // to it by BuchungsID and marked as not the main booking.
        if (teile.size() > 1)
            for (const Betrag& b : teile) {
                ErfassungsZeile t = z;
                t.BuchungsID = id;
                t.Hauptbuchung = false;
                t.Betrag = b;
                erf.einfuegen(ErfassungenSpeicher::kGebucht, t);
            }
        tOPZeile o;
        o.BuchungsID = id;
        o.Konto = konto;
        o.Rechnungsnummer = nr;
        o.Belegdatum = z.Belegdatum;
        // A customer's item is stored with a negative amount, so 119 on 20200 becomes -119, while
        // a supplier's item stays positive.
        o.RechBetrag = kunde ? -summe : summe;
        o.Bankeinzug = einzug;
        OffenePostenSpeicher(dm->Daten()).anlegen(o);
    }
    QList<ZVEintrag> vorschlag(ZVLaufArt art)
    {
        QStringList warnungen;
        // ZVAuswerten gathers the items of the run kind, and ZahlungenVorschlagen then marks them
        // against heute.
        QList<ZVEintrag> liste = ZVAuswerten(status, *dm, art, 0, 3, {}, warnungen, heute);
        ZahlungenVorschlagen(liste, art, heute, heute);
        return liste;
    }
    bool pruefen(ZVLaufArt art, const QList<ZVEintrag>& liste, ZVLauf& lauf, const QDate& ausfuehrung)
    {
        const QList<ZVBank> banken = ZahlbankenEintragen(status, *dm, true, heute);
        // The first bank of ZahlbankenEintragen is used, so at least one payment bank must exist;
        // only ok is returned, while the filled lauf and the messages stay in the arguments and in
        // dialoge.
        return ZahlungsLaufPruefen(status, *dm, dialoge, art, &banken.first(), ausfuehrung, liste, true, lauf, heute).ok;
    }
    ZVErgebnis ausfuehren(ZVLaufArt art)
    {
        ZVLauf lauf;
        // A failed check returns a default ZVErgebnis, so callers test ok and nothing is written.
        if (!pruefen(art, vorschlag(art), lauf, ZVAusfuehrungVorschlag(art, heute)))
            return {};
        // The Ja answer is queued before the call so the run's confirmation question gets it.
        dialoge.antworten({Antwort::Ja});
        return ZahlungsdateiErstellen(status, *dm, dialoge, lauf, {}, QDateTime(heute, QTime(10, 0)));
    }
    QByteArray datei(const QString& name)
    {
        QFile f(ordner + QLatin1Char('/') + name);
        // A missing file and an empty file both give an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // heute is the current date, so due dates and run dates in these tests move with the day they
    // run.
    const QDate heute = QDate::currentDate();
    QString ordner;
};

} // namespace kivo::test
