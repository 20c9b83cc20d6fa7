// A damaged company file seen from the command line: "check" reports it
// (it said "in Ordnung"), and "sicherung" fails naming it while the last
// good backup stays.
#include "cli/CliHilfen.h"
#include "storage/Datenbank.h"

#include <QFile>

class SicherungCliTest : public CliTest {};

TEST_F(SicherungCliTest, BeschaedigteDatenbankImCheckUndInDerSicherung)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    Lauf l = kivoCli({QStringLiteral("check"), QStringLiteral("--root"), root});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Datenbank daten/b1/50240/daten.mdb: in Ordnung"))) << l.aus.toStdString();
    const QString datei = pfad(QStringLiteral("sich/b1.dasi"));
    l = kivoCli(QStringList{QStringLiteral("sicherung"), QStringLiteral("--datei"), datei} + anmeldung, "geheim\n");
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    QFile gut(datei);
    ASSERT_TRUE(gut.open(QIODevice::ReadOnly));
    const QByteArray vorher = gut.readAll();
    gut.close();

    // A page in the middle of the bookings: the file still opens, only reading all of it shows the damage.
    const QString daten = root + QStringLiteral("/daten/b1/50240/daten.mdb");
    {
        auto db = storage::Datenbank::oeffnen(daten, test::kPasswort);
        storage::Transaktion t(*db);
        for (int i = 1000; i < 4000; ++i)
            db->ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, Betrag, "
                                          "Buchungsseite, Buchungstext) VALUES (?, 1, ?, -1, 1600, 8400, 10.0, 'E', ?)"),
                           {i, QDate(2026, 3, 1), QString(120, QLatin1Char('x'))});
        t.bestaetigen();
    }
    QFile db(daten);
    ASSERT_TRUE(db.open(QIODevice::ReadWrite));
    ASSERT_GT(db.size(), 200 * 4096);
    db.seek((db.size() / 2 / 4096) * 4096 + 1000);
    db.write(QByteArray(64, '\x5a'));
    db.close();

    l = kivoCli({QStringLiteral("check"), QStringLiteral("--root"), root});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Datenbank daten/b1/50240/daten.mdb: Fehler"))) << l.aus.toStdString();
    EXPECT_TRUE(l.err.contains(QStringLiteral("beschädigt"))) << l.err.toStdString();

    // Replacing the file after the question: the damage stops it before the good archive is touched.
    l = kivoCli(QStringList{QStringLiteral("sicherung"), QStringLiteral("--datei"), datei, QStringLiteral("--fragen"), QStringLiteral("ja")} + anmeldung,
                "geheim\n");
    EXPECT_NE(l.rc, 0);
    EXPECT_TRUE((l.aus + l.err).contains(QStringLiteral("daten.mdb"))) << (l.aus + l.err).toStdString();
    ASSERT_TRUE(gut.open(QIODevice::ReadOnly));
    EXPECT_EQ(gut.readAll(), vorher);
}
