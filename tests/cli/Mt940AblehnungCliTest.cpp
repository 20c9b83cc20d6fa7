/*
 * Feeds hand-built MT940 and MT942 files to the kivo-cli import for booking area 2 and month
 * 03.2026, then counts the rows in the Erfassungen_Import table of the b1/50240 data file after
 * each run. The four faulty files are checked one at a time against their German line-numbered
 * message and an empty pool. The interim report runs first without and then with --fragen ja.
 * Every step reads the same pool the earlier steps filled, so the count must climb from 0 to 1 to
 * 2 in exactly this order.
 */
#include "storage/Datenbank.h"
#include "storage/Pfade.h"
#include "CliHilfen.h"

namespace {
const QByteArray kKopf = ":20:STARTUMS\r\n:25:37050198/12071953\r\n:28C:00003/001\r\n";
// One credit turnover with its detail line; in the accepted MT942 file it is the only turnover,
// which is why that import adds exactly one pool row.
const QByteArray kUmsatz = ":61:2603020302CR100,00NTRFNONREF\r\n:86:166?00GUTSCHRIFT?32MUELLER\r\n";
} // namespace

// A file that cannot be read right is refused whole with a German reason
// naming the line (exit 1, nothing in the pool); an interim report (MT942)
// is taken only when the user confirms it; a statement naming the account
// number alone is the area's when no other area has that number.
TEST_F(CliTest, Mt940AblehnenOderNachFrage)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    // Opens the data file anew on every call, so each check sees what the preceding CLI process
    // left behind.
    const auto poolZeilen = [&] {
        auto db = storage::Datenbank::oeffnen(storage::DatenDateiName(root + QLatin1Char('/'), QStringLiteral("b1"), QStringLiteral("50240")),
                                              test::kPasswort);
        return db->einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import")).toInt();
    };
    // Writes the content under the given name and imports it into area 2 for 03.2026. Extra
    // arguments such as --fragen ja come after the login, and the password goes on standard input.
    const auto import = [&](const char* name, const QByteArray& inhalt, const QStringList& mehr = {}) {
        return kivoCli(QStringList{QStringLiteral("import"), QStringLiteral("--erfassungsbereich"), QStringLiteral("2"), QStringLiteral("--monat"),
                                   QStringLiteral("03.2026"), QStringLiteral("--datei"), schreiben(QString::fromLatin1(name), inhalt)}
                           + anmeldung + mehr,
                       "geheim\n");
    };
    struct Fall {
        const char* name;
        QByteArray inhalt;
        const char* meldung;
    };
    const Fall abgelehnt[] = {
        {"usd.sta", kKopf + ":60F:C260301USD0,00\r\n" + kUmsatz + ":62F:C260302USD100,00\r\n-\r\n", "Zeile 4: Der Auszug ist in der Währung USD geführt"},
        {"kurz.sta", kKopf + ":60F:C260301EUR0,00\r\n" + kUmsatz, "Zeile 1: Der Auszug 00003 endet ohne Schlusssaldo"},
        {"gross.sta", kKopf + ":60F:C260301EUR0,00\r\n:61:2603020302C999999999999999,99NTRFNONREF\r\n:62F:C260302EUR0,00\r\n-\r\n",
         "Zeile 5: Der Betrag 999.999.999.999.999,99 ist größer"},
        {"datum.sta", kKopf + ":60F:C260301EUR0,00\r\n" + kUmsatz + ":61:2602300230D5,00NMSCNONREF\r\n:62F:C260302EUR95,00\r\n-\r\n",
         "Zeile 7: Der Umsatz hat kein gültiges Datum."},
    };
    for (const Fall& f : abgelehnt) {
        // Even with --fragen ja, each file must end with exit 1 and leave the pool at zero, so a
        // single bad line refuses the whole file.
        const Lauf l = import(f.name, f.inhalt, {QStringLiteral("--fragen"), QStringLiteral("ja")});
        EXPECT_EQ(l.rc, 1) << f.name;
        // The message may come on either stream, so both are searched.
        EXPECT_TRUE((l.aus + l.err).contains(QString::fromUtf8(f.meldung))) << f.name << ": " << (l.aus + l.err).toStdString();
        EXPECT_EQ(poolZeilen(), 0) << f.name;
    }
    const QByteArray mt942 = kKopf + ":34F:EURD0,00\r\n:13D:2603021730+0100\r\n" + kUmsatz + ":90C:1EUR100,00\r\n-\r\n";
    // Without --fragen the interim report is not taken: exit 1, a notice on standard output, and
    // still no pool row.
    Lauf l = import("mt942.sta", mt942);
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Umsatzmeldung (MT942)"))) << l.aus.toStdString();
    EXPECT_EQ(poolZeilen(), 0);
    // The same file with confirmation is taken, and its single turnover becomes the first pool
    // row.
    l = import("mt942.sta", mt942, {QStringLiteral("--fragen"), QStringLiteral("ja")});
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(poolZeilen(), 1);

    // The account line holds only the number 0012071953, which matches area 2 while no other area
    // has it; its debit turnover becomes the second pool row.
    l = import("nurkonto.sta", ":20:STARTUMS\r\n:25:0012071953\r\n:28C:00004/001\r\n:60F:C260301EUR0,00\r\n:61:2603050305D10,00NDDTNONREF\r\n"
                               ":86:105?00LASTSCHRIFT\r\n:62F:D260305EUR10,00\r\n-\r\n");
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Datensätze für eine Bankverbindung."))) << l.aus.toStdString();
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(poolZeilen(), 2);
}
