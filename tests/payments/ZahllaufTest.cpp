// The payment run: the proposal's two passes, editing amounts, the pre-run
// check, purpose texts, discount lines, the run all or nothing, collector
// sums and the SEPA conversion.
#include "booking/ErfassungenSpeicher.h"
#include "booking/KontenSpeicher.h"
#include "booking/OffenePostenSpeicher.h"
#include "booking/ZahlungslaufSpeicher.h"
#include "common/Kontenbereichsgrenzen.h"
#include "payments/Sammler.h"
#include "payments/SepaUmstellung.h"
#include "storage/Pfade.h"
#include "payments/XsdPruefung.h"
#include "payments/ZahllaufAusfuehren.h"
#include "payments/ZahllaufBuchungen.h"
#include "payments/ZahllaufFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace kivo::test {
namespace {

// Zahlbetrag is the balance less the discount, for example 500 with 10 discount pays 490.
ZVEintrag eintrag(int konto, const char* nr, Betrag saldo, const QDate& netto, Betrag skonto = Betrag())
{
    ZVEintrag e;
    e.posten.Konto = konto;
    e.posten.Rechnungsnummer = QString::fromLatin1(nr);
    e.posten.Saldo = saldo;
    e.posten.SkontoBetragZiehen = skonto;
    e.posten.Zahlbetrag = saldo - skonto;
    e.posten.Nettofaelligkeit = netto;
    return e;
}

TEST(ZahllaufVorschlag, ZweiDurchgaengeVerrechnenGutschriften)
{
    const QDate heute(2026, 12, 1);
    struct Fall {
        const char* name;
        ZVLaufArt art;
        QList<ZVEintrag> liste;
        QList<bool> markiert;
    };
    // Traces: 500-100=400 stays payable, so both are marked; 50-100=-50 marks neither. For the
    // debit customer, -300+400=+100 marks neither, and -300+100=-200 marks both.
    const QList<Fall> faelle = {
        {"Gutschrift gegen Rechnung", ZVLaufArt::Lieferanten,
         {eintrag(94000, "R1", 500_eur, heute), eintrag(94000, "G1", -100_eur, heute)}, {true, true}},
        {"Gutschrift größer als die Rechnungen", ZVLaufArt::Lieferanten,
         {eintrag(94000, "R1", 50_eur, heute), eintrag(94000, "G1", -100_eur, heute)}, {false, false}},
        {"Lastschriftkunde mit Guthaben", ZVLaufArt::Kunden,
         {eintrag(20200, "A1", -300_eur, heute), eintrag(20200, "G1", 400_eur, heute)}, {false, false}},
        {"Lastschriftkunde, Gutschrift verrechnet", ZVLaufArt::Kunden,
         {eintrag(20200, "A1", -300_eur, heute), eintrag(20200, "G1", 100_eur, heute)}, {true, true}},
        {"nicht fällig", ZVLaufArt::Lieferanten, {eintrag(94000, "R1", 500_eur, heute.addDays(5))}, {false}},
        {"nur Skonto fällig", ZVLaufArt::Lieferanten, {[&] {
             // The net due date lies 30 days ahead, but a discount due today is enough to mark the
             // item.
             ZVEintrag e = eintrag(94000, "R1", 500_eur, heute.addDays(30), 10_eur);
             e.posten.Skontofaelligkeit = heute;
             return e;
         }()},
         {true}},
        {"Rückzahlung nur fällig", ZVLaufArt::Rueckzahlung, {eintrag(20200, "G1", 80_eur, heute), eintrag(20200, "G2", 20_eur, heute.addDays(9))},
         {true, false}},
    };
    // Each case is copied, so its list is marked fresh.
    for (Fall f : faelle) {
        ZahlungenVorschlagen(f.liste, f.art, heute, heute);
        for (int i = 0; i < f.liste.size(); ++i)
            EXPECT_EQ(f.liste[i].markiert, f.markiert[i]) << f.name << " #" << i;
    }
    // An edited entry keeps what the user decided.
    QList<ZVEintrag> liste{eintrag(94000, "R1", 500_eur, heute)};
    // An edited entry that is due but unmarked must stay unmarked.
    liste[0].bearbeitet = true;
    ZahlungenVorschlagen(liste, ZVLaufArt::Lieferanten, heute, heute);
    EXPECT_FALSE(liste[0].markiert);
}

TEST(ZahllaufVorschlag, BetraegeBearbeitenUndSummen)
{
    // A customer's -100 with a -2 discount pays -98; an amount of 99 is rejected, while 98 is
    // accepted and stored with the item's negative sign.
    ZVEintrag kunde = eintrag(20200, "A1", -100_eur, QDate(2026, 1, 1), -2_eur);
    EXPECT_EQ(ZVZahlbetragSetzen(kunde, 99_eur), QStringLiteral("Ungültiger Zahlbetrag!"));
    EXPECT_EQ(ZVZahlbetragSetzen(kunde, 98_eur), QString());
    EXPECT_EQ(kunde.posten.Zahlbetrag, -98_eur);
    // Setting an amount marks the entry as edited, so the proposal keeps it later.
    EXPECT_TRUE(kunde.bearbeitet);

    ZVEintrag l = eintrag(94000, "R1", 1000_eur, QDate(2026, 1, 1));
    // A rate above 100 % is rejected; 3 % of 1000 gives 30 and leaves 970 to pay.
    EXPECT_EQ(ZVSkontoSatzSetzen(l, 100.5), QStringLiteral("Ungültiger Skontosatz!"));
    EXPECT_EQ(ZVSkontoSatzSetzen(l, 3.0), QString());
    EXPECT_EQ(l.posten.SkontoBetragZiehen, 30_eur);
    EXPECT_EQ(l.posten.Zahlbetrag, 970_eur);
    // A discount above the 1000 balance is rejected; 25 gives a rate of 2.5 % and a payment of
    // 975.
    EXPECT_EQ(ZVSkontoBetragSetzen(l, 1001_eur), QStringLiteral("Ungültiger Skontobetrag!"));
    EXPECT_EQ(ZVSkontoBetragSetzen(l, 25_eur), QString());
    EXPECT_DOUBLE_EQ(l.posten.SkontoSatzZiehen, 2.5);
    EXPECT_EQ(l.posten.Zahlbetrag, 975_eur);

    // Two of three entries are marked, so 100+50=150 is summed; gruppensummen holds 150 under key
    // 1, zero under key 2 and no key 0.
    QList<ZVEintrag> liste{eintrag(94000, "R1", 100_eur, {}), eintrag(94000, "R2", 50_eur, {}), eintrag(94001, "R3", 20_eur, {})};
    liste[0].markiert = liste[1].markiert = true;
    const ZVSummen s = ZVSummenBilden(liste);
    EXPECT_EQ(s.markiert, 2);
    EXPECT_EQ(s.gesamt, 3);
    EXPECT_EQ(s.summe, 150_eur);
    EXPECT_EQ(s.gruppensummen.value(1), 150_eur);
    EXPECT_FALSE(s.gruppensummen.contains(0));
    EXPECT_EQ(s.gruppensummen.value(2), Betrag());
}

TEST(ZahllaufVorschlag, VerwendungszweckeUndSkontozeilen)
{
    ZVEmpfaenger e;
    e.Kundennummer = QStringLiteral("4711");
    // The "#01" suffix of R4#01 is dropped, and the numbers are joined by spaces for DTAUS and by
    // commas for SEPA after the KN and RN prefixes.
    for (const char* nr : {"R1", "R2", "R3", "R4#01"})
        ZVVerwendungszweckErgaenzen(e, QString::fromLatin1(nr));
    EXPECT_EQ(e.DtausZweck, QStringLiteral("KN 4711 RN R1 R2 R3 R4"));
    EXPECT_EQ(e.SepaZweck, QStringLiteral("KN 4711 RN R1, R2, R3, R4"));
    EXPECT_TRUE(e.Erweiterungen.isEmpty());
    // What no longer fits into the 27 characters goes into extension records.
    for (const char* nr : {"R2026-0005", "R2026-0006", "R7"})
        ZVVerwendungszweckErgaenzen(e, QString::fromLatin1(nr));
    // One extension record of type 02 holds the three numbers that overflowed.
    ASSERT_EQ(e.Erweiterungen.size(), 1);
    EXPECT_EQ(e.Erweiterungen[0].f20a_Erweiterungstyp, QStringLiteral("02"));
    EXPECT_EQ(e.Erweiterungen[0].f20b_Beschreibung, QStringLiteral("R2026-0005 R2026-0006 R7"));

    // 3 % of 333.33, 333.33 and 333.34 gives 10.00 on each line and 30.00 in all, and the call
    // returns false.
    QList<ZVSkontoZeile> zeilen{{5400, "9", 3, 333.33_eur}, {5400, "9", 3, 333.33_eur}, {5400, "9", 3, 333.34_eur}};
    EXPECT_FALSE(ZVSkontoVerteilen(zeilen, 3.0, 30_eur));
    for (const auto& z : zeilen)
        EXPECT_EQ(z.betrag, 10_eur);
    QList<ZVSkontoZeile> krumm{{5400, "9", 3, 0.5_eur}, {5400, "9", 3, 0.5_eur}};
    // 3 % of each 0.50 is 0.015, so rounding per line cannot reach 0.03; the call returns true,
    // and the two shares still add up to 0.03.
    EXPECT_TRUE(ZVSkontoVerteilen(krumm, 3.0, 0.03_eur));
    EXPECT_EQ(krumm[0].betrag + krumm[1].betrag, 0.03_eur);
}

class ZahllaufTest : public ZahllaufFixture {};

TEST_F(ZahllaufTest, PruefungMeldetDenErstenBefund)
{
    rechnung(20200, QStringLiteral("A1"), {300_eur}, true);
    ZVLauf lauf;
    // A debit date 15 days out is refused and 14 days is accepted, so the limit lies between them.
    EXPECT_FALSE(pruefen(ZVLaufArt::Kunden, vorschlag(ZVLaufArt::Kunden), lauf, heute.addDays(15)));
    EXPECT_TRUE(dialoge.texte().join(QString()).contains(QStringLiteral("nicht mehr als 14 Tage")));
    dialoge.leeren();
    EXPECT_TRUE(pruefen(ZVLaufArt::Kunden, vorschlag(ZVLaufArt::Kunden), lauf, heute.addDays(14)));
    EXPECT_EQ(lauf.summe, -300_eur);
    // The purpose text uses the fixture's customer number K-1.
    EXPECT_EQ(lauf.empfaenger.first().SepaZweck, QStringLiteral("KN K-1 RN A1"));

    rechnung(94000, QStringLiteral("R1"), {500_eur});
    // The supplier's transfer on day 15 passes the check.
    EXPECT_TRUE(pruefen(ZVLaufArt::Lieferanten, vorschlag(ZVLaufArt::Lieferanten), lauf, heute.addDays(15)));
    // Without the customer number the question about the master data comes; "yes" names the account to open.
    dm->Archiv().ausfuehren(QStringLiteral("UPDATE KontoZVDaten SET Kundennummer='' WHERE Konto=94000"));
    dialoge.antworten({Antwort::Ja});
    const QList<ZVBank> banken = ZahlbankenEintragen(status, *dm, true, heute);
    const ZVPruefErgebnis r = ZahlungsLaufPruefen(status, *dm, dialoge, ZVLaufArt::Lieferanten, &banken.first(), heute,
                                                  vorschlag(ZVLaufArt::Lieferanten), true, lauf, heute);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.aktion, ZVPruefAktion::KontoBearbeiten);
    EXPECT_EQ(r.konto, 94000);
    EXPECT_TRUE(dialoge.fragen().last().startsWith(QStringLiteral("Die Kundennummer beim Konto \"Mühle\" fehlt!")));
    // The payment bank's connection not confirmed.
    dm->Archiv().ausfuehren(QStringLiteral("UPDATE KontoBankverbindungen SET geprueft=0 WHERE Konto=1800"));
    EXPECT_FALSE(pruefen(ZVLaufArt::Lieferanten, vorschlag(ZVLaufArt::Lieferanten), lauf, heute));
    EXPECT_TRUE(dialoge.fragen().last().startsWith(QStringLiteral("Der ausgewählten Zahlbank ist noch keine geprüfte Bankverbindung")));
}

TEST_F(ZahllaufTest, DreiRechnungenEinEmpfaengerMitSkontoUeberAufteilung)
{
    // R1 is one 1000 booking with three split rows; with R2 200 and R3 100, three items reach the
    // proposal.
    rechnung(94000, QStringLiteral("R1"), {333.33_eur, 333.33_eur, 333.34_eur});
    rechnung(94000, QStringLiteral("R2"), {200_eur});
    rechnung(94000, QStringLiteral("R3"), {100_eur});
    QList<ZVEintrag> liste = vorschlag(ZVLaufArt::Lieferanten);
    ASSERT_EQ(liste.size(), 3);
    // 3 % on R1 takes 30 off, so the one payee gets 1000-30+200+100=1270 in a single transaction.
    ASSERT_EQ(ZVSkontoSatzSetzen(liste[0], 3.0), QString());
    ZVLauf lauf;
    ASSERT_TRUE(pruefen(ZVLaufArt::Lieferanten, liste, lauf, heute)) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    dialoge.antworten({Antwort::Ja});
    const ZVErgebnis e = ZahlungsdateiErstellen(status, *dm, dialoge, lauf, {}, QDateTime(heute, QTime(10, 0)));
    ASSERT_TRUE(e.ok) << dialoge.texte().join(QLatin1Char('\n')).toStdString();

    const QByteArray xml = datei(QStringLiteral("sepa.xml"));
    QStringList fehler;
    EXPECT_TRUE(XsdPruefen(xml, QStringLiteral("pain.001.001.09"), fehler)) << fehler.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(xml.count("<CdtTrfTxInf>"), 1);
    EXPECT_TRUE(xml.contains("<InstdAmt Ccy=\"EUR\">1270.00</InstdAmt>")) << xml.constData();
    EXPECT_TRUE(xml.contains("KN 4711 RN R1, R2, R3"));
    EXPECT_FALSE(datei(QStringLiteral("dtaus1")).isEmpty());   // suppliers keep DTAUS beside SEPA

    // One transfer row per item, although the file holds one transaction.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM ZVUeberweisungen WHERE ID=?"), {e.sammlerID}), 3);
    // One main booking per item against the first account of the clearing range.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE BuchungsBereich=99 AND Hauptbuchung<>0 AND GKonto=94000 "
                                  "AND Konto=?"), {KontenbereichGrenzen(status, Bereich::Verrechnungskonto).first}), 3);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM OffenePosten WHERE ZahlBetrag<>0")), 3);
    // The discount becomes its own item of -30, and its 30 is spread as 10 over each of R1's three
    // split rows.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM OffenePosten WHERE Bemerkung='Skonto' AND ROUND(RechBetrag, 2)=-30")), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE BuchungsBereich=99 AND Hauptbuchung=0 AND ROUND(Betrag, 2)=10")), 3);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM ZVUeberweisungBuchungsIDs")), 3);
    // Every paid item leaves the next proposal.
    EXPECT_TRUE(vorschlag(ZVLaufArt::Lieferanten).isEmpty());
    EXPECT_FALSE(dialoge.texte().contains(QStringLiteral("RestSkonto verbuchen")));
    SammlerKopf k;
    ASSERT_TRUE(ZahlungslaufSpeicher(dm->Daten()).sammlerKopf(e.sammlerID, k));
    EXPECT_EQ(k.SEPADateiname2, QStringLiteral("sepa.xml"));
    // The creator account number is that of bank 1800's connection.
    EXPECT_EQ(k.ErstellerKontonummer, QStringLiteral("12071953"));
}

TEST_F(ZahllaufTest, ZweiLaeufeBehaltenBeideDateien)
{
    rechnung(94000, QStringLiteral("R1"), {100_eur});
    ASSERT_TRUE(ausfuehren(ZVLaufArt::Lieferanten).ok);
    const QByteArray erste = datei(QStringLiteral("sepa.xml"));
    rechnung(94000, QStringLiteral("R2"), {70_eur});
    ASSERT_TRUE(ausfuehren(ZVLaufArt::Lieferanten).ok);
    // The second run moves the first sepa.xml aside under a name beginning sepa.xml_50240_,
    // keeping its content, and writes the new file with 70.00.
    const QStringList alte = QDir(ordner).entryList({QStringLiteral("sepa.xml_50240_*")}, QDir::Files);
    ASSERT_EQ(alte.size(), 1);
    EXPECT_EQ(datei(alte.first()), erste);
    EXPECT_TRUE(datei(QStringLiteral("sepa.xml")).contains("70.00"));
}

TEST_F(ZahllaufTest, GehosteteInstallationBenenntDateienNachLauf)
{
    // Online, the files are named per run with L, a four-digit counter and the date in folder zb_2
    // below the company folder.
    status.Online = true;
    QStringList versandt;
    ZVAblauf ablauf;
    ablauf.versand = [&versandt](const QStringList& dateien) { versandt = dateien; };
    rechnung(94000, QStringLiteral("R1"), {100_eur});
    ZVLauf lauf;
    ASSERT_TRUE(pruefen(ZVLaufArt::Lieferanten, vorschlag(ZVLaufArt::Lieferanten), lauf, heute));
    dialoge.antworten({Antwort::Ja});
    const ZVErgebnis e = ZahlungsdateiErstellen(status, *dm, dialoge, lauf, ablauf, QDateTime(heute, QTime(10, 0)));
    ASSERT_TRUE(e.ok) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    const QString betrieb = storage::BetriebVerzeichnis(status.KivoVerzeichnis, status.Bereich, status.MNr) + QLatin1Char('/');
    const QString datum = heute.toString(QStringLiteral("yyyyMMdd"));
    EXPECT_EQ(e.sepaDatei, betrieb + QStringLiteral("zb_2/sepa_L_0001_%1.xml").arg(datum));
    EXPECT_EQ(e.dtausDatei, betrieb + QStringLiteral("zb_2/dtaus_L_0001_%1").arg(datum));
    // The send hook gets the DTAUS file first and then SEPA.
    EXPECT_EQ(versandt, (QStringList{e.dtausDatei, e.sepaDatei}));
    // The overview finds them again from the collector's row.
    SammlerKopf k;
    ASSERT_TRUE(ZahlungslaufSpeicher(dm->Daten()).sammlerKopf(e.sammlerID, k));
    // SammlerDateien rebuilds the same paths from the collector's header row.
    EXPECT_EQ(SammlerDateien(betrieb, k), (QStringList{e.dtausDatei, e.sepaDatei}));
}

TEST_F(ZahllaufTest, SchreibfehlerHinterlaesstWederDateiNochBuchung)
{
    rechnung(94000, QStringLiteral("R1"), {100_eur});
    rechnung(94000, QStringLiteral("R2"), {50_eur});
    ZVLauf lauf;
    ASSERT_TRUE(pruefen(ZVLaufArt::Lieferanten, vorschlag(ZVLaufArt::Lieferanten), lauf, heute));
    const qint64 zeilen = zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen"));
    dialoge.antworten({Antwort::Ja});
    // The fault hits only after the files are built, so what was already written must be undone.
    dm->Daten().setzeSchreibfehlerNach(6);   // the files are built, the run is half recorded
    const ZVErgebnis e = ZahlungsdateiErstellen(status, *dm, dialoge, lauf, {}, QDateTime(heute, QTime(10, 0)));
    // The write fault is set back before the checks below query the database.
    dm->Daten().setzeSchreibfehlerNach(-1);
    EXPECT_FALSE(e.ok);
    // Not even a hidden temporary file is left in the payment folder.
    EXPECT_TRUE(QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << QDir(ordner).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM ZVBegleitschreiben")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")), zeilen);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM OffenePosten WHERE ZahlBetrag<>0")), 0);

    // A balance that moved since the proposal stops the run before anything is written.
    rechnung(94000, QStringLiteral("R1"), {1_eur});
    dialoge.antworten({Antwort::Ja});
    EXPECT_FALSE(ZahlungsdateiErstellen(status, *dm, dialoge, lauf, {}, QDateTime(heute, QTime(10, 0))).ok);
    EXPECT_TRUE(dialoge.texte().last().startsWith(QStringLiteral("Der offene Posten der Rechnung \"R1\" hat sich geändert!")));
    EXPECT_TRUE(QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(ZahllaufTest, SammlersummenJeEmpfaenger)
{
    ZahlungslaufSpeicher zv(dm->Daten());
    const int id = zv.sammlerAnlegen({});
    // Rows A 50 (2 March), B 20 (1 March) and A 100 (1 March).
    const QList<std::tuple<const char*, QDate, Betrag>> zeilen = {
        {"A", QDate(2026, 3, 2), 50_eur}, {"B", QDate(2026, 3, 1), 20_eur}, {"A", QDate(2026, 3, 1), 100_eur}};
    for (const auto& [name, datum, betrag] : zeilen) {
        tZVUeberweisung u;
        u.ID = id;
        u.Empfaenger = QString::fromLatin1(name);
        u.Belegdatum = datum;
        u.ZahlBetrag = betrag;
        zv.ueberweisungAnlegen(u);
    }
    zv.summenBilden(id);
    const QList<UeberweisungsZeile> l = zv.sammlerZeilen(id);
    ASSERT_EQ(l.size(), 3);
    // In the order sammlerZeilen returns, A's total 50+100=150 sits on one A row while the other
    // carries zero, and B's row carries 20.
    EXPECT_EQ(l[0].Summe, Betrag());
    EXPECT_EQ(l[1].Summe, 150_eur);
    EXPECT_EQ(l[2].Summe, 20_eur);
}

TEST_F(ZahllaufTest, SepaUmstellung)
{
    // 94000 loses its IBAN and BIC, 20110 gets an unchecked connection with the unknown bank code
    // 99999999, and 20200 loses its mandate and is named Müller.
    dm->Archiv().skriptAusfuehren(QStringLiteral(
        "UPDATE KontoBankverbindungen SET geprueft=0, IBAN='', BIC='' WHERE Konto=94000;"
        "INSERT INTO KontoBankverbindungen (ID, MNr, Konto, Bankleitzahl, Kontonummer, geprueft) VALUES (0, '50240', 20110, '99999999', '123', 0);"
        "UPDATE KontoZVDaten SET Mandatsreferenz='', MandatsunterschriftDatum=NULL, Kundennummer='K-100' WHERE Konto=20200;"
        "UPDATE Kunden SET Nachname='Müller' WHERE Konto=20200;"));
    SepaUmstellen(*dm, MandatsreferenzWahl::Kundenname, {QStringLiteral("50240")}, heute);
    const tKontoZVDaten zv = KontenSpeicher(dm->Archiv()).zvDatenLesen(QStringLiteral("50240"), 20200);
    // With the name choice the mandate reference becomes Mueller, with ü written as ue, and it is
    // signed today.
    EXPECT_EQ(zv.Mandatsreferenz, QStringLiteral("Mueller"));
    EXPECT_EQ(zv.MandatsunterschriftDatum, heute);
    // Every customer has payment data now; the connection whose bank code is unknown is in the protocol.
    EXPECT_TRUE(KontenSpeicher(dm->Archiv()).zvDatenVorhanden(QStringLiteral("50240"), 20110));
    const SepaProtokoll p = SepaProtokollLesen(*dm);
    ASSERT_EQ(p.fehlerhaft.size(), 1);
    EXPECT_EQ(p.fehlerhaft.first().Konto, 20110);
    EXPECT_TRUE(p.fehlerhaft.first().IBAN.isEmpty());
    tBankverbindung b;
    KontoBankverbindungLesen(dm->Archiv(), QStringLiteral("50240"), 94000, false, b);
    // The IBAN is filled in from the bank code and the account number, but the connection stays
    // unchecked.
    EXPECT_EQ(b.IBAN, QStringLiteral("DE82350500000200345678"));
    EXPECT_FALSE(b.Geprueft);

    // The protocol can be shown only after SepaUmstellungAbschliessen.
    EXPECT_FALSE(SepaProtokollAnzeigbar(*dm, dialoge));
    SepaUmstellungAbschliessen(status, *dm, MandatsreferenzWahl::Kundenname);
    EXPECT_TRUE(SepaProtokollAnzeigbar(*dm, dialoge));
    // A second run fills only what is empty.
    dm->Archiv().ausfuehren(QStringLiteral("UPDATE KontoZVDaten SET Mandatsreferenz='EIGEN' WHERE Konto=20200"));
    // A second run with the other choice keeps the reference EIGEN and fills only what is empty.
    SepaUmstellen(*dm, MandatsreferenzWahl::Kundennummer, {QStringLiteral("50240")}, heute);
    EXPECT_EQ(KontenSpeicher(dm->Archiv()).zvDatenLesen(QStringLiteral("50240"), 20200).Mandatsreferenz, QStringLiteral("EIGEN"));
}

} // namespace
} // namespace kivo::test
