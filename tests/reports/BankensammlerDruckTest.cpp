/*
 * Covers the bank collector list report and the collector lines that ZahlungslaufSpeicher reads.
 * The sammler helper writes a collector header and one transfer line under the same ID. Each test
 * then either builds the report with BankensammlerBericht or reads the lines with sammlerZeilen.
 * The first test checks how the head lines choose the paying bank's name and word the title by the
 * amount's sign. The second checks that a line linked to a booking through
 * ZVUeberweisungBuchungsIDs takes that booking's date as its invoice date.
 */
#include "booking/ZahlungslaufSpeicher.h"
#include "payments/Sammler.h"
#include "reports/Listenberichte.h"
#include "storage/Datenbank.h"
#include "BuchungsFixture.h"

using namespace kivo;

// The bank collector list names the paying area and says what it lists; the
// overview's lines show the date of the paid invoice.
class BankensammlerDruckTest : public test::BuchungsFixture {
protected:
    // Every collector gets the same AnBank text, created on 09.03.2026 and executed on 10.03.2026.
    // The title line below uses the creation date, and the check that AnBank never appears relies
    // on this fixed text.
    void sammler(int id, const QString& bereich, double betrag)
    {
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO ZVBegleitschreiben (ID, AnBank, BereichsBezeichnung, ErstelltAm, AusfuehrungsDatum, "
                                              "ErstellerBankleitzahl, ErstellerKontonummer, AusgefuehrtVon, BuchungID) "
                                              "VALUES (?, 'Bank aus der Datei', ?, ?, ?, '37050198', '12071953', 'Chefin', 0)"),
                               {id, bereich, QDateTime(QDate(2026, 3, 9), QTime(10, 0)), QDate(2026, 3, 10)});
        // The transfer line's Belegdatum is the payment date 10.03., which is distinct from any
        // booking date linked to it later.
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO ZVUeberweisungen (ID, Empfaenger, Rechnungsnummer, ZahlBetrag, IBAN, Belegdatum) "
                                              "VALUES (?, 'Mühle', 'R-1', ?, 'DE02120300000000202051', ?)"),
                               {id, betrag, QDate(2026, 3, 10)});
    }
};

TEST_F(BankensammlerDruckTest, KopfzeileUndBankname)
{
    tBuchungsbereich bank;
    bank.BereichID = 2;
    bank.Konto = 1800;
    bank.Bereichsart = 2;
    bank.Bezeichnung = QStringLiteral("Sparkasse KölnBonn");
    // Makes the 1800 bank area the only booking area, so case 8 can find no other name.
    status.Buchungsbereiche = {bank};
    // Its account number 0012071953 ends with the collector's ErstellerKontonummer 12071953, and
    // its bank code equals the collector's 37050198.
    dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, IBAN, Bankleitzahl, Kontonummer, geprueft) "
                                           "VALUES (0, ?, 1800, 'DE89370501980012071953', '37050198', '0012071953', -1)"),
                            {status.MNr});
    struct Fall { int id; QString bereich; double betrag; QString kopfzeile; QString bankname; };
    // The sign of the amount selects the title: 119,00 gives "Zahlungen", and −50,00 gives
    // "Bankeinzüge".
    const Fall faelle[] = {
        {7, QStringLiteral("Volksbank"), 119.0, QStringLiteral("Ausdruck für die Zahlungen vom 09.03.2026"), QStringLiteral("Volksbank")},
        // No area name in the collector: the active area whose bank connection ends with its bank code and account.
        {8, QString(), -50.0, QStringLiteral("Ausdruck für die Bankeinzüge vom 09.03.2026"), QStringLiteral("Sparkasse KölnBonn")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.id);
        // Each case writes its own collector ID, so the report for one ID never includes the other
        // case's line.
        sammler(f.id, f.bereich, f.betrag);
        const auto b = BankensammlerBericht(status, *dm, f.id);
        ASSERT_TRUE(b.has_value());
        const QStringList& zeilen = b->kopf.zusatzzeilen;
        EXPECT_TRUE(zeilen.contains(f.kopfzeile)) << zeilen.join(QLatin1Char('|')).toStdString();
        // The bank name is read from the line that follows the "Zahlbank" label.
        const int zahlbank = int(zeilen.indexOf(QStringLiteral("Zahlbank")));
        ASSERT_GE(zahlbank, 0);
        EXPECT_EQ(zeilen.value(zahlbank + 1), f.bankname);
        EXPECT_FALSE(zeilen.contains(QStringLiteral("Bank aus der Datei")));
    }
}

TEST_F(BankensammlerDruckTest, UebersichtZeigtDasRechnungsdatum)
{
    sammler(7, QStringLiteral("Sparkasse"), 119.0);
    // The paid invoice was booked on 02.03.; the transfer line carries the payment date 10.03.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (ID, BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, "
                                          "Betrag, Buchungsseite) VALUES (40, 40, 3, ?, -1, 5400, 94000, 119.0, 'A')"),
                           {QDate(2026, 3, 2)});
    // MIN(AutoID) picks the single line that sammler(7, …) inserted, and booking 40 is linked to
    // that line.
    const qint64 zeile = dm->Daten().einzelwert(QStringLiteral("SELECT MIN(AutoID) FROM ZVUeberweisungen WHERE ID=7")).toLongLong();
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO ZVUeberweisungBuchungsIDs (ZVUeberweisungID, BuchungsID) VALUES (?, 40)"), {zeile});
    sammler(9, QStringLiteral("Sparkasse"), 20.0);   // a line without linked booking
    const QList<UeberweisungsZeile> mit = ZahlungslaufSpeicher(dm->Daten()).sammlerZeilen(7);
    ASSERT_EQ(mit.size(), 1);
    EXPECT_EQ(mit[0].Rechnungsdatum, QDate(2026, 3, 2));
    EXPECT_EQ(mit[0].Belegdatum, QDate(2026, 3, 10));
    // Collector 9 has no link row, so its invoice date stays an invalid QDate.
    const QList<UeberweisungsZeile> ohne = ZahlungslaufSpeicher(dm->Daten()).sammlerZeilen(9);
    ASSERT_EQ(ohne.size(), 1);
    EXPECT_FALSE(ohne[0].Rechnungsdatum.isValid());
}
