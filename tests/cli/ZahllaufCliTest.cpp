// Payment runs through the command-line program: a direct-debit run end to
// end (file valid, bookings, items settled, first then follow-up collection)
// and two workstations paying the same suppliers at once.
#include "cli/CliHilfen.h"
#include "payments/XsdPruefung.h"
#include "storage/Datenbank.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <memory>

namespace {

class ZahllaufCliTest : public CliTest {
protected:
    // Each test gets a fresh sample company under kivo/ and the login arguments for it. zv/ is
    // named as the payment file folder but not created here.
    void SetUp() override
    {
        root = pfad(QStringLiteral("kivo"));
        ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
        anmeldung = anmeldungFuer(root);
        ordner = pfad(QStringLiteral("zv"));
    }
    // Runs the command-line program as the logged-in user, with the password on standard input.
    Lauf cli(const QStringList& argumente) { return kivoCli(argumente + anmeldung, "geheim\n"); }
    // Books an invoice dated two days ago with text Ware. Area 3 uses account 5400 and --steuer 9;
    // any other area uses 4400 and --steuer 3. einzug chooses --bankeinzug ja or nein.
    void buchen(const char* bereich, const char* gkonto, const char* betrag, const char* seite, const char* rechnr, bool einzug)
    {
        const Lauf l = cli({QStringLiteral("buchen"), QStringLiteral("--erfassungsbereich"), QString::fromLatin1(bereich), QStringLiteral("--datum"),
                            QDate::currentDate().addDays(-2).toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("--konto"),
                            QString::fromLatin1(bereich) == QStringLiteral("3") ? QStringLiteral("5400") : QStringLiteral("4400"),
                            QStringLiteral("--gkonto"), QString::fromLatin1(gkonto), QStringLiteral("--betrag"), QString::fromLatin1(betrag),
                            QStringLiteral("--seite"), QString::fromLatin1(seite), QStringLiteral("--steuer"), QString::fromLatin1(bereich) == QStringLiteral("3") ? QStringLiteral("9") : QStringLiteral("3"),
                            QStringLiteral("--text"), QStringLiteral("Ware"), QStringLiteral("--rechnr"), QString::fromLatin1(rechnr),
                            QStringLiteral("--bankeinzug"), einzug ? QStringLiteral("ja") : QStringLiteral("nein"), QStringLiteral("--fragen"),
                            QStringLiteral("ja")});
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    }
    // Builds the arguments for an executed run of the given kind into zv/. The login is left out
    // so the concurrent test can append it itself.
    QStringList lauf(const char* art) const
    {
        return {QStringLiteral("zahllauf"), QStringLiteral("--art"), QString::fromLatin1(art), QStringLiteral("--ausfuehren"), QStringLiteral("ja"),
                QStringLiteral("--verzeichnis"), ordner, QStringLiteral("--fragen"), QStringLiteral("ja")};
    }
    // Reads one value from the company database, opened anew for each query so it sees what
    // finished runs wrote. The value is taken as a whole number, which fits the counts and rounded
    // differences queried here.
    qint64 zahl(const QString& sql)
    {
        auto db = storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/50240/daten.mdb"), test::kPasswort);
        return db->einzelwert(sql).toLongLong();
    }
    // Returns the contents of a file in zv/, or empty if it cannot be opened, so a missing file
    // fails the comparisons instead of aborting the test.
    QByteArray datei(const QString& name)
    {
        QFile f(ordner + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString root, ordner;
    QStringList anmeldung;
};

TEST_F(ZahllaufCliTest, LastschriftlaufVonVorschlagBisFolgelastschrift)
{
    // A creditor identifier and the SEPA conversion are set up first. Then a customer invoice of
    // 238,00 on 20300 is booked for direct debit.
    ASSERT_EQ(cli({QStringLiteral("firmendaten"), QStringLiteral("--glaeubiger-id"), QStringLiteral("DE98ZZZ09999999999")}).rc, 0);
    Lauf l = cli({QStringLiteral("sepa-umstellung")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    ASSERT_NO_FATAL_FAILURE(buchen("4", "20300", "238,00", "E", "A100", true));

    // Without --ausfuehren only the proposal.
    l = cli({QStringLiteral("zahllauf"), QStringLiteral("--art"), QStringLiteral("kunden")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // The proposal line for A100 shows -238,00 and ends in ja. A proposal alone creates no output
    // folder.
    EXPECT_TRUE(l.aus.contains(QStringLiteral("20300;Café am Markt;A100;-238,00;0,00;-238,00;ja"))) << l.aus.toStdString();
    EXPECT_FALSE(QDir(ordner).exists());

    l = cli(lauf("kunden"));
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Sammler 1 erstellt: 1 Posten, Summe -238,00"))) << l.aus.toStdString();
    QByteArray xml = datei(QStringLiteral("sepa.xml"));
    QStringList fehler;
    // The generated file must validate against the pain.008.001.08 schema. FRST marks the first
    // collection under the mandate.
    EXPECT_TRUE(XsdPruefen(xml, QStringLiteral("pain.008.001.08"), fehler)) << fehler.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(xml.contains("<SeqTp>FRST</SeqTp>"));
    EXPECT_TRUE(xml.contains("KN K-CAFE RN A100") || xml.contains("RN A100")) << xml.constData();
    EXPECT_FALSE(QFile::exists(ordner + QStringLiteral("/dtaus1")));   // customers are collected by SEPA only

    // The payment booking on the clearing account, the item settled, the backup before the run.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE BuchungsBereich=99 AND GKonto=20300 AND Buchungsseite='A' "
                                  "AND ROUND(Betrag, 2)=238 AND Systembuchung<>0 AND Festgeschrieben<>0")),
              1);
    // Invoice amount minus payments for A100 rounds to 0, so the item is fully settled.
    EXPECT_EQ(zahl(QStringLiteral("SELECT ROUND(SUM(RechBetrag) - SUM(ZahlBetrag), 2) FROM OffenePosten WHERE Konto=20300 AND Rechnungsnummer='A100'")),
              0);
    // Exactly one row lands in ZVUeberweisungBuchungsIDs for the one item paid.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM ZVUeberweisungBuchungsIDs")), 1);
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/Sicherungen/b1/AutoSicherung_ZV_b1.dasi")));
    // A new proposal now finds no open item.
    l = cli({QStringLiteral("zahllauf"), QStringLiteral("--art"), QStringLiteral("kunden")});
    EXPECT_TRUE(l.aus.contains(QStringLiteral("Gesamtanzahl OP: 0"))) << l.aus.toStdString();

    // The next invoice of the same mandate is a follow-up; the first file is kept under a dated name.
    ASSERT_NO_FATAL_FAILURE(buchen("4", "20300", "119,00", "E", "A101", true));
    // A second invoice for the same customer yields RCUR in the new sepa.xml. The earlier file is
    // kept under a name starting sepa.xml_50240_, and no hidden .tmp file remains.
    l = cli(lauf("kunden"));
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(datei(QStringLiteral("sepa.xml")).contains("<SeqTp>RCUR</SeqTp>"));
    EXPECT_EQ(QDir(ordner).entryList({QStringLiteral("sepa.xml_50240_*")}, QDir::Files).size(), 1);
    EXPECT_EQ(QDir(ordner).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(ZahllaufCliTest, ZweiArbeitsplaetzeZahlenJedenPostenEinmal)
{
    // The sample company starts converted to SEPA; this run is made before the conversion.
    storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/archiv_77.mdb"), test::kPasswort)
        ->ausfuehren(QStringLiteral("UPDATE SEPAInfo SET Umgestellt=0"));
    // Books two items for supplier 94000 (R1, and credit G1 booked on the other side) and one for
    // 94001 (F7), none by direct debit.
    ASSERT_NO_FATAL_FAILURE(buchen("3", "94000", "500,00", "A", "R1", false));
    ASSERT_NO_FATAL_FAILURE(buchen("3", "94000", "100,00", "E", "G1", false));
    ASSERT_NO_FATAL_FAILURE(buchen("3", "94001", "80,00", "A", "F7", false));

    // Two processes start the same supplier run at once on the same company. Each gets the
    // password, then has its input closed so it does not wait for more.
    std::vector<std::unique_ptr<QProcess>> laeufe;
    for (int i = 0; i < 2; ++i) {
        laeufe.push_back(std::make_unique<QProcess>());
        laeufe.back()->start(QStringLiteral(KIVO_CLI), lauf("lieferanten") + anmeldung);
        laeufe.back()->write("geheim\n");
        laeufe.back()->closeWriteChannel();
    }
    int erfolgreich = 0;
    for (auto& p : laeufe) {
        p->waitForFinished(60000);
        const Lauf l{p->exitCode(), QString::fromUtf8(p->readAllStandardOutput()), QString::fromUtf8(p->readAllStandardError())};
        // A run that does not succeed must fail for one of two reasons: the marked items changed
        // under it, or nothing was left to pay.
        if (l.rc == 0)
            ++erfolgreich;
        else
            EXPECT_TRUE(l.err.contains(QStringLiteral("hat sich geändert")) || l.err.contains(QStringLiteral("kein Posten zur Zahlung markiert")))
                << l.err.toStdString();
    }
    // Exactly one of the two runs may succeed.
    EXPECT_EQ(erfolgreich, 1);
    // All three items carry a payment amount, and there is a single cover letter from the one
    // completed run.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM OffenePosten WHERE ZahlBetrag<>0")), 3);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM ZVBegleitschreiben")), 1);
    // Outside SEPA mode suppliers get the DTAUS file: one order per payee, the credit set off.
    const QByteArray dtaus = datei(QStringLiteral("dtaus1"));
    // The file holds two 256-byte orders, one for 94000 (R1 with G1 set off) and one for 94001,
    // between a leading and a trailing 128-byte record.
    EXPECT_EQ(dtaus.size(), 128 + 2 * 256 + 128) << dtaus.constData();
    EXPECT_TRUE(dtaus.contains("KN 4711 RN R1 G1")) << dtaus.constData();
}

} // namespace
