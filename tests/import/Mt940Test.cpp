#include "import/Mt940Leser.h"
#include "TestHilfen.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace kivo;

namespace {

QByteArray lesen(const QString& name)
{
    QFile f(QStringLiteral(KIVO_TESTDATEN "/mt940/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint64 cent(const QString& betrag)
{
    return qRound64(betrag.toDouble() * 100.0);
}

} // namespace

// Real statement files against the values another reader asserts: number of
// transactions, each amount (as written), value date and mark, and the sums
// of receipts and payments with reversals of credits as payments.
TEST(Mt940, EchteDateienWieErwartet)
{
    struct Fall {
        const char* name;
        int anzahl;
    };
    const Fall faelle[] = {{"betterplace_sepa_mt9401", 97}, {"betterplace_sepa_snippet", 11}, {"betterplace_with_binary_character", 4},
                           {"cmxl_mt940", 16},           {"self-provided_gv_codes", 2},    {"self-provided_details_60-63", 1},
                           {"betterplace_empty_entry_date", 1}, {"self-provided_sparkassen", -1}};
    for (const Fall& f : faelle) {
        const QString name = QString::fromLatin1(f.name);
        const Mt940Datei datei = Mt940Lesen(lesen(name + QStringLiteral(".sta")));
        const QJsonArray erwartet = QJsonDocument::fromJson(lesen(name + QStringLiteral(".expected.json"))).object().value(QStringLiteral("transactions")).toArray();
        if (f.anzahl >= 0) {
            EXPECT_EQ(erwartet.size(), f.anzahl) << f.name;
        }
        ASSERT_EQ(datei.umsaetze.size(), erwartet.size()) << f.name;
        EXPECT_EQ(datei.unlesbar, 0) << f.name;
        for (int i = 0; i < erwartet.size(); ++i) {
            const QJsonObject e = erwartet[i].toObject();
            const Mt940Umsatz& u = datei.umsaetze[i];
            EXPECT_EQ(u.betrag.cent(), qAbs(cent(e.value(QStringLiteral("amount")).toObject().value(QStringLiteral("amount")).toString())))
                << f.name << " #" << i;
            EXPECT_EQ(u.valuta, QDate::fromString(e.value(QStringLiteral("date")).toString(), Qt::ISODate)) << f.name << " #" << i;
            EXPECT_EQ(u.kennzeichen, e.value(QStringLiteral("status")).toString()) << f.name << " #" << i;
            if (e.contains(QStringLiteral("guessed_entry_date"))) {
                EXPECT_EQ(u.buchungstag, QDate::fromString(e.value(QStringLiteral("guessed_entry_date")).toString(), Qt::ISODate))
                    << f.name << " #" << i;
            }
        }
    }
}

// With reversals signed as they move money, every statement's running
// balance ends at the closing balance the bank states.
TEST(Mt940, SchlusssaldenStimmen)
{
    const Mt940Datei datei = Mt940Lesen(lesen(QStringLiteral("betterplace_sepa_mt9401.sta")));
    ASSERT_EQ(datei.schlusssalden.size(), 26);   // closing balances of every sheet (62M) and statement (62F)
    for (const auto& s : datei.schlusssalden)
        EXPECT_EQ(s.errechnet, s.angegeben);
    EXPECT_TRUE(SaldoHinweise(datei).isEmpty());
}

// Field 25 in every form German banks write it, and IBAN or BIC/IBAN.
TEST(Mt940, KontoAusFeld25)
{
    struct Fall {
        const char* feld;
        const char* blz;
        const char* konto;
    };
    const Fall faelle[] = {{"20752041/0291593375", "20752041", "0291593375"},
                           {"20041111/369300900EUR", "20041111", "369300900"},
                           {"DE89370400440532013000", "37040044", "532013000"},
                           {"DE89370400440532013000EUR", "37040044", "532013000"},
                           {"COBADEFFXXX/DE89370400440532013000", "37040044", "532013000"},
                           {"50880050 0194787400888", "50880050", "0194787400888"}};
    for (const Fall& f : faelle) {
        const auto [blz, konto] = Mt940Konto(QString::fromLatin1(f.feld));
        EXPECT_EQ(blz, QString::fromLatin1(f.blz)) << f.feld;
        EXPECT_EQ(konto, QString::fromLatin1(f.konto)) << f.feld;
    }
}

// A hand-made statement: Windows-1252 umlauts, an IBAN in 25, a line break
// before the amount, details over several lines with subfields, an entry
// date across the year end, one decimal, 30 February, a reversal of a credit.
TEST(Mt940, DeutscheBesonderheiten)
{
    const QByteArray roh = QByteArray(":20:STARTUMS\r\n:25:DE89370400440532013000\r\n:28C:00012/001\r\n:60F:C251230EUR1000,00\r\n"
                                      ":61:2512301230CR\r\n30,0N062NONREF\r\n:86:166?00GUTSCHRIFT?20Rechnung 4711 M\xFC"
                                      "ller\r\n?21Dank?32M\xDC" "LLER GMBH\r\n"
                                      ":61:2601021231D12,NMSCNONREF\r\n:86:105?00LASTSCHRIFT?20Miete\r\n"
                                      ":61:2602300230D5,00NMSCNONREF\r\n:86:105?00LASTSCHRIFT\r\n"
                                      ":61:2601050105RC2,50NMSCNONREF\r\n:86:117?00STORNO\r\n-\r\n");
    const Mt940Datei d = Mt940Lesen(roh);
    ASSERT_EQ(d.umsaetze.size(), 4);
    const Mt940Umsatz& a = d.umsaetze[0];
    EXPECT_EQ(a.bankleitzahl, QStringLiteral("37040044"));
    EXPECT_EQ(a.kontonummer, QStringLiteral("532013000"));
    EXPECT_EQ(a.auszugsnummer, QStringLiteral("00012"));
    EXPECT_EQ(a.kennzeichen, QStringLiteral("C"));
    EXPECT_EQ(a.betrag, Cent(3000));
    EXPECT_EQ(a.feld(20), QStringLiteral("Rechnung 4711 Müller"));
    EXPECT_EQ(a.feld(32), QStringLiteral("MÜLLER GMBH"));
    EXPECT_EQ(a.geschaeftsvorfall, QStringLiteral("166"));
    EXPECT_EQ(a.saldo, Cent(103000));
    EXPECT_EQ(d.umsaetze[1].buchungstag, QDate(2025, 12, 31));   // value 2 January, booked the day before
    EXPECT_EQ(d.umsaetze[1].betrag, Cent(1200));
    EXPECT_FALSE(d.umsaetze[2].valuta.isValid());                 // 30 February
    EXPECT_TRUE(d.umsaetze[3].ausgabe());
    EXPECT_EQ(d.umsaetze[3].saldo, Cent(103000 - 1200 - 500 - 250));
    // 30 February as value and entry date: no date to book it on, named.
    EXPECT_EQ(d.unlesbar, 1);
    EXPECT_EQ(d.unlesbareZeilen, QStringList{QStringLiteral("Zeile 11: Der Umsatz hat kein gültiges Datum.")});
}

// Broken input is counted or ignored, never fatal.
TEST(Mt940, KaputteEingaben)
{
    for (const QByteArray& roh : {QByteArray(), QByteArray("\x00\x01\x02garbage\xff", 12), QByteArray(":61:\r\n:86:?00X\r\n"),
                                  QByteArray(":20:X\r\n:25:1/2\r\n:61:2601\r\n")}) {
        const Mt940Datei d = Mt940Lesen(roh);
        for (const Mt940Umsatz& u : d.umsaetze)
            EXPECT_TRUE(u.betrag.istNull());
    }
    EXPECT_EQ(Mt940Lesen(":20:X\r\n:61:2601\r\n").unlesbar, 1);
}
