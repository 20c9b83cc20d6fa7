// A bank payment settles two supplier invoices, one with discount: the
// booking is rebuilt over the clearing account and its movements land in
// the same transaction, or nothing does.
#include "booking/Speichern.h"
#include "payments/OPAusgleich.h"
#include "payments/OPAuswertung.h"
#include "BuchungsFixture.h"
#include "payments/AllesAusgleichen.h"
#include "storage/Abfrage.h"

#include <gtest/gtest.h>

namespace kivo::test {
namespace {

// Adds bank area 2 on account 1800 and two supplier invoices on account 94000: R1 of 119,00
// without discount and R2 of 238,00 with 2 % discount.
class AusgleichTest : public BuchungsFixture {
protected:
    void SetUp() override
    {
        BuchungsFixture::SetUp();
        // The bank area is inserted directly so that payments can be saved into area 2.
        dm->Daten().ausfuehren(QStringLiteral(
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (2, 1800, 2, 'Bank', -1, -1)"));
        rechnung(QStringLiteral("R1"), 119.0, 0.0);
        rechnung(QStringLiteral("R2"), 238.0, 2.0);
    }
    // Saves a direct-debit invoice in area 3, side A, on 5400 against supplier 94000, with 10
    // discount days and 30 net days. The assertion stops the fixture if saving fails.
    void rechnung(const QString& nummer, double betrag, double skonto)
    {
        tBuchung b;
        tBuchungsListenEintrag z;
        z.BuchungsbereichID = 3;
        z.BelegDatum = QDate(2026, 3, 2);
        z.Konto = 5400;
        z.GKonto = 94000;
        z.Betrag = Betrag::ausDouble(betrag);
        z.Buchungsseite = QStringLiteral("A");
        z.Steuer = QStringLiteral("9");
        z.Buchungstext = QStringLiteral("Mehl");
        z.Rechungsnummer = nummer;
        b.BuchungsListe << z;
        b.ZVDaten.Bankeinzug = true;
        b.ZVDaten.SkontoSatz = skonto;
        b.ZVDaten.SkontoTage = 10;
        b.ZVDaten.Nettotage = 30;
        KeineRueckfragen r;
        ASSERT_TRUE(AktuelleBuchungSpeichern(kontext(3), b, {}, r));
    }
    // Builds an unsaved bank payment to supplier 94000. The caller saves it, so the settlement
    // answers decide how it is split.
    tBuchung zahlung(double betrag)
    {
        tBuchung b;
        tBuchungsListenEintrag z;
        z.BuchungsbereichID = 2;
        z.BelegDatum = QDate(2026, 3, 8);
        z.Konto = 1800;
        z.GKonto = 94000;
        z.Betrag = Betrag::ausDouble(betrag);
        z.Buchungsseite = QStringLiteral("A");
        z.Steuer = QStringLiteral("0");
        z.Buchungstext = QStringLiteral("Mühle");
        b.BuchungsListe << z;
        return b;
    }
};

TEST_F(AusgleichTest, BankzahlungMitSkontoUeberZweiRechnungen)
{
    AllesAusgleichen rueck(status, *dm);
    // 119,00 + 238,00 − 2 % of 238,00 (4,76) = 352,24; a different amount leaves a remainder and is refused.
    tBuchung falsch = zahlung(300.0);
    // 300,00 leaves 52,24 undistributed, so the settlement check refuses it and saving fails.
    EXPECT_FALSE(AktuelleBuchungSpeichern(kontext(2), falsch, {}, rueck));
    // The refused payment wrote nothing to the bank area.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE BuchungsBereich=2")), 0);

    tBuchung b = zahlung(352.24);
    // 119,00 + 238,00 - 4,76 = 352,24 settles both items exactly.
    ASSERT_TRUE(AktuelleBuchungSpeichern(kontext(2), b, {}, rueck));
    storage::Abfrage a(dm->Daten(), QStringLiteral("SELECT Hauptbuchung, BuchungsBereich, Konto, GKonto, Betrag, Buchungsseite, Buchungstext, "
                                                   "Festgeschrieben FROM Erfassungen WHERE BuchungsID=? ORDER BY ID"));
    a.binden(1, b.BuchungsID);
    QStringList zeilen;
    while (a.naechste())
        zeilen << QStringLiteral("%1 %2 %3/%4 %5 %6 %7 %8")
                      .arg(a.janein(0, false) ? "H" : "-")
                      .arg(a.ganzzahl(1))
                      .arg(a.ganzzahl(2))
                      .arg(a.ganzzahl(3))
                      .arg(a.zahl(4), 0, 'f', 2)
                      .arg(a.text(5), a.text(6))
                      .arg(a.janein(7, false) ? "fest" : "");
    // The main line moves from 1800 to 1390. A discount line of 4,76 goes to area 99 on 5736. The
    // payment lines per invoice are R1 at 119,00 and R2 at 238,00 - 4,76 = 233,24. Every line is
    // locked.
    EXPECT_EQ(zeilen, (QStringList{
                          QStringLiteral("H 2 1800/1390 352.24 A Mühle fest"),
                          QStringLiteral("- 99 5736/94000 4.76 E Skonto Konto: 94000 RechNr.: R2 fest"),
                          QStringLiteral("- 2 1390/94000 119.00 A Mühle (RN: R1) fest"),
                          QStringLiteral("- 2 1390/94000 233.24 A Mühle (RN: R2) fest"),
                      }));
    // Movements: discount and two payments; both items are settled.
    EXPECT_DOUBLE_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT RechBetrag FROM OffenePosten WHERE BuchungsID=? AND Bemerkung='Skonto'"),
                                            {b.BuchungsID}).toDouble(), -4.76);
    // The two payment movements add up to the bank amount, with 119,00 + 233,24 = 352,24.
    EXPECT_DOUBLE_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT SUM(ZahlBetrag) FROM OffenePosten WHERE BuchungsID=?"), {b.BuchungsID}).toDouble(),
                     352.24);
    OPFilter f;
    f.konto = 94000;
    // No open item is left on the supplier account.
    EXPECT_TRUE(OffenePostenVorschlagen(status, *dm, f, 3).isEmpty());
}

TEST_F(AusgleichTest, SchreibfehlerHinterlaesstNichts)
{
    AllesAusgleichen rueck(status, *dm);
    const qint64 vorher = zahl(QStringLiteral("SELECT COUNT(*) FROM OffenePosten"));
    tBuchung b = zahlung(352.24);
    // Makes a database write fail during saving. The -1 afterwards turns this off so the checks
    // can read the database.
    dm->Daten().setzeSchreibfehlerNach(4);
    EXPECT_THROW(AktuelleBuchungSpeichern(kontext(2), b, {}, rueck), storage::DbFehler);
    dm->Daten().setzeSchreibfehlerNach(-1);
    // Neither the bank area nor the discount area 99 got lines, and the open-item count is
    // unchanged, so the failed save left no partial movements.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE BuchungsBereich IN (2, 99)")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM OffenePosten")), vorher);
}

TEST_F(AusgleichTest, KundeZahltMehrUndOhnePosten)
{
    // A customer paying 130,00 for an invoice of 100,00 names the invoice of the surplus.
    EXPECT_EQ(OPAusgleichPruefen(20200, -130.0_eur, -30.0_eur), OPAusgleichPruefung::RechnungsnummerNoetig);
    // For a supplier a remainder is refused outright. Only a remainder of zero passes.
    EXPECT_EQ(OPAusgleichPruefen(94000, 130.0_eur, 30.0_eur), OPAusgleichPruefung::RestNichtNull);
    EXPECT_EQ(OPAusgleichPruefen(94000, 130.0_eur, 0.0_eur), OPAusgleichPruefung::Ok);
    OPPosten p;
    p.Konto = 20200;
    p.Rechnungsnummer = QStringLiteral("K1");
    tBuchung b = zahlung(130.0);
    b.BuchungsListe[0].Buchungsseite = QStringLiteral("E");
    b.BuchungsListe[0].GKonto = 20200;
    // The checked item K1 takes -100,00, and the surplus of 30,00 becomes a separate movement
    // named by the invoice number K1.
    OPAusgleichAufbauen(status, *dm, b, 20200, -130.0_eur, {{p, -100.0_eur, Betrag(), 0.0}}, QStringLiteral("K1"));
    ASSERT_EQ(b.OPListe.size(), 2);
    EXPECT_EQ(b.OPListe[0].ZVDaten.ZahlBetrag, -100.0_eur);
    EXPECT_EQ(b.OPListe[1].Rechnungsnummer, QStringLiteral("K1"));
    // The surplus movement is stored with a positive invoice amount of 30,00.
    EXPECT_EQ(b.OPListe[1].ZVDaten.RechBetrag, 30.0_eur);
    EXPECT_EQ(b.BuchungsListe[1].Buchungsseite, QStringLiteral("E"));
    // Nothing checked: the booking stays whole with one payment movement.
    tBuchung einfach = zahlung(50.0);
    // With no item checked, the booking is not split and gets a single payment movement without an
    // invoice number.
    OPAusgleichAufbauen(status, *dm, einfach, 94000, 50.0_eur, {}, QString());
    ASSERT_EQ(einfach.BuchungsListe.size(), 1);
    ASSERT_EQ(einfach.OPListe.size(), 1);
    EXPECT_EQ(einfach.OPListe[0].ZVDaten.ZahlBetrag, 50.0_eur);
    EXPECT_TRUE(einfach.OPListe[0].Rechnungsnummer.isEmpty());
}

} // namespace
} // namespace kivo::test
