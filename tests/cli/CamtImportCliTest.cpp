/*
 * Runs kivo-cli imports of prepared camt files from the test data folder `camt/faelle` into a
 * fresh sample company and counts the import pool directly after each run. `import` builds the
 * command for area 2, month 03.2026 and interface 5, and puts any extra options before the
 * sign-in. `poolZeilen` counts the whole `Erfassungen_Import` table, so a row from any area in any
 * earlier step makes the counts fail.
 */
#include "storage/Datenbank.h"
#include "storage/Pfade.h"
#include "CliHilfen.h"

// kivo-cli import of camt files: a file that cannot be read right is refused
// whole with its German message and a non-zero exit, nothing in the pool; a
// camt.052 report lands only when the questions are answered yes.
class CamtImportCliTest : public CliTest {
protected:
    void SetUp() override
    {
        root = pfad(QStringLiteral("kivo"));
        ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    }
    // `fall` is a file name inside the shared test data folder. `mehr` carries answers such as
    // `--fragen ja`.
    Lauf import(const char* fall, const QStringList& mehr = {})
    {
        return kivoCli(QStringList{QStringLiteral("import"), QStringLiteral("--erfassungsbereich"), QStringLiteral("2"), QStringLiteral("--monat"),
                                   QStringLiteral("03.2026"), QStringLiteral("--schnittstelle"), QStringLiteral("5"), QStringLiteral("--datei"),
                                   QStringLiteral(KIVO_TESTDATEN "/camt/faelle/") + QLatin1String(fall)}
                           + mehr + anmeldungFuer(root),
                       "geheim\n");
    }
    qint64 poolZeilen()
    {
        const auto db = storage::Datenbank::oeffnen(
            storage::DatenDateiName(root + QLatin1Char('/'), QStringLiteral("b1"), QStringLiteral("50240")), test::kPasswort);
        return db->einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import")).toLongLong();
    }
    QString root;
};

TEST_F(CamtImportCliTest, UnlesbaresAbgelehntBerichtNurMitJa)
{
    // Each case is a prepared file and the German fragment its refusal must show on stderr: a
    // cut-off file, an amount that is too large, and a foreign currency.
    const std::pair<const char*, const char*> faelle[] = {
        {"abgeschnitten.xml", "unvollständig"},
        {"betrag_zu_gross.xml", "größer als der größte Betrag"},
        {"waehrung_usd.xml", "Währung \"USD\""},
    };
    for (const auto& [datei, text] : faelle) {
        const Lauf l = import(datei);
        EXPECT_NE(l.rc, 0) << datei;
        EXPECT_TRUE(l.err.contains(QString::fromUtf8(text))) << datei << ": " << l.err.toStdString();
        // Checked after every file, so a file refused halfway through must leave no rows from its
        // readable part.
        EXPECT_EQ(poolZeilen(), 0) << datei;
    }
    // Without `--fragen ja` the question about the camt.052 report is answered No. The run ends
    // with a non-zero code, stdout names the report type, and the pool stays empty.
    const Lauf nein = import("bericht052.xml");
    EXPECT_NE(nein.rc, 0) << nein.aus.toStdString() << nein.err.toStdString();
    EXPECT_TRUE(nein.aus.contains(QStringLiteral("Umsatzbericht (camt.052)"))) << nein.aus.toStdString();
    EXPECT_EQ(poolZeilen(), 0);
    const Lauf ja = import("bericht052.xml", {QStringLiteral("--fragen"), QStringLiteral("ja")});
    EXPECT_EQ(ja.rc, 0) << ja.aus.toStdString() << ja.err.toStdString();
    // Confirmed, the report adds exactly one row to the pool.
    EXPECT_EQ(poolZeilen(), 1);
}
