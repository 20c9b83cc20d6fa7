#include "booking/ZahlungslaufSpeicher.h"
#include "import/ImportSpeicher.h"
#include "storage/Abfrage.h"
#include "storage/Datenbank.h"
#include "storage/Pfade.h"
#include "CliHilfen.h"

#include <QProcess>

// Two workstations importing into one company at the same moment: two real
// kivo-cli processes started together, several rounds, a file large enough
// that the two runs overlap.
class ImportRennenTest : public CliTest {
protected:
    void SetUp() override
    {
        root = pfad(QStringLiteral("kivo"));
        ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    }
    // Both commands at once; their results in the order given.
    QList<Lauf> gleichzeitig(const QList<QStringList>& befehle)
    {
        QList<QProcess*> prozesse;
        for (const QStringList& b : befehle) {
            auto* p = new QProcess;
            p->start(QStringLiteral(KIVO_CLI), b + anmeldungFuer(root));
            p->waitForStarted();
            prozesse << p;
        }
        // The password reaches each process only when written out: both get it at once.
        for (QProcess* p : prozesse) {
            p->write("geheim\n");
            p->waitForBytesWritten();
            p->closeWriteChannel();
        }
        QList<Lauf> ergebnisse;
        for (QProcess* p : prozesse) {
            p->waitForFinished(120000);
            ergebnisse.append({p->exitCode(), QString::fromUtf8(p->readAllStandardOutput()), QString::fromUtf8(p->readAllStandardError())});
            delete p;
        }
        return ergebnisse;
    }
    std::unique_ptr<storage::Datenbank> daten()
    {
        return storage::Datenbank::oeffnen(storage::DatenDateiName(root + QLatin1Char('/'), QStringLiteral("b1"), QStringLiteral("50240")),
                                           test::kPasswort);
    }
    qint64 zahl(const QString& sql) { return daten()->einzelwert(sql).toLongLong(); }
    static QStringList import(const QString& datei, const QStringList& mehr = {})
    {
        return QStringList{QStringLiteral("import"), QStringLiteral("--erfassungsbereich"), QStringLiteral("2"), QStringLiteral("--monat"),
                           QStringLiteral("03.2026"), QStringLiteral("--datei"), datei}
            + mehr;
    }
    QString root;
};

// The same statement imported at two workstations at once: exactly one
// import lands; the other is asked whether to import the file again and,
// answered No, writes nothing. The pool never holds a line twice.
TEST_F(ImportRennenTest, GleicheDateiZweimalGleichzeitig)
{
    const int zeilen = 20000;
    for (int runde = 1; runde <= 4; ++runde) {
        SCOPED_TRACE(runde);
        QByteArray mt940 = ":20:STARTUMS\r\n:25:DE17370501980012071953\r\n:28C:00003/001\r\n:60F:C260228EUR1000,00\r\n";
        for (int i = 0; i < zeilen; ++i) {
            const QString tag = QStringLiteral("%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
            mt940 += QStringLiteral(":61:2603%1").arg(tag).toLatin1() + "03" + tag.toLatin1()
                     + QStringLiteral("CR%1,00NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20Rechnung %2?32KUNDE %2\r\n")
                           .arg(runde * 100000 + i)
                           .arg(i)
                           .toLatin1();
        }
        mt940 += "-\r\n";
        const QString datei = schreiben(QStringLiteral("auszug%1.sta").arg(runde), mt940);
        const QList<Lauf> l = gleichzeitig({import(datei), import(datei)});
        const int erfolgreich = int(std::count_if(l.begin(), l.end(), [](const Lauf& x) { return x.rc == 0; }));
        EXPECT_EQ(erfolgreich, 1) << l[0].aus.toStdString() << l[0].err.toStdString() << l[1].aus.toStdString() << l[1].err.toStdString();
        for (const Lauf& x : l)
            if (x.rc != 0)
                EXPECT_TRUE(x.err.contains(QStringLiteral("Die ausgewählte Datei wurde schonmal importiert!"))) << x.err.toStdString();
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import")), qint64(runde) * zeilen);
    }
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM ImportierteDateien")), 4);
}

// The same user imports two files at two workstations at once: neither
// analysis removes the other's staging rows, each run moves exactly its own
// file's rows and says how many, and both files are recorded.
TEST_F(ImportRennenTest, GleicherBenutzerAnZweiArbeitsplaetzen)
{
    const int zeilen = 5000;
    for (int runde = 1; runde <= 4; ++runde) {
        SCOPED_TRACE(runde);
        QStringList dateien;
        for (int k = 0; k < 2; ++k) {
            QByteArray csv = "Buchungstag;Valutadatum;Auftraggeber/Empf\xE4nger;Verwendungszweck;Betrag\r\n";
            for (int i = 0; i < zeilen; ++i)
                csv += QStringLiteral("%1.03.2026;%1.03.2026;Kunde %2-%3;Rechnung %3;%4,00\r\n")
                           .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                           .arg(k)
                           .arg(i)
                           .arg(i + 1)
                           .toLatin1();
            dateien << schreiben(QStringLiteral("umsaetze%1_%2.csv").arg(runde).arg(k), csv);
        }
        const qint64 vorher = zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import"));
        const QList<Lauf> l = gleichzeitig({import(dateien[0], {QStringLiteral("--schnittstelle"), QStringLiteral("6")}),
                                            import(dateien[1], {QStringLiteral("--schnittstelle"), QStringLiteral("6")})});
        for (const Lauf& x : l) {
            EXPECT_EQ(x.rc, 0) << x.err.toStdString();
            EXPECT_TRUE(x.aus.contains(QStringLiteral("\n%1 Sätze in den Import-Pool übernommen.").arg(zeilen))) << x.aus.toStdString();
        }
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import")) - vorher, 2 * zeilen);
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import WHERE Buchungstext LIKE 'Kunde %1-%'").arg(k)),
                      qint64(runde) * zeilen);
    }
    // Nothing of the runs is left behind once their processes ended.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_CSV")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Importlaeufe")), 0);
}

// Two statement lines that pay one payment run, booked as its collector, and
// two workstations posting the pool at once: each line becomes one booking
// of the clearing account that names the collector, and the collector is
// linked to one of them, so it is not offered again.
TEST_F(ImportRennenTest, SammlerzeilenAnZweiArbeitsplaetzenVerbucht)
{
    const int verrechnungskonto = 1390;
    for (int runde = 1; runde <= 3; ++runde) {
        SCOPED_TRACE(runde);
        const QByteArray tag = QByteArray::number(10 + runde);
        const QString datei = schreiben(QStringLiteral("sammler%1.sta").arg(runde),
                                        ":20:STARTUMS\r\n:25:DE17370501980012071953\r\n:28C:00003/001\r\n:60F:C260228EUR9000,00\r\n"
                                        ":61:2603" + tag + "03" + tag + "D1000,00NTRFNONREF\r\n:86:116?00SAMMLER?32SAMMELUEBERWEISUNG\r\n"
                                        ":61:2603" + tag + "03" + tag + "D250,00NTRFNONREF\r\n:86:116?00SAMMLER?32SAMMELUEBERWEISUNG\r\n-\r\n");
        ASSERT_EQ(kivoCli(import(datei) + anmeldungFuer(root), "geheim\n").rc, 0);
        int sammler = 0;
        {
            auto db = daten();
            tZVBegleitschreiben kopf;
            kopf.ErstelltAm = QDateTime::currentDateTime();
            sammler = ZahlungslaufSpeicher(*db).sammlerAnlegen(kopf);
            QList<int> zeilen;
            storage::Abfrage a(*db, QStringLiteral("SELECT ID FROM Erfassungen_Import WHERE Belegdatum>=? ORDER BY ID"));
            a.binden(1, QDate(2026, 3, 10 + runde));
            while (a.naechste())
                zeilen << int(a.ganzzahl(0));
            ASSERT_EQ(zeilen.size(), 2);
            ImportSpeicher(*db).sammlerSetzen(zeilen, sammler, verrechnungskonto);
        }
        const QStringList verbuchen{QStringLiteral("importpool"), QStringLiteral("--erfassungsbereich"), QStringLiteral("2"), QStringLiteral("--monat"),
                                    QStringLiteral("03.2026"), QStringLiteral("--verbuchen"), QStringLiteral("automatisch"), QStringLiteral("--fragen"),
                                    QStringLiteral("ja")};
        const QList<Lauf> l = gleichzeitig({verbuchen, verbuchen});
        for (const Lauf& x : l)
            EXPECT_EQ(x.rc, 0) << x.aus.toStdString() << x.err.toStdString();
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import")), 0) << l[0].aus.toStdString() << l[1].aus.toStdString();
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE Hauptbuchung<>0 AND BuchungsBereich=2 AND GKonto=%1 AND ZVAusdruckID=%2")
                           .arg(verrechnungskonto)
                           .arg(sammler)),
                  2);
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM ZVBegleitschreiben s JOIN Erfassungen e ON e.ID = s.BuchungID "
                                      "WHERE s.ID=%1 AND e.ZVAusdruckID=%1").arg(sammler)),
                  1);
    }
}
