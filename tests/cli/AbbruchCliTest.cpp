// Processes killed at the critical points of a payment run and of a restore
// (KIVO_ABBRUCHPUNKT makes the process SIGKILL itself there): the next start
// finishes or clears what was left, and nothing is paid twice or lost.
#include "cli/CliHilfen.h"
#include "storage/Datenbank.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <memory>
#include <vector>

namespace {

Lauf getoetet(const QStringList& argumente, const char* punkt)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KIVO_ABBRUCHPUNKT"), QString::fromLatin1(punkt));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KIVO_CLI), argumente);
    p.write("geheim\n");
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::CrashExit ? -9 : p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

class AbbruchCliTest : public CliTest {
protected:
    void SetUp() override
    {
        root = pfad(QStringLiteral("kivo"));
        ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
        // The sample company starts converted to SEPA; these runs are made before the
        // conversion, so that a run writes its DTAUS and SEPA files side by side.
        storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/archiv_77.mdb"), test::kPasswort)
            ->ausfuehren(QStringLiteral("UPDATE SEPAInfo SET Umgestellt=0"));
        anmeldung = anmeldungFuer(root);
        ordner = pfad(QStringLiteral("zv"));
    }
    Lauf cli(const QStringList& argumente) { return kivoCli(argumente + anmeldung, "geheim\n"); }
    qint64 zahl(const QString& sql)
    {
        auto db = storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/50240/daten.mdb"), test::kPasswort);
        return db->einzelwert(sql).toLongLong();
    }
    QStringList lauf() const
    {
        return {QStringLiteral("zahllauf"), QStringLiteral("--art"), QStringLiteral("lieferanten"), QStringLiteral("--ausfuehren"), QStringLiteral("ja"),
                QStringLiteral("--verzeichnis"), ordner, QStringLiteral("--fragen"), QStringLiteral("ja")};
    }
    QStringList imOrdner(const QString& muster) const
    {
        return QDir(ordner).entryList({muster}, QDir::Files | QDir::Hidden);
    }
    QStringList notizen() const
    {
        return QDir(root + QStringLiteral("/daten/b1/50240")).entryList({QStringLiteral(".zahllauf-*")}, QDir::Files | QDir::Hidden);
    }
    void buchen(const QString& text)
    {
        const Lauf l = cli({QStringLiteral("buchen"), QStringLiteral("--erfassungsbereich"), QStringLiteral("1"), QStringLiteral("--datum"),
                            QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("--gkonto"), QStringLiteral("4400"),
                            QStringLiteral("--steuer"), QStringLiteral("3"), QStringLiteral("--betrag"), QStringLiteral("10,00"),
                            QStringLiteral("--seite"), QStringLiteral("E"), QStringLiteral("--text"), text, QStringLiteral("--fragen"),
                            QStringLiteral("ja")});
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    }
    QString kassenliste()
    {
        return cli({QStringLiteral("erfassungen"), QStringLiteral("--erfassungsbereich"), QStringLiteral("1"), QStringLiteral("--monat"),
                    QDate::currentDate().toString(QStringLiteral("MM.yyyy"))})
            .aus;
    }

    QString root, ordner;
    QStringList anmeldung;
};

// Killed before the commit, after it, and between the two files: the repeat
// (or the next start) ends with one run, its files once each, no temporary
// file and no note.
TEST_F(AbbruchCliTest, ZahllaufAnDenKritischenStellen)
{
    struct Fall {
        const char* punkt;
        bool gespeichert;   // the killed run had committed
        bool sepa;          // after the SEPA conversion: SEPA file and DTAUS file
    };
    const Fall faelle[] = {
        {"zahllauf-vor-commit", false, false},
        {"zahllauf-nach-commit", true, false},
        {"zahllauf-nach-erster-datei", true, true},
    };
    const QString basis = root;
    int nr = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.punkt);
        root = basis + QString::number(++nr);
        ordner = pfad(QStringLiteral("zv%1").arg(nr));
        anmeldung = anmeldungFuer(root);
        ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
        if (!f.sepa)   // before the conversion: DTAUS alone
            storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/archiv_77.mdb"), test::kPasswort)
                ->ausfuehren(QStringLiteral("UPDATE SEPAInfo SET Umgestellt=0"));
        if (f.sepa) {
            ASSERT_EQ(cli({QStringLiteral("sepa-umstellung")}).rc, 0);
            // The converted connections are confirmed as checked, as a user would.
            auto archiv = storage::Datenbank::oeffnen(root + QStringLiteral("/daten/b1/archiv_77.mdb"), test::kPasswort);
            archiv->ausfuehren(QStringLiteral("UPDATE KontoBankverbindungen SET Geprueft=-1 WHERE IBAN<>''"));
        }
        const Lauf b = cli({QStringLiteral("buchen"), QStringLiteral("--erfassungsbereich"), QStringLiteral("3"), QStringLiteral("--datum"),
                            QDate::currentDate().addDays(-2).toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("--konto"), QStringLiteral("5400"),
                            QStringLiteral("--gkonto"), QStringLiteral("94000"), QStringLiteral("--betrag"), QStringLiteral("500,00"),
                            QStringLiteral("--seite"), QStringLiteral("A"), QStringLiteral("--steuer"), QStringLiteral("9"), QStringLiteral("--text"),
                            QStringLiteral("Ware"), QStringLiteral("--rechnr"), QStringLiteral("R1"), QStringLiteral("--bankeinzug"),
                            QStringLiteral("nein"), QStringLiteral("--fragen"), QStringLiteral("ja")});
        ASSERT_EQ(b.rc, 0) << b.err.toStdString();

        const Lauf tot = getoetet(lauf() + anmeldung, f.punkt);
        ASSERT_EQ(tot.rc, -9) << tot.aus.toStdString() << tot.err.toStdString();
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM ZVBegleitschreiben")), f.gespeichert ? 1 : 0);
        // Nothing is visible under its final name unless the run is committed.
        if (!f.gespeichert)
            EXPECT_TRUE(imOrdner(QStringLiteral("dtaus1*")).isEmpty());

        // The next start of a payment run: the proposal after the sign-in, then the repeat.
        Lauf l = cli({QStringLiteral("zahllauf"), QStringLiteral("--art"), QStringLiteral("lieferanten")});
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
        EXPECT_TRUE((l.aus + l.err).contains(f.gespeichert ? QStringLiteral("war gespeichert") : QStringLiteral("war nicht gespeichert")))
            << l.aus.toStdString() << l.err.toStdString();
        l = cli(lauf());
        EXPECT_EQ(l.rc, f.gespeichert ? 1 : 0) << l.err.toStdString();

        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM ZVBegleitschreiben")), 1);
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM OffenePosten WHERE ZahlBetrag<>0")), 1);
        EXPECT_EQ(imOrdner(QStringLiteral("dtaus1*")), QStringList{QStringLiteral("dtaus1")});
        EXPECT_EQ(imOrdner(QStringLiteral("sepa.xml*")).size(), f.sepa ? 1 : 0);
        EXPECT_TRUE(imOrdner(QStringLiteral(".*")).isEmpty()) << imOrdner(QStringLiteral(".*")).join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(notizen().isEmpty()) << notizen().join(QLatin1Char(' ')).toStdString();
    }
}

// Killed after the live company folder was set aside, and after the restored
// one took its place: "kivo-cli check" puts the old data back, or finishes,
// and says which; signing in works again either way.
TEST_F(AbbruchCliTest, RuecksicherungZwischenDenUmbenennungen)
{
    struct Fall {
        const char* punkt;
        const char* meldung;
        bool zurueckgeladen;   // the restored data are in force afterwards
    };
    const Fall faelle[] = {
        {"ruecksicherung-beiseite", "wurde zurückgenommen", false},
        {"ruecksicherung-eingesetzt", "wurde abgeschlossen", true},
    };
    ASSERT_NO_FATAL_FAILURE(buchen(QStringLiteral("vorher")));
    const QString datei = pfad(QStringLiteral("s.dasi"));
    Lauf l = cli({QStringLiteral("sicherung"), QStringLiteral("--datei"), datei});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    ASSERT_NO_FATAL_FAILURE(buchen(QStringLiteral("nachher")));
    const QString betrieb = root + QStringLiteral("/daten/b1/50240");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.punkt);
        const Lauf tot = getoetet(QStringList{QStringLiteral("ruecksicherung"), QStringLiteral("--datei"), datei, QStringLiteral("--umfang"),
                                   QStringLiteral("betrieb"), QStringLiteral("--fragen"), QStringLiteral("ja")} + anmeldung,
                                  f.punkt);
        ASSERT_EQ(tot.rc, -9) << tot.aus.toStdString() << tot.err.toStdString();
        EXPECT_TRUE(QFileInfo(betrieb + QStringLiteral("_TEMP")).isDir());

        l = kivoCli({QStringLiteral("check"), QStringLiteral("--root"), root});
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
        EXPECT_TRUE(l.aus.contains(QString::fromUtf8(f.meldung))) << l.aus.toStdString();
        EXPECT_FALSE(QFileInfo::exists(betrieb + QStringLiteral("_TEMP")));
        EXPECT_FALSE(QFileInfo::exists(betrieb + QStringLiteral(".ruecksicherung")));
        EXPECT_TRUE(QDir(root + QStringLiteral("/TEMP")).entryList({QStringLiteral("50240.ruecksicherung-*")}, QDir::Dirs).isEmpty());
        const QString liste = kassenliste();
        EXPECT_TRUE(liste.contains(QStringLiteral("vorher"))) << liste.toStdString();
        EXPECT_EQ(liste.contains(QStringLiteral("nachher")), !f.zurueckgeladen) << liste.toStdString();
    }
}

// Two workstations finishing runs into one bank folder at once (a supplier
// run and a customer refund): each file is put in place after its commit,
// the earlier one kept under its dated name, none lost or left temporary.
TEST_F(AbbruchCliTest, ZweiLaeufeLegenIhreDateienInDenselbenOrdner)
{
    const QString datum = QDate::currentDate().addDays(-2).toString(QStringLiteral("dd.MM.yyyy"));
    auto buchen = [&](const char* bereich, const char* konto, const char* gkonto, const char* seite, const char* nr) {
        return cli({QStringLiteral("buchen"), QStringLiteral("--erfassungsbereich"), QString::fromLatin1(bereich), QStringLiteral("--datum"), datum,
                    QStringLiteral("--konto"), QString::fromLatin1(konto), QStringLiteral("--gkonto"), QString::fromLatin1(gkonto),
                    QStringLiteral("--betrag"), QStringLiteral("50,00"), QStringLiteral("--seite"), QString::fromLatin1(seite),
                    QStringLiteral("--steuer"), QString::fromLatin1(bereich) == QStringLiteral("3") ? QStringLiteral("9") : QStringLiteral("3"),
                    QStringLiteral("--text"), QStringLiteral("Ware"), QStringLiteral("--rechnr"), QString::fromLatin1(nr), QStringLiteral("--bankeinzug"),
                    QStringLiteral("nein"), QStringLiteral("--fragen"), QStringLiteral("ja")});
    };
    ASSERT_EQ(buchen("3", "5400", "94000", "A", "R1").rc, 0);
    ASSERT_EQ(buchen("4", "4400", "20300", "A", "G1").rc, 0);
    std::vector<std::unique_ptr<QProcess>> laeufe;
    for (const char* art : {"lieferanten", "rueckzahlung"}) {
        QStringList a = lauf();
        a[2] = QString::fromLatin1(art);
        laeufe.push_back(std::make_unique<QProcess>());
        laeufe.back()->start(QStringLiteral(KIVO_CLI), a + anmeldung);
        laeufe.back()->write("geheim\n");
        laeufe.back()->closeWriteChannel();
    }
    for (auto& p : laeufe) {
        p->waitForFinished(60000);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM ZVBegleitschreiben")), 2);
    EXPECT_EQ(imOrdner(QStringLiteral("dtaus1")).size(), 1);
    EXPECT_EQ(imOrdner(QStringLiteral("dtaus1_50240_*")).size(), 1);
    EXPECT_TRUE(imOrdner(QStringLiteral(".*")).isEmpty()) << imOrdner(QStringLiteral(".*")).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(notizen().isEmpty());
}

} // namespace
