// A new user's first bookings on the sample data through the command-line
// program: automatic accounts get their own key, the sample text keys give
// complete invoices, and the first payment run writes a SEPA file only.
#include "cli/CliHilfen.h"
#include "storage/Abfrage.h"
#include "storage/Datenbank.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace {

// A fresh sample company for every test, plus the sign-in list that every `cli` call appends.
class BeispieldatenCliTest : public CliTest {
protected:
    // The setup helper only returns on a failed ASSERT, so the wrapper stops the test too instead
    // of running on a half-built root.
    void SetUp() override
    {
        root = pfad(QStringLiteral("kivo"));
        ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
        anmeldung = anmeldungFuer(root);
    }
    // Sign-in options go after the command's own options, and the password goes in on stdin.
    Lauf cli(const QStringList& argumente) { return kivoCli(argumente + anmeldung, "geheim\n"); }
    // Two days before today as dd.MM.yyyy. The month it falls in moves with the test date.
    QString tag() const { return QDate::currentDate().addDays(-2).toString(QStringLiteral("dd.MM.yyyy")); }
    // Opens the company file anew on each call, reads only the first result row and takes columns
    // 0 to 2 as text. If no row matches, the list is empty.
    QVariantList zeile(const QString& sql)
    {
        auto db = storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/50240/daten.mdb"), test::kPasswort);
        storage::Abfrage a(*db, sql);
        QVariantList werte;
        if (a.naechste())
            for (int i = 0; i < 3; ++i)
                werte << a.text(i);
        return werte;
    }
    // First column of the first row of `sql` as an integer, read from a newly opened company file.
    qint64 zahl(const QString& sql)
    {
        auto db = storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/50240/daten.mdb"), test::kPasswort);
        return db->einzelwert(sql).toLongLong();
    }
    QString root;
    QStringList anmeldung;
};

TEST_F(BeispieldatenCliTest, AutomatikkontoBekommtSeinenSchluessel)
{
    const QStringList kasse = {QStringLiteral("buchen"), QStringLiteral("--erfassungsbereich"), QStringLiteral("1"), QStringLiteral("--datum"), tag(),
                               QStringLiteral("--gkonto"), QStringLiteral("4300"), QStringLiteral("--betrag"), QStringLiteral("10,70"),
                               QStringLiteral("--seite"), QStringLiteral("E"), QStringLiteral("--text"), QStringLiteral("Brot")};
    // Without a key: the key of the 7 % account.
    Lauf l = cli(kasse);
    // Exit code 0 on the first booking; stderr is printed if it fails.
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // The tax key is stored as text, so the test compares it with the string "2".
    EXPECT_EQ(zeile(QStringLiteral("SELECT Steuer FROM Erfassungen WHERE GKonto=4300")).value(0).toString(), QStringLiteral("2"));
    // A contradicting key is refused without confirmation, nothing is stored.
    l = cli(kasse + QStringList{QStringLiteral("--steuer"), QStringLiteral("3")});
    // Code 1 and a message naming the automatic account; the count staying at 1 shows this run
    // stored nothing.
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Automatikkonto"))) << l.err.toStdString();
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE GKonto=4300")), 1);
    // Confirmed, it is stored as typed.
    l = cli(kasse + QStringList{QStringLiteral("--steuer"), QStringLiteral("3"), QStringLiteral("--fragen"), QStringLiteral("ja")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // Only the confirmed booking has tax key 3, so exactly one row matches.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE GKonto=4300 AND Steuer='3'")), 1);
}

TEST_F(BeispieldatenCliTest, TextschluesselGebenVollstaendigeRechnungenUndSepaLauf)
{
    // --bankeinzug as the partner's payment data have it.
    struct Fall { const char* bereich; const char* ts; const char* rechnr; int konto; const char* steuer; const char* einzug; };
    // Each case gives area, text key, invoice number, expected account, expected tax key and the
    // direct-debit flag. Only LINDE and SWK are marked for direct debit.
    const Fall faelle[] = {{"3", "MUEHLE", "M-1", 5300, "8", "nein"}, {"4", "LINDE", "L-1", 4400, "3", "ja"}, {"5", "SWK", "S-1", 6325, "9", "ja"}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ts);
        const Lauf l = cli({QStringLiteral("buchen"), QStringLiteral("--erfassungsbereich"), QString::fromLatin1(f.bereich), QStringLiteral("--datum"),
                            tag(), QStringLiteral("--ts"), QString::fromLatin1(f.ts), QStringLiteral("--betrag"), QStringLiteral("214,00"),
                            QStringLiteral("--rechnr"), QString::fromLatin1(f.rechnr), QStringLiteral("--text"), QStringLiteral("Rechnung"),
                            QStringLiteral("--bankeinzug"), QString::fromLatin1(f.einzug)});
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
        // The invoice numbers differ per case, so the query finds the booking this case just made.
        const QVariantList z = zeile(QStringLiteral("SELECT Konto, Steuer, GKonto FROM Erfassungen WHERE Rechnungsnummer='%1'").arg(QLatin1String(f.rechnr)));
        // Guards the index access on the next lines.
        ASSERT_EQ(z.size(), 3);
        EXPECT_EQ(z[0].toString(), QString::number(f.konto));
        EXPECT_EQ(z[1].toString(), QString::fromLatin1(f.steuer));
    }
    // The company starts converted: its first direct-debit run writes the SEPA file only, without asking for the conversion.
    ASSERT_EQ(cli({QStringLiteral("firmendaten"), QStringLiteral("--glaeubiger-id"), QStringLiteral("DE98ZZZ09999999999")}).rc, 0);
    const QString ordner = pfad(QStringLiteral("zv"));
    const Lauf l = cli({QStringLiteral("zahllauf"), QStringLiteral("--art"), QStringLiteral("kunden"), QStringLiteral("--ausfuehren"),
                        QStringLiteral("ja"), QStringLiteral("--verzeichnis"), ordner});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString() << l.aus.toStdString();
    // The run's output must show the sum as -214,00.
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Summe -214,00"))) << l.aus.toStdString();
    EXPECT_TRUE(QFile::exists(ordner + QStringLiteral("/sepa.xml")));
    // No DTAUS file next to the SEPA file, and no conversion question on stderr.
    EXPECT_FALSE(QFile::exists(ordner + QStringLiteral("/dtaus1")));
    EXPECT_FALSE(l.err.contains(QStringLiteral("SEPA Umstellung"))) << l.err.toStdString();
}

} // namespace
