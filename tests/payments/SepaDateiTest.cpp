// SEPA payment files in both versions: checks, element order, formats,
// payment blocks by sequence type, control sums in cents, schema validation.
#include "payments/SepaDatei.h"
#include "payments/XsdPruefung.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestHilfen.h"

namespace kivo {
namespace {

// Fixed clock for every document, so message IDs, creation times and the today/tomorrow split are
// predictable.
const QDateTime kJetzt(QDate(2026, 3, 10), QTime(14, 5, 9));

// Builds up to three transfer orders cycling through 1234,50, 0,05 and 19,99. The second order has
// no end-to-end ID, and every payee name holds umlauts and an ampersand, so the output can be
// checked for the placeholder and the text cleanup.
SepaDokument ueberweisungen(const QDate& ausfuehrung, int anzahl = 3)
{
    SepaDokument d;
    d.SEPAUeberweisungenBeginnen(QStringLiteral("Bäckerei Korn"), QStringLiteral("ZV-17"), QStringLiteral("DE89 3704 0044 0532 0130 00"), true,
                                 QStringLiteral("COBADEFFXXX"), ausfuehrung);
    const Betrag betraege[] = {1234.50_eur, 0.05_eur, 19.99_eur};
    for (int i = 0; i < anzahl; ++i)
        d.SEPAUeberweisungHinzufuegen(i == 1 ? QString() : QStringLiteral("R-%1").arg(i), QStringLiteral("DE02120300000000202051"),
                                      QStringLiteral("BYLADEM1001"), QStringLiteral("Rechnung %1 vom 01.03.2026").arg(i),
                                      QStringLiteral("Müller & Söhne GmbH"), betraege[i % 3]);
    return d;
}

TEST(SepaDatei, UeberweisungenBeideFassungen)
{
    // Due today: 1999-01-01; due tomorrow: tomorrow.
    const QByteArray heute = ueberweisungen(kJetzt.date()).UeberweisungXml(SepaFormat::Alt, kJetzt);
    EXPECT_TRUE(heute.contains("<ReqdExctnDt>1999-01-01</ReqdExctnDt>"));
    const SepaDokument morgenDok = ueberweisungen(kJetzt.date().addDays(1));
    // The same document rendered in both versions: Alt yields pain.001.002.03 with a plain date
    // and BIC; Aktuell yields pain.001.001.09 with the date wrapped in Dt and the payee bank in
    // BICFI.
    const QByteArray alt = morgenDok.UeberweisungXml(SepaFormat::Alt, kJetzt);
    const QByteArray neu = morgenDok.UeberweisungXml(SepaFormat::Aktuell, kJetzt);
    EXPECT_TRUE(alt.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(alt.contains("xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.002.03\""));
    EXPECT_TRUE(alt.contains("xsi:schemaLocation=\"urn:iso:std:iso:20022:tech:xsd:pain.001.002.03 pain.001.002.03.xsd\""));
    // MsgId starts with the creation time as yyyyMMddhhmmss followed by a dash.
    EXPECT_TRUE(alt.contains("<MsgId>20260310140509-"));
    EXPECT_TRUE(alt.contains("<CreDtTm>2026-03-10T14:05:09</CreDtTm>"));
    EXPECT_TRUE(alt.contains("<NbOfTxs>3</NbOfTxs>"));
    // 1234,50 + 0,05 + 19,99 = 1254,54 across the three orders.
    EXPECT_TRUE(alt.contains("<CtrlSum>1254.54</CtrlSum>"));
    EXPECT_TRUE(alt.contains("<InstdAmt Ccy=\"EUR\">1234.50</InstdAmt>"));
    EXPECT_TRUE(alt.contains("<InstdAmt Ccy=\"EUR\">0.05</InstdAmt>"));
    // The second order's empty end-to-end ID becomes NOTPROVIDED.
    EXPECT_TRUE(alt.contains("<EndToEndId>NOTPROVIDED</EndToEndId>"));
    // ü and ö become two letters, and the ampersand is dropped, leaving two spaces.
    EXPECT_TRUE(alt.contains("<Nm>Mueller  Soehne GmbH</Nm>"));
    EXPECT_TRUE(alt.contains("<ReqdExctnDt>2026-03-11</ReqdExctnDt>"));
    EXPECT_TRUE(alt.contains("<BIC>COBADEFFXXX</BIC>"));
    // Spaces and newlines are removed first, so the check does not depend on indentation.
    EXPECT_TRUE(QByteArray(neu).replace(" ", "").replace("\n", "").contains("<ReqdExctnDt><Dt>2026-03-11</Dt></ReqdExctnDt>"));
    EXPECT_TRUE(neu.contains("<BICFI>BYLADEM1001</BICFI>"));
    QStringList fehler;
    EXPECT_TRUE(XsdPruefen(alt, QStringLiteral("pain.001.002.03"), fehler)) << fehler.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(XsdPruefen(neu, QStringLiteral("pain.001.001.09"), fehler)) << fehler.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(XsdPruefen(heute, QStringLiteral("pain.001.002.03"), fehler)) << fehler.join(QLatin1Char('\n')).toStdString();
    // A broken document is refused by the schema.
    QByteArray kaputt = alt;
    // An unknown payment method code must fail schema validation.
    kaputt.replace("<PmtMtd>TRF</PmtMtd>", "<PmtMtd>XYZ</PmtMtd>");
    // fehler is reused across calls; clearing it here makes the nonempty check below refer to this
    // call alone.
    fehler.clear();
    EXPECT_FALSE(XsdPruefen(kaputt, QStringLiteral("pain.001.002.03"), fehler));
    EXPECT_FALSE(fehler.isEmpty());
}

TEST(SepaDatei, KontrollsummeDriftetNicht)
{
    SepaDokument d;
    d.SEPAUeberweisungenBeginnen(QStringLiteral("Firma"), QStringLiteral("X"), QStringLiteral("DE89370400440532013000"), false,
                                 QStringLiteral("COBADEFFXXX"), kJetzt.date().addDays(2));
    // A thousand orders of 19,99 sum in cents to exactly 19990,00, whereas adding 19.99 as a
    // double a thousand times can drift off the last cent.
    for (int i = 0; i < 1000; ++i)
        d.SEPAUeberweisungHinzufuegen(QString(), QStringLiteral("DE02120300000000202051"), QStringLiteral("BYLADEM1001"), QStringLiteral("x"),
                                      QStringLiteral("Y"), 19.99_eur);
    EXPECT_TRUE(d.UeberweisungXml(SepaFormat::Aktuell, kJetzt).contains("<CtrlSum>19990.00</CtrlSum>"));
    // Cents are formatted with a dot and always two decimals, so 5 cents gives 0.05.
    EXPECT_EQ(SepaBetrag(123450), QStringLiteral("1234.50"));
    EXPECT_EQ(SepaBetrag(5), QStringLiteral("0.05"));
}

TEST(SepaDatei, LastschriftenInBloeckenUndPruefungen)
{
    SepaDokument d;
    d.SEPALastschriftenBeginnen(QStringLiteral("Bäckerei Korn"), QStringLiteral("LS-3"), QStringLiteral("DE98ZZZ09999999999"), true,
                                QStringLiteral("COBADEFFXXX"), QStringLiteral("DE89370400440532013000"), kJetzt.date().addDays(5));
    // Two first debits and one recurring debit, so the orders must be split into two payment
    // blocks by sequence type.
    const std::pair<tSequenceType, Betrag> auftraege[] = {{tSequenceType::sqFRST, 10.0_eur}, {tSequenceType::sqRCUR, 20.0_eur}, {tSequenceType::sqFRST, 30.0_eur}};
    for (const auto& [typ, betrag] : auftraege)
        d.SEPALastschriftHinzufuegen(QStringLiteral("E2E"), QStringLiteral("DE02120300000000202051"), QStringLiteral("BYLADEM1001"),
                                     QStringLiteral("Beitrag"), QDate(2024, 1, 15), typ, QStringLiteral("ABC-123/2014"), QStringLiteral("Kunde"),
                                     betrag);
    for (SepaFormat f : {SepaFormat::Alt, SepaFormat::Aktuell}) {
        const QByteArray xml = d.LastschriftXml(f, kJetzt);
        // Blocks are numbered from 1 after the message ID, and no block -0 appears.
        EXPECT_TRUE(xml.contains("<PmtInfId>LS-3-1</PmtInfId>"));
        EXPECT_TRUE(xml.contains("<PmtInfId>LS-3-2</PmtInfId>"));
        EXPECT_FALSE(xml.contains("LS-3-0"));
        // Three counters: 3 in the group header, then one per block, 2 for the FRST block and 1
        // for RCUR. The FRST block's control sum is 10 + 30 = 40.
        EXPECT_EQ(xml.count("<NbOfTxs>"), 3);
        EXPECT_TRUE(xml.contains("<NbOfTxs>3</NbOfTxs>"));
        EXPECT_TRUE(xml.contains("<NbOfTxs>2</NbOfTxs>"));
        EXPECT_TRUE(xml.contains("<CtrlSum>40.00</CtrlSum>"));
        // Carries the mandate signature date passed with each order.
        EXPECT_TRUE(xml.contains("<DtOfSgntr>2024-01-15</DtOfSgntr>"));
        EXPECT_FALSE(xml.contains("UltmtDbtr"));
        QStringList fehler;
        const QString schema = f == SepaFormat::Alt ? QStringLiteral("pain.008.002.02") : QStringLiteral("pain.008.001.08");
        EXPECT_TRUE(XsdPruefen(xml, schema, fehler)) << fehler.join(QLatin1Char('\n')).toStdString();
    }

    // Writing: checks first, then the schema, then the file in one step.
    QTemporaryDir dir;
    // The sepa subfolder does not exist in the fresh temporary directory, so the successful write
    // below has to create it.
    const QString pfad = dir.filePath(QStringLiteral("sepa/ls.xml"));
    SepaDokument leer;
    leer.SEPALastschriftenBeginnen(QStringLiteral("F"), QStringLiteral("X"), QStringLiteral("DE98ZZZ09999999999"), true, QStringLiteral("COBADEFFXXX"),
                                   QStringLiteral("DE89370400440532013000"), kJetzt.date());
    // A document without orders fails with exactly one message.
    EXPECT_FALSE(leer.SEPALastschriftDateiErstellen(pfad, SepaFormat::Aktuell, kJetzt));
    EXPECT_EQ(leer.FehlerListe, QStringList{QStringLiteral("Keine Transaktionen vorhanden!")});
    SepaDokument gestern = ueberweisungen(kJetzt.date().addDays(-1));
    EXPECT_FALSE(gestern.SEPAUeberweisungsDateiErstellen(pfad, SepaFormat::Aktuell, kJetzt));
    EXPECT_EQ(gestern.FehlerListe, QStringList{QStringLiteral("Das Ausführungsdatum darf nicht in der Vergangenheit liegen!")});
    SepaDokument ohneBic = ueberweisungen(kJetzt.date().addDays(1), 1);
    ohneBic.PaymentInformation.BIC = QStringLiteral("KEIN BIC");
    // An invalid BIC yields more than one message, and none of the three refused writes leaves a
    // file behind.
    EXPECT_FALSE(ohneBic.SEPAUeberweisungsDateiErstellen(pfad, SepaFormat::Alt, kJetzt));
    EXPECT_GT(ohneBic.FehlerListe.size(), 1);
    EXPECT_FALSE(QFile::exists(pfad));
    ASSERT_TRUE(d.SEPALastschriftDateiErstellen(pfad, SepaFormat::Aktuell, kJetzt)) << d.FehlerListe.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFile::exists(pfad));
    // The debit document holds no transfer orders.
    EXPECT_TRUE(d.CreditTransferTransactions.isEmpty());
}

// Orders the banks take or refuse: no BIC in the current versions, an empty
// purpose, payees outside SEPA, unusable names and amounts; each refused
// order is named.
TEST(SepaDatei, AuftraegeOhneBicUndPruefungen)
{
    QTemporaryDir dir;
    SepaDokument u;
    u.SEPAUeberweisungenBeginnen(QStringLiteral("Firma"), QStringLiteral("X"), QStringLiteral("DE89370400440532013000"), true,
                                 QStringLiteral("COBADEFFXXX"), kJetzt.date().addDays(1));
    // With no BIC and no purpose, the current version leaves out the payee bank and remittance
    // elements entirely.
    u.SEPAUeberweisungHinzufuegen(QString(), QStringLiteral("DE02120300000000202051"), QString(), QString(), QStringLiteral("Café am Markt"),
                                  10.0_eur);
    const QByteArray xml = u.UeberweisungXml(SepaFormat::Aktuell, kJetzt);
    EXPECT_FALSE(xml.contains("CdtrAgt"));
    EXPECT_FALSE(xml.contains("RmtInf"));
    // The accented letter is reduced to its base letter.
    EXPECT_TRUE(xml.contains("<Nm>Cafe am Markt</Nm>"));
    const QString datei = dir.filePath(QStringLiteral("u.xml"));
    ASSERT_TRUE(u.SEPAUeberweisungsDateiErstellen(datei, SepaFormat::Aktuell, kJetzt)) << u.FehlerListe.join(QLatin1Char('\n')).toStdString();
    // 0x0077 covers the group and other permission bits, all of which must be clear.
    EXPECT_EQ(QFile::permissions(datei) & 0x0077, QFileDevice::Permissions());   // nobody but the owner

    SepaDokument l;
    l.SEPALastschriftenBeginnen(QStringLiteral("Firma"), QStringLiteral("L"), QStringLiteral("DE98ZZZ09999999999"), true, QStringLiteral("COBADEFFXXX"),
                                QStringLiteral("DE89370400440532013000"), kJetzt.date().addDays(5));
    l.SEPALastschriftHinzufuegen(QString(), QStringLiteral("DE02120300000000202051"), QString(), QStringLiteral("Beitrag"), QDate(2024, 1, 15),
                                 tSequenceType::sqRCUR, QStringLiteral("M-1"), QStringLiteral("Kunde"), 10.0_eur);
    const QByteArray ls = l.LastschriftXml(SepaFormat::Aktuell, kJetzt);
    // Without a BIC, the current debit version names the payer bank as NOTPROVIDED and still
    // validates; the old version refuses the same order because the BIC is missing.
    EXPECT_TRUE(QByteArray(ls).replace(" ", "").replace("\n", "").contains("<DbtrAgt><FinInstnId><Othr><Id>NOTPROVIDED</Id></Othr></FinInstnId></DbtrAgt>"));
    QStringList fehler;
    EXPECT_TRUE(XsdPruefen(ls, QStringLiteral("pain.008.001.08"), fehler)) << fehler.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(l.SEPALastschriftDateiErstellen(dir.filePath(QStringLiteral("alt.xml")), SepaFormat::Alt, kJetzt));
    EXPECT_TRUE(l.FehlerListe.join(QLatin1Char(' ')).contains(QStringLiteral("Auftrag 1 (Kunde): Die BIC fehlt"))) << l.FehlerListe.join(QLatin1Char('\n')).toStdString();

    SepaDokument f;
    f.SEPAUeberweisungenBeginnen(QStringLiteral("Firma"), QStringLiteral("X"), QStringLiteral("DE89370400440532013000"), true,
                                 QStringLiteral("COBADEFFXXX"), kJetzt.date().addDays(1));
    // Four orders with one fault each: an IBAN outside SEPA, a three-letter BIC, a name with no
    // Latin form and an oversized amount. Each must produce its own numbered message.
    f.SEPAUeberweisungHinzufuegen(QString(), QStringLiteral("BR1800360305000010009795493C1"), QString(), QStringLiteral("x"), QStringLiteral("Rio"), 1.0_eur);
    f.SEPAUeberweisungHinzufuegen(QString(), QStringLiteral("DE02120300000000202051"), QStringLiteral("XYZ"), QStringLiteral("x"), QStringLiteral("B"), 1.0_eur);
    f.SEPAUeberweisungHinzufuegen(QString(), QStringLiteral("DE02120300000000202051"), QString(), QStringLiteral("x"), QStringLiteral("北京"), 1.0_eur);
    f.SEPAUeberweisungHinzufuegen(QString(), QStringLiteral("DE02120300000000202051"), QString(), QStringLiteral("x"), QStringLiteral("D"),
                                  Cent(100'000'000'000));
    EXPECT_FALSE(f.SEPAUeberweisungsDateiErstellen(dir.filePath(QStringLiteral("f.xml")), SepaFormat::Aktuell, kJetzt));
    EXPECT_EQ(f.FehlerListe.size(), 4) << f.FehlerListe.join(QLatin1Char('\n')).toStdString();
    const QString alle = f.FehlerListe.join(QLatin1Char('\n'));
    EXPECT_TRUE(alle.contains(QStringLiteral("Auftrag 1 (Rio): Die IBAN BR1800360305000010009795493C1 gehört zu keinem Land des SEPA-Raums.")));
    EXPECT_TRUE(alle.contains(QStringLiteral("Auftrag 2 (B): Die BIC XYZ ist ungültig.")));
    // Order 3's cleaned name is empty, so its message carries no name in parentheses.
    EXPECT_TRUE(alle.contains(QStringLiteral("Auftrag 3: Der Name")));
    EXPECT_TRUE(alle.contains(QStringLiteral("Auftrag 4 (D): Der Betrag 1.000.000.000,00")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("f.xml"))));

    // Two files in the same second still differ.
    EXPECT_NE(SepaKennung(kJetzt), SepaKennung(kJetzt));
    EXPECT_LE(SepaKennung(kJetzt).size(), 35);
}

// The current versions are also checked against the German banks' subset;
// what it refuses is named in German with order and field, never in the engine's English.
TEST(SepaDatei, BankenregelnAufDeutsch)
{
    QTemporaryDir dir;
    SepaDokument d = ueberweisungen(kJetzt.date().addDays(1));
    // '#' in the payment information ID and '~' in the second end-to-end ID pass the ISO schema
    // but not the banks' subset.
    d.PaymentInformation.PaymentInformationID = QStringLiteral("ZV#17");
    d.CreditTransferTransactions[1].EndToEndIdentificationID = QStringLiteral("R~1");
    // The ISO schema alone takes both.
    QStringList iso;
    EXPECT_TRUE(XsdPruefen(d.UeberweisungXml(SepaFormat::Aktuell, kJetzt), QStringLiteral("pain.001.001.09"), iso));
    // Writing also applies the subset, so the file is refused. Each message names the header part,
    // or the order with its cleaned name, plus the field path.
    EXPECT_FALSE(d.SEPAUeberweisungsDateiErstellen(dir.filePath(QStringLiteral("x.xml")), SepaFormat::Aktuell, kJetzt));
    const QString alle = d.FehlerListe.join(QLatin1Char('\n'));
    EXPECT_TRUE(alle.contains(QStringLiteral("Kopf- und Auftraggeberdaten, Feld PmtInf/PmtInfId: Der Wert \"ZV#17\" enthält nicht zulässige Zeichen")))
        << alle.toStdString();
    EXPECT_TRUE(alle.contains(QStringLiteral("Auftrag 2 (Mueller  Soehne GmbH), Feld PmtId/EndToEndId: Der Wert \"R~1\"")))
        << alle.toStdString();
    // No engine terms such as facet or Element leak into the messages.
    EXPECT_FALSE(alle.contains(QStringLiteral("facet"))) << alle.toStdString();
    EXPECT_FALSE(alle.contains(QStringLiteral("Element"))) << alle.toStdString();
    // The engine's texts in German.
    EXPECT_EQ(XsdMeldungDeutsch(QStringLiteral("Element '{urn:x}Nm': [facet 'maxLength'] The value 'abc' has a length of '71'; "
                                               "this exceeds the allowed maximum length of '70'.")),
              QStringLiteral("Der Wert ist mit 71 Zeichen zu lang (höchstens 70)."));
    // Translations keep the numbers from length errors and name the expected element by its local
    // name, without the namespace.
    EXPECT_EQ(XsdMeldungDeutsch(QStringLiteral("Element '{urn:x}Foo': This element is not expected. Expected is ( {urn:x}Nm ).")),
              QStringLiteral("Das Feld ist an dieser Stelle nicht erlaubt; erwartet wird Nm."));
}

} // namespace
} // namespace kivo
