/*
 * Checks that two kivo-cli imports running at the same time store a statement they both contain
 * only once. The two camt.053 files are built in memory and share one statement. `auszug` builds
 * one `<Stmt>` element and `dokument` wraps one or more of them in the camt.053.001.08 envelope.
 * `schreiben` puts the two documents on disk, and `gleichzeitig` launches one real kivo-cli
 * process per file so the imports overlap. Afterwards `zahl` reads the company file directly, and
 * every statement number must have exactly n rows in `Erfassungen_Import`. Each of the three
 * rounds uses its own numbers, so rows from earlier rounds never reach a later round's counts.
 */
#include "storage/Datenbank.h"
#include "storage/Pfade.h"
#include "CliHilfen.h"

#include <QProcess>

namespace {

// Builds one statement. It carries electronic sequence number `nummer`, a creation time on March
// `tag` 2026, a fixed account IBAN and `eintraege` booked credit entries of 1.00 EUR, each dated
// the same day. `tag` is pasted into both dates as text, so it must be two digits. For example,
// "09" gives CreDtTm 2026-03-09T18:00:00 and BookgDt 2026-03-09. With `eintraege` 0 the statement
// has no `Ntry` at all.
QByteArray auszug(int nummer, const char* tag, int eintraege)
{
    QByteArray s = "<Stmt><ElctrncSeqNb>" + QByteArray::number(nummer) + "</ElctrncSeqNb><CreDtTm>2026-03-" + tag
        + "T18:00:00</CreDtTm><Acct><Id><IBAN>DE17370501980012071953</IBAN></Id></Acct>\n";
    // Every entry also names its statement number in AddtlNtryInf, so all entries of one statement
    // are identical in amount, date and text.
    for (int i = 0; i < eintraege; ++i)
        s += "<Ntry><Amt Ccy=\"EUR\">1.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts><BookgDt><Dt>2026-03-" + QByteArray(tag)
             + "</Dt></BookgDt><AddtlNtryInf>Auszug " + QByteArray::number(nummer) + "</AddtlNtryInf></Ntry>\n";
    return s + "</Stmt>\n";
}

// Puts the given statements, one after another, inside the XML declaration, `Document` and
// `BkToCstmrStmt`. The input is not checked, so the result is only as well-formed as the statement
// text passed in.
QByteArray dokument(const QByteArray& auszuege)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\"><BkToCstmrStmt>\n"
        + auszuege + "</BkToCstmrStmt></Document>\n";
}

} // namespace

// Two workstations import two files at the same moment that share one
// statement (the day's file and the month's archive, say): two real kivo-cli
// processes; the shared statement lands once, each file's own statement once.
class CamtAuszugRennenTest : public CliTest {
protected:
    void SetUp() override
    {
        root = pfad(QStringLiteral("kivo"));
        ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    }
    // Runs the commands as parallel processes and returns one `Lauf` per command in the same
    // order. Every process is started before any of them gets its password. The kivo-cli processes
    // only start their work after the password has been written to their stdin, which happens one
    // after another in the second loop. The waits follow the list order, up to 120 s each, and
    // each process object is deleted after its output has been read.
    QList<Lauf> gleichzeitig(const QList<QStringList>& befehle)
    {
        QList<QProcess*> prozesse;
        for (const QStringList& b : befehle) {
            auto* p = new QProcess;
            // The sign-in arguments go after each command's own arguments. The password is written
            // later through stdin.
            p->start(QStringLiteral(KIVO_CLI), b + anmeldungFuer(root));
            p->waitForStarted();
            prozesse << p;
        }
        for (QProcess* p : prozesse) {
            p->write("geheim\n");
            p->waitForBytesWritten();
            // Closing stdin gives kivo-cli end of input after the single password line.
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
    // The import command for area 2, month 03.2026, interface 5 and the given file. The same
    // options go to both processes, so the only difference between them is the file.
    static QStringList import(const QString& datei)
    {
        return {QStringLiteral("import"), QStringLiteral("--erfassungsbereich"), QStringLiteral("2"), QStringLiteral("--monat"),
                QStringLiteral("03.2026"), QStringLiteral("--schnittstelle"), QStringLiteral("5"), QStringLiteral("--datei"), datei};
    }
    // Opens the company file of area b1, company 50240 for each query, so each count sees what
    // both finished processes committed.
    qint64 zahl(const QString& sql)
    {
        const auto db = storage::Datenbank::oeffnen(
            storage::DatenDateiName(root + QLatin1Char('/'), QStringLiteral("b1"), QStringLiteral("50240")), test::kPasswort);
        return db->einzelwert(sql).toLongLong();
    }
    QString root;
};

TEST_F(CamtAuszugRennenTest, GemeinsamerAuszugEinmal)
{
    const int n = 3000;   // entries per statement: enough for the two runs to overlap
    for (int runde = 1; runde <= 3; ++runde) {
        SCOPED_TRACE(runde);
        // Round 1 uses statements 11, 12 and 13, round 2 uses 21, 22 and 23, and round 3 uses 31,
        // 32 and 33. No number repeats, so each round's counts stand on their own.
        const int a = runde * 10 + 1, gemeinsam = runde * 10 + 2, b = runde * 10 + 3;
        // The day file holds statement `a` (the 9th) and the shared statement (the 10th).
        const QString da = schreiben(QStringLiteral("tag%1.xml").arg(runde), dokument(auszug(a, "09", n) + auszug(gemeinsam, "10", n)));
        // The month file holds the same shared statement (same number, same day, same entries) and
        // statement `b` (the 11th).
        const QString db = schreiben(QStringLiteral("monat%1.xml").arg(runde), dokument(auszug(gemeinsam, "10", n) + auszug(b, "11", n)));
        // Both imports start together. Each run has to finish with exit code 0; neither of them
        // may be refused because of the other.
        const QList<Lauf> l = gleichzeitig({import(da), import(db)});
        for (const Lauf& x : l)
            EXPECT_EQ(x.rc, 0) << x.aus.toStdString() << x.err.toStdString();
        // Each number must count exactly n rows, which is 3000. A double import of the shared
        // statement would show 6000 for `gemeinsam`, and a lost one would show 0.
        for (const int nummer : {a, gemeinsam, b})
            EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import WHERE mt940_Auszug=%1").arg(nummer)), n) << nummer;
    }
}
