#include "import/Mt940Leser.h"
#include "TestHilfen.h"

#include <QFile>

using namespace kivo;

namespace {
Mt940Datei datei(const char* name)
{
    QFile f(QStringLiteral(KIVO_TESTDATEN "/mt940/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return Mt940Lesen(f.readAll());
}
} // namespace

// Files that cannot be read right are refused whole, each reason naming its line.
TEST(Mt940Fehler, DateiWirdGanzAbgelehnt)
{
    struct Fall {
        const char* name;
        const char* fehler;
    };
    const Fall faelle[] = {
        {"betrag_zu_gross.sta", "Zeile 5: Der Betrag 999.999.999.999.999,99 ist größer als der größte Betrag, den das Programm führt (999.999.999.999,99)."},
        {"abgeschnitten.sta", "Zeile 1: Der Auszug 00001 endet ohne Schlusssaldo; die Datei ist unvollständig."},
        {"usd.sta", "Zeile 4: Der Auszug ist in der Währung USD geführt; übernommen werden nur Auszüge in EUR."},
    };
    for (const Fall& f : faelle) {
        const Mt940Datei d = datei(f.name);
        ASSERT_FALSE(d.fehler.isEmpty()) << f.name;
        EXPECT_EQ(d.fehler.first(), QString::fromUtf8(f.fehler)) << f.name;
    }
    EXPECT_EQ(Mt940Lesen(":20:X\r\n:25:20041111/369300900USD\r\n").fehler,
              QStringList{QStringLiteral("Zeile 2: Der Auszug ist in der Währung USD geführt; übernommen werden nur Auszüge in EUR.")});
    EXPECT_TRUE(Mt940Lesen(":20:X\r\n:25:20041111/369300900EUR\r\n").fehler.isEmpty());
    for (const char* gut : {"mehrseitig.sta", "umbruch_86.sta", "ns_und_60_63.sta", "cp850.sta", "mt942.sta", "doppelt.sta"})
        EXPECT_TRUE(datei(gut).fehler.isEmpty()) << gut;
}

// The running balance goes on across sheets; each intermediate closing
// balance is checked like the final one.
TEST(Mt940Fehler, MehrseitigerAuszug)
{
    const Mt940Datei d = datei("mehrseitig.sta");
    ASSERT_EQ(d.umsaetze.size(), 2);
    EXPECT_EQ(d.umsaetze[1].saldo, Cent(12000));
    EXPECT_EQ(d.umsaetze[1].blattnummer, QStringLiteral("002"));
    ASSERT_EQ(d.schlusssalden.size(), 2);
    for (const auto& s : d.schlusssalden)
        EXPECT_EQ(s.angegeben, s.errechnet);
    EXPECT_TRUE(SaldoHinweise(d).isEmpty());
    // A sheet whose stated intermediate balance is wrong is reported.
    QFile f(QStringLiteral(KIVO_TESTDATEN "/mt940/mehrseitig.sta"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray roh = f.readAll().replace(":62M:C260302EUR150,00", ":62M:C260302EUR151,00");
    EXPECT_EQ(SaldoHinweise(Mt940Lesen(roh)).size(), 1);
}

// ":" and "86:" on two lines are one tag; a wrapped time ":26:37" inside
// field 86 is text; :NS: lines belong to no field; ?60-?63 continue the purpose.
TEST(Mt940Fehler, FeldgrenzenUndZusatzfelder)
{
    const Mt940Datei a = datei("umbruch_86.sta");
    ASSERT_EQ(a.umsaetze.size(), 1);
    EXPECT_EQ(a.umsaetze[0].feld(0), QStringLiteral("GUTSCHRIFT"));
    EXPECT_EQ(a.umsaetze[0].feld(20), QStringLiteral("Kasse T16:26:37 Filiale 4"));
    EXPECT_EQ(a.umsaetze[0].feld(32), QStringLiteral("MUELLER"));

    const Mt940Datei b = datei("ns_und_60_63.sta");
    ASSERT_EQ(b.umsaetze.size(), 1);
    EXPECT_EQ(b.umsaetze[0].feld(32), QStringLiteral("MUELLER"));
    EXPECT_EQ(b.umsaetze[0].verwendung(), (QStringList{QStringLiteral("Rechnung 1"), QStringLiteral("Teil zwei"), QStringLiteral("Teil drei")}));
}

// 30 February as value date: the valid entry date books it; with no valid
// date the line is faulty and named, its amount still in the balance.
TEST(Mt940Fehler, UnmoeglichesDatum)
{
    const Mt940Datei d = datei("datum_30_februar.sta");
    ASSERT_EQ(d.umsaetze.size(), 2);
    EXPECT_EQ(d.umsaetze[0].buchungstag, QDate(2016, 3, 1));
    EXPECT_FALSE(d.umsaetze[1].buchungstag.isValid());
    EXPECT_EQ(d.unlesbar, 1);
    EXPECT_EQ(d.unlesbareZeilen, QStringList{QStringLiteral("Zeile 7: Der Umsatz hat kein gültiges Datum.")});
    EXPECT_TRUE(SaldoHinweise(d).isEmpty());
}

// CP850 umlauts, and UTF-8 with one stray Latin-1 byte: each line as written.
TEST(Mt940Fehler, Zeichensaetze)
{
    EXPECT_EQ(datei("cp850.sta").umsaetze.value(0).feld(20), QStringLiteral("Grüße aus Köln"));
    EXPECT_EQ(datei("cp850.sta").umsaetze.value(0).feld(32), QStringLiteral("MÜLLER"));
    const Mt940Datei g = datei("gemischt.sta");
    EXPECT_EQ(g.umsaetze.value(0).feld(20), QStringLiteral("Grüße aus Köln"));
    EXPECT_EQ(g.umsaetze.value(0).feld(32), QStringLiteral("MÜLLER"));
    EXPECT_EQ(Mt940Text(QByteArray("Gr\xc3\xbc\xc3\x9f" "e\n\xdc" "ber\n")), QStringLiteral("Grüße\nÜber\n"));
}

// Foreign IBANs and account numbers without bank code in field 25.
TEST(Mt940Fehler, KontenOhneDeutscheBankleitzahl)
{
    EXPECT_EQ(datei("ausland_iban.sta").umsaetze.value(0).kontonummer, QStringLiteral("CH9300762011623852957"));
    EXPECT_TRUE(datei("ausland_iban.sta").umsaetze.value(0).bankleitzahl.isEmpty());
    EXPECT_EQ(datei("nur_kontonummer.sta").umsaetze.value(0).kontonummer, QStringLiteral("1222333444"));
    EXPECT_TRUE(datei("nur_kontonummer.sta").umsaetze.value(0).bankleitzahl.isEmpty());
    EXPECT_EQ(Mt940Konto(QStringLiteral("ABNANL2A/NL91ABNA0417164300")), (std::pair{QString(), QStringLiteral("NL91ABNA0417164300")}));
}

// An MT942 says what it is; a statement repeated in the file is taken once.
TEST(Mt940Fehler, ZwischenmeldungUndDoppelteAuszuege)
{
    const Mt940Datei z = datei("mt942.sta");
    EXPECT_TRUE(z.zwischenmeldung);
    EXPECT_EQ(z.umsaetze.size(), 1);
    EXPECT_FALSE(datei("mehrseitig.sta").zwischenmeldung);
    const Mt940Datei d = datei("doppelt.sta");
    EXPECT_EQ(d.doppelt, 1);
    ASSERT_EQ(d.umsaetze.size(), 2);
    EXPECT_EQ(d.umsaetze[0].auszugsnummer, QStringLiteral("00005"));
    EXPECT_EQ(d.umsaetze[1].auszugsnummer, QStringLiteral("00006"));
    EXPECT_EQ(d.schlusssalden.size(), 2);
    // Two sheets numbered alike on one day but with other balances are both taken.
    const QByteArray blatt = ":20:X\r\n:25:37040044/0532013000\r\n:28:1/1\r\n:60F:C260302EUR0,00\r\n:61:2603020302C5,00NTRFNONREF\r\n:62M:C260302EUR5,00\r\n"
                             ":20:X\r\n:25:37040044/0532013000\r\n:28:1/1\r\n:60M:C260302EUR5,00\r\n:61:2603020302C5,00NTRFNONREF\r\n:62F:C260302EUR10,00\r\n";
    EXPECT_EQ(Mt940Lesen(blatt).doppelt, 0);
    EXPECT_EQ(Mt940Lesen(blatt).umsaetze.size(), 2);
}
