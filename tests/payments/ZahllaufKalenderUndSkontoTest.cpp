// The collection date of a direct-debit run (the TARGET2 business days) and
// the discount lines of an item that holds an invoice and a credit note.
#include "booking/ErfassungenSpeicher.h"
#include "booking/OffenePostenSpeicher.h"
#include "payments/Target2Kalender.h"
#include "payments/ZahllaufBuchungen.h"
#include "payments/ZahllaufFixture.h"

#include <gtest/gtest.h>

namespace kivo::test {
namespace {

TEST(Target2Kalender, NaechsterGeschaeftstag)
{
    struct Fall {
        QDate tag, naechster;
    };
    const Fall faelle[] = {
        {QDate(2026, 12, 18), QDate(2026, 12, 21)},   // Friday: Monday
        {QDate(2026, 12, 24), QDate(2026, 12, 28)},   // Christmas Day, Boxing Day, weekend
        {QDate(2026, 12, 31), QDate(2027, 1, 4)},     // New Year's Day on a Friday
        {QDate(2026, 4, 2), QDate(2026, 4, 7)},       // Good Friday, Easter Monday
        {QDate(2027, 3, 25), QDate(2027, 3, 30)},     // Easter of another year
        {QDate(2026, 4, 30), QDate(2026, 5, 4)},      // 1 May
        {QDate(2026, 6, 9), QDate(2026, 6, 10)},      // an ordinary Tuesday
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(NaechsterGeschaeftstag(f.tag), f.naechster) << f.tag.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(Ostersonntag(2026), QDate(2026, 4, 5));
    EXPECT_FALSE(Target2Geschaeftstag(QDate(2026, 5, 1)));
    EXPECT_TRUE(Target2Geschaeftstag(QDate(2026, 5, 4)));
}

class ZahllaufKalenderUndSkontoTest : public ZahllaufFixture {
protected:
    // A credit note of the customer under an invoice number: the invoice row's other side.
    void gutschrift(int konto, const QString& nr, Betrag betrag)
    {
        ErfassungsZeile z;
        z.BuchungsBereich = 4;
        z.Belegdatum = heute.addDays(-3);
        z.Konto = 4400;
        z.GKonto = konto;
        z.Betrag = betrag;
        z.Buchungsseite = QStringLiteral("A");
        z.Steuer = QStringLiteral("3");
        z.Buchungstext = QStringLiteral("Gutschrift");
        z.Rechnungsnummer = nr;
        tOPZeile o;
        o.BuchungsID = ErfassungenSpeicher(dm->Daten()).einfuegen(ErfassungenSpeicher::kGebucht, z);
        o.Konto = konto;
        o.Rechnungsnummer = nr;
        o.Belegdatum = z.Belegdatum;
        o.RechBetrag = betrag;
        o.Bankeinzug = true;
        OffenePostenSpeicher(dm->Daten()).anlegen(o);
    }
};

TEST_F(ZahllaufKalenderUndSkontoTest, LastschriftFruehestensAmNaechstenGeschaeftstag)
{
    rechnung(20200, QStringLiteral("A1"), {119_eur}, true);
    const QDate frueheste = NaechsterGeschaeftstag(heute);
    EXPECT_EQ(ZVAusfuehrungVorschlag(ZVLaufArt::Kunden, heute), frueheste);
    EXPECT_EQ(ZVAusfuehrungVorschlag(ZVLaufArt::Lieferanten, heute), heute);
    ZVLauf lauf;
    for (const QDate& zuFrueh : {heute, frueheste.addDays(-1)}) {
        EXPECT_FALSE(pruefen(ZVLaufArt::Kunden, vorschlag(ZVLaufArt::Kunden), lauf, zuFrueh));
        EXPECT_EQ(dialoge.texte().last(),
                  QStringLiteral("Das Einzugsdatum einer Lastschrift muss mindestens einen Bankgeschäftstag nach heute liegen (frühestens %1)!")
                      .arg(frueheste.toString(QStringLiteral("dd.MM.yyyy"))));
    }
    EXPECT_TRUE(pruefen(ZVLaufArt::Kunden, vorschlag(ZVLaufArt::Kunden), lauf, frueheste)) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
}

// Invoice 1.000,00 and credit note 200,00 of one number at 3 %: lines of
// 30,00 against and 6,00 back, whichever was booked first; the item and the
// customer's account come out at 0.
TEST_F(ZahllaufKalenderUndSkontoTest, SkontozeilenNehmenDieSeiteIhrerZeile)
{
    for (const bool gutschriftZuerst : {false, true}) {
        SCOPED_TRACE(gutschriftZuerst ? "Gutschrift zuerst" : "Rechnung zuerst");
        const QString nr = gutschriftZuerst ? QStringLiteral("A2") : QStringLiteral("A1");
        if (gutschriftZuerst)
            gutschrift(20200, nr, 200_eur);
        rechnung(20200, nr, {1000_eur}, true);
        if (!gutschriftZuerst)
            gutschrift(20200, nr, 200_eur);
        QList<ZVEintrag> liste = vorschlag(ZVLaufArt::Kunden);
        ASSERT_EQ(liste.size(), 1);
        ASSERT_EQ(liste[0].posten.Saldo, -800_eur);
        ASSERT_EQ(ZVSkontoSatzSetzen(liste[0], 3.0), QString());
        ZVLauf lauf;
        ASSERT_TRUE(pruefen(ZVLaufArt::Kunden, liste, lauf, NaechsterGeschaeftstag(heute))) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
        dialoge.antworten({Antwort::Ja});
        const ZVErgebnis e = ZahlungsdateiErstellen(status, *dm, dialoge, lauf, {}, QDateTime(heute, QTime(10, 0)));
        ASSERT_TRUE(e.ok) << dialoge.texte().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(dialoge.texte().contains(QStringLiteral("RestSkonto verbuchen")));

        const QString zeilen = QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE BuchungsBereich=99 AND Hauptbuchung=0 AND Rechnungsnummer=? "
                                              "AND ROUND(Betrag, 2)=? AND Buchungsseite=?");
        EXPECT_EQ(zahl(zeilen, {nr, 30, QStringLiteral("A")}), 1);
        EXPECT_EQ(zahl(zeilen, {nr, 6, QStringLiteral("E")}), 1);
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE Betrag<0")), 0);
        EXPECT_EQ(zahl(QStringLiteral("SELECT ROUND(SUM(RechBetrag) - SUM(ZahlBetrag), 2) FROM OffenePosten WHERE Rechnungsnummer=?"), {nr}), 0);
        // The customer (the counter account of every row) is back at 0: invoice and discount lines by their sides.
        EXPECT_EQ(zahl(QStringLiteral("SELECT ROUND(SUM(CASE WHEN Buchungsseite='E' THEN Betrag ELSE -Betrag END), 2) FROM Erfassungen "
                                      "WHERE GKonto=20200 AND Rechnungsnummer=?"),
                       {nr}),
                  0);
    }
}

} // namespace
} // namespace kivo::test
