// DTAUS files: field formats, extensions over several parts, control sums,
// and the reference files reproduced from the data they hold.
#include "payments/Dtaus.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestHilfen.h"

namespace kivo {
namespace {

// Reads a reference file from the test-data directory. On failure it records an error and returns
// the empty contents.
QByteArray lesen(const QString& name)
{
    QFile f(QStringLiteral(KIVO_TESTDATEN "/dtaus/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// Starts a file with the A record of one fixed orderer and a date in 2010.
tDTAUSUeberweisung datei(tTransaktion art = tTransaktion::GutschriftenKunde)
{
    tDTAUSUeberweisung d;
    DTAUSSatzA(d, art, QStringLiteral("Gimme your Money AG"), tWaehrung::EURO, QDate(2010, 8, 30), QDate(2010, 8, 30),
               QStringLiteral("7828970037"), QStringLiteral("37040044"));
    return d;
}

TEST(Dtaus, FelderUndLaengen)
{
    tDTAUSUeberweisung d = datei();
    DTAUSSatzC(d, QStringLiteral("Jürgen Weiß & Söhne"), QStringLiteral("37040044"), {}, tWaehrung::EURO, QStringLiteral("51"),
               QStringLiteral("Rechnung 4711!"), QStringLiteral("532013000"), 1234.50_eur, Betrag());
    DTAUSSatzC(d, QStringLiteral("Null"), QStringLiteral("37040044"), {}, tWaehrung::EURO, QStringLiteral("51"), QString(),
               QStringLiteral("1"), Betrag(), Betrag());   // no amount: no record
    DTAUSSatzE(d);
    const QByteArray s = DTAUSDaten(d);
    // 512 bytes are 128 for A, 256 for the one C record and 128 for E; the zero-amount order
    // produced no C record.
    ASSERT_EQ(s.size(), 512);
    const QByteArray c = s.mid(128, 256);
    // 187 is the length of a C record without extensions.
    EXPECT_EQ(c.left(4), "0187");
    EXPECT_EQ(c.mid(21, 10), "0532013000");
    EXPECT_EQ(c.mid(44, 5), "51000");
    EXPECT_EQ(c.mid(50, 11), "00000000000");
    // 1234,50 written as 123450 cent, zero-padded to 11 digits.
    EXPECT_EQ(c.mid(79, 11), "00000123450");
    // Names are uppercased, umlauts and ß are spelled out, and the field is padded to 27
    // characters.
    EXPECT_EQ(c.mid(93, 27), "JUERGEN WEISS & SOEHNE     ");
    EXPECT_EQ(c.mid(155, 27), "RECHNUNG 4711              ");
    // The E record counts one C record, and its sum repeats the 123450 cent.
    EXPECT_EQ(s.mid(384 + 10, 7), "0000001");
    EXPECT_EQ(s.mid(384 + 64, 13), "0000000123450");
    // Characters without a spelling, such as "!" and "€", are dropped.
    EXPECT_EQ(DTAUSText(QStringLiteral("äöü ß x!€")), QStringLiteral("AEOEUE SS X"));

    // An amount wider than its field is refused, not cut while the sum keeps it.
    tDTAUSUeberweisung gross = datei();
    DTAUSSatzC(gross, QStringLiteral("Gross"), QStringLiteral("37040044"), {}, tWaehrung::EURO, QStringLiteral("51"), QStringLiteral("X"),
               QStringLiteral("1"), Cent(100'000'000'000), Betrag());
    DTAUSSatzE(gross);
    // The refused order is reported with its number, its name and the formatted amount.
    ASSERT_EQ(DTAUSFehler(gross).size(), 1);
    EXPECT_TRUE(DTAUSFehler(gross).first().startsWith(QStringLiteral("Auftrag 1 (GROSS): Der Betrag 1.000.000.000,00 €"))) << DTAUSFehler(gross).first().toStdString();
    QTemporaryDir ablage;
    // A file with errors is not written at all.
    EXPECT_FALSE(DTAUSDateiSchreiben(gross, ablage.filePath(QStringLiteral("dtaus0"))));
    EXPECT_FALSE(QFile::exists(ablage.filePath(QStringLiteral("dtaus0"))));
    EXPECT_TRUE(DTAUSFehler(d).isEmpty());

    // Three extensions: 274 in the length field, the third in a third part.
    tDTAUSUeberweisung e = datei();
    DTAUSSatzC(e, QStringLiteral("A"), QStringLiteral("1"), {{QStringLiteral("2"), QStringLiteral("EINS")}, {QStringLiteral("2"), QStringLiteral("ZWEI")},
                                                            {QStringLiteral("02"), QStringLiteral("DREI")}},
               tWaehrung::EURO, QStringLiteral("5"), QStringLiteral("X"), QStringLiteral("1"), 1.0_eur, Betrag());
    DTAUSSatzE(e);
    const QByteArray t = DTAUSDaten(e);
    // The C record with three extensions takes three 128-byte parts.
    ASSERT_EQ(t.size(), 128 + 384 + 128);
    // 274 = 187 + 3 × 29, one 29-byte block per extension.
    EXPECT_EQ(t.mid(128, 4), "0274");
    EXPECT_EQ(t.mid(128 + 44, 5), "50000");
    // The second part holds the extension count and the first two extensions; the third starts the
    // third part.
    EXPECT_EQ(t.mid(256 + 57, 2), "03");
    EXPECT_EQ(t.mid(256 + 59, 6), "02EINS");
    EXPECT_EQ(t.mid(384, 6), "02DREI");
    // An orderer account number containing a non-digit throws.
    EXPECT_THROW(DTAUSSatzA(e, tTransaktion::LastschriftenKunde, QStringLiteral("X"), tWaehrung::EURO, QDate(), QDate(),
                            QStringLiteral("12x"), QStringLiteral("1")),
                 std::invalid_argument);

    // Written in one step; a directory that cannot be made leaves nothing behind.
    QTemporaryDir dir;
    // The subdirectory does not exist yet, so the write must create it.
    const QString pfad = dir.filePath(QStringLiteral("unter/dtaus0.txt"));
    ASSERT_TRUE(DTAUSDateiSchreiben(d, pfad));
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), s);
    // A directory that cannot be created makes the write fail.
    EXPECT_FALSE(DTAUSDateiSchreiben(d, QStringLiteral("/proc/kein/ort/dtaus0.txt")));
}

// A file rebuilt from the orderer and payments it holds.
QByteArray nachbauen(const QByteArray& soll)
{
    tDTAUSUeberweisung d;
    // The two letters at offset 5 of the A record select the transaction kind; any other code is
    // read as customer credits.
    const QByteArray art = soll.mid(5, 2);
    const tTransaktion t = art == "LK" ? tTransaktion::LastschriftenKunde : art == "GB" ? tTransaktion::GutschriftenBank
                           : art == "LB" ? tTransaktion::LastschriftenBank : tTransaktion::GutschriftenKunde;
    DTAUSSatzA(d, t, QString::fromLatin1(soll.mid(23, 27)).trimmed(), tWaehrung::EURO,
               QDate::fromString(QString::fromLatin1(soll.mid(95, 8)), QStringLiteral("ddMMyyyy")),
               QDate::fromString(QString::fromLatin1(soll.mid(50, 6)), QStringLiteral("ddMMyy")).addYears(100),
               QString::fromLatin1(soll.mid(60, 10)), QString::fromLatin1(soll.mid(7, 8)));
    int pos = 128;
    // Walks the C records while the byte after the 4-digit length field is 'C'.
    while (soll.at(pos + 4) == 'C') {
        const int laenge = soll.mid(pos, 4).toInt();
        const int anzahl = soll.mid(pos + 128 + 57, 2).toInt();
        tErweiterungen erw;
        for (int i = 0; i < anzahl; ++i) {
            // The first two extensions sit at offsets 59 and 88 of the second part; the rest fill
            // four 29-byte blocks per following part.
            const int teil = i < 2 ? 1 : 2 + (i - 2) / 4;
            const int stelle = i < 2 ? 59 + 29 * i : 29 * ((i - 2) % 4);
            const QByteArray x = soll.mid(pos + 128 * teil + stelle, 29);
            erw.append({QString::fromLatin1(x.left(2)), QString::fromLatin1(x.mid(2)).trimmed()});
        }
        DTAUSSatzC(d, QString::fromLatin1(soll.mid(pos + 93, 27)).trimmed(), QString::fromLatin1(soll.mid(pos + 13, 8)), erw, tWaehrung::EURO,
                   QString::fromLatin1(soll.mid(pos + 44, 2)), QString::fromLatin1(soll.mid(pos + 128 + 27, 27)).trimmed(),
                   QString::fromLatin1(soll.mid(pos + 21, 10)), Cent(soll.mid(pos + 79, 11).toLongLong()), Betrag());
        // Advances by the record's size. With length 274, (274 - 187 - 58 + 115) / 116 = 1, so the
        // record takes 128 × 3 = 384 bytes; up to two extensions it takes 256.
        pos += laenge <= 187 ? 256 : 128 * (2 + (laenge - 187 - 58 + 115) / 116);
    }
    DTAUSSatzE(d);
    return DTAUSDaten(d);
}

// The reference files rebuilt from the payments they contain.
TEST(Dtaus, ReferenzdateienNachbauen)
{
    for (const char* name : {"single_booking_LK.dta", "long_text_3_extensions_LK.dta", "six_bookings_LK.dta"}) {
        SCOPED_TRACE(name);
        const QByteArray soll = lesen(QString::fromLatin1(name));
        // These files leave the first ordering bank of the C records empty and
        // right-align the orderer's name; this program names the orderer's bank and
        // left-aligns every text field. Everything else must match byte for byte.
        QByteArray erwartet = soll;
        for (int p = 128; erwartet.at(p + 4) == 'C';) {
            // Copies the 8-byte bank code from the A record into the C record's empty
            // ordering-bank field.
            erwartet.replace(p + 5, 8, erwartet.mid(7, 8));
            // Left-aligns the 27-byte orderer name in the second part.
            erwartet.replace(p + 128, 27, erwartet.mid(p + 128, 27).trimmed().leftJustified(27, ' '));
            const int laenge = erwartet.mid(p, 4).toInt();
            // Uses the same size rule as nachbauen to reach the next record.
            p += laenge <= 187 ? 256 : 128 * (2 + (laenge - 187 - 58 + 115) / 116);
        }
        EXPECT_EQ(QString::fromLatin1(nachbauen(soll)), QString::fromLatin1(erwartet));
    }
}

TEST(Dtaus, PearDateienByteGenau)
{
    for (const char* name : {"testContent.dta", "testSetExec_date.dta", "testParserBasicCredit.dta", "testParserBasicDebit.dta",
                             "valid_C_record_15_extensions.dta", "testParseExec_Date.dta"}) {
        SCOPED_TRACE(name);
        const QByteArray soll = lesen(QStringLiteral("pear/") + QString::fromLatin1(name));
        // These files must be reproduced exactly, with no adjustments.
        EXPECT_EQ(QString::fromLatin1(nachbauen(soll)), QString::fromLatin1(soll));
    }
}

} // namespace
} // namespace kivo
