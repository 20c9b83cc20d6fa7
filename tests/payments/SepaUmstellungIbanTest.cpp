#include "booking/KontenSpeicher.h"
#include "payments/Bankdaten.h"
#include "payments/SepaUmstellung.h"
#include "storage/Datenbank.h"
#include "ZahllaufFixture.h"

namespace kivo::test {
namespace {

// The conversion of unchecked connections: a connection without a bank code
// that has a BIC keeps a valid IBAN of its own and is listed in the protocol.
class SepaUmstellungIbanTest : public ZahllaufFixture {
protected:
    void verbindung(int konto, const QString& iban, const QString& blz, const QString& knr)
    {
        dm->Archiv().ausfuehren(QStringLiteral("DELETE FROM KontoBankverbindungen WHERE Konto=?"), {konto});
        dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, IBAN, BIC, Bankleitzahl, Kontonummer, geprueft) "
                                               "VALUES (0, '50240', ?, ?, '', ?, ?, 0)"),
                                {konto, iban, blz, knr});
    }
    QString iban(int konto)
    {
        return dm->Archiv().einzelwert(QStringLiteral("SELECT COALESCE(IBAN, '') FROM KontoBankverbindungen WHERE Konto=?"), {konto}).toString();
    }
};

TEST_F(SepaUmstellungIbanTest, GueltigeIbanBleibtOhneBic)
{
    dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO Lieferanten (Konto, Bezeichnung, Oeffentlich) VALUES (94100, 'Wiener Mühle', -1)"));
    verbindung(94100, QStringLiteral("AT611904300234573201"), QString(), QString());          // typed Austrian IBAN, no bank code
    verbindung(94000, QString(), QStringLiteral("35050000"), QStringLiteral("200345678"));    // German bank code with BIC
    verbindung(20200, QStringLiteral("DE00999"), QStringLiteral("99999999"), QStringLiteral("123"));   // unknown bank code, no valid IBAN
    EXPECT_TRUE(SepaUmstellungNoetig(*dm));
    for (int lauf = 0; lauf < 2; ++lauf) {
        SCOPED_TRACE(lauf);
        SepaUmstellen(*dm, MandatsreferenzWahl::Kundennummer, {QStringLiteral("50240")}, heute);
        EXPECT_EQ(iban(94100), QStringLiteral("AT611904300234573201"));
        EXPECT_EQ(iban(94000), QStringLiteral("DE82350500000200345678"));
        EXPECT_TRUE(iban(20200).isEmpty());
        const SepaProtokoll p = SepaProtokollLesen(*dm);
        QStringList gelistet;
        for (const auto& z : p.fehlerhaft)
            gelistet << QStringLiteral("%1:%2").arg(z.Konto).arg(z.IBAN);
        gelistet.sort();
        EXPECT_EQ(gelistet, (QStringList{QStringLiteral("20200:"), QStringLiteral("94100:AT611904300234573201")}));
    }
    // The connection with the unknown bank code still needs a conversion; once it has an IBAN none does.
    EXPECT_TRUE(SepaUmstellungNoetig(*dm));
    dm->Archiv().ausfuehren(QStringLiteral("UPDATE KontoBankverbindungen SET IBAN='DE68370501981987654321' WHERE Konto=20200"));
    EXPECT_FALSE(SepaUmstellungNoetig(*dm));
}

TEST_F(SepaUmstellungIbanTest, NurAngebotenSolangeNoetig)
{
    verbindung(94000, QString(), QStringLiteral("35050000"), QStringLiteral("200345678"));
    status.Optionen.SEPAInfo.Umgestellt = false;
    EXPECT_TRUE(SepaUmstellungAnbieten(status, *dm, dialoge));
    status.Optionen.SEPAInfo.Umgestellt = true;
    EXPECT_TRUE(SepaUmstellungAnbieten(status, *dm, dialoge));   // 94000 still has no IBAN
    SepaUmstellen(*dm, MandatsreferenzWahl::Kundennummer, {QStringLiteral("50240")}, heute);
    dialoge.leeren();
    EXPECT_FALSE(SepaUmstellungAnbieten(status, *dm, dialoge));
    ASSERT_EQ(dialoge.meldungen().size(), 1);
    EXPECT_TRUE(dialoge.meldungen()[0].text.startsWith(QStringLiteral("Die SEPA-Umstellung wurde bereits durchgeführt")));
}

} // namespace
} // namespace kivo::test
