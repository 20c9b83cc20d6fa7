/*
 * Tests the camt reader's document kinds and duplicate handling. CamtLesen reports through
 * out-parameters whether a document is a statement, an intraday report or a notification. It drops
 * a statement that appears twice. CamtZipLesen does the same across all entries of an archive, and
 * its kind is that of the least final entry. An import of a report or notification proceeds only
 * after the user confirms a question.
 */
#include "accounts/Beispieldaten.h"
#include "booking/BereicheSpeicher.h"
#include "import/CamtLeser.h"
#include "import/Importlauf.h"
#include "AppFixture.h"

#include <QFile>

#include <zip.h>

using namespace kivo;

namespace {

QString fallPfad(const char* name) { return QStringLiteral(KIVO_TESTDATEN "/camt/faelle/") + QLatin1String(name); }

// Returns an empty array if the file cannot be opened, so a missing case file shows up as a parse
// failure.
QByteArray fall(const char* name)
{
    QFile f(fallPfad(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// What a document is comes from its namespace; the same statement (account,
// number and date) twice in one file or one archive is taken once.
TEST(CamtArt, ArtUndDoppelteAuszuege)
{
    const struct {
        const char* datei;
        CamtArt art;
        int umsaetze;
    } faelle[] = {
        {"doppelt.xml", CamtArt::Kontoauszug, 2},
        {"bericht052.xml", CamtArt::Umsatzbericht, 1},
        {"benachrichtigung054.xml", CamtArt::Benachrichtigung, 1},
    };
    for (const auto& f : faelle) {
        CamtArt art = CamtArt::Kontoauszug;
        QString fehler;
        // The error text and the document kind come back through the pointers. An empty error
        // means the file was read.
        const Mt940Datei d = CamtLesen(fall(f.datei), &fehler, &art);
        EXPECT_TRUE(fehler.isEmpty()) << f.datei << fehler.toStdString();
        EXPECT_EQ(art, f.art) << f.datei;
        EXPECT_EQ(d.umsaetze.size(), f.umsaetze) << f.datei;
    }
    // Without the out-pointers, the same file still yields two entries of 10,00 and 20,00 in file
    // order.
    const Mt940Datei d = CamtLesen(fall("doppelt.xml"));
    ASSERT_EQ(d.umsaetze.size(), 2);
    EXPECT_EQ(d.umsaetze[0].betrag, Cent(1000));
    EXPECT_EQ(d.umsaetze[1].betrag, Cent(2000));
    EXPECT_EQ(CamtArtText(CamtArt::Umsatzbericht), QStringLiteral("ein untertägiger Umsatzbericht (camt.052)"));

    // An archive holding the statements twice and a report: each statement
    // once, and the archive counts as what its least final entry is.
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("auszuege.zip"));
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    const QByteArray doppelt = fall("doppelt.xml"), bericht = fall("bericht052.xml");
    zip_file_add(za, "a.xml", zip_source_buffer(za, doppelt.constData(), zip_uint64_t(doppelt.size()), 0), 0);
    zip_file_add(za, "b.xml", zip_source_buffer(za, doppelt.constData(), zip_uint64_t(doppelt.size()), 0), 0);
    zip_file_add(za, "c.xml", zip_source_buffer(za, bericht.constData(), zip_uint64_t(bericht.size()), 0), 0);
    ASSERT_EQ(zip_close(za), 0);
    CamtArt art = CamtArt::Kontoauszug;
    QString fehler;
    const Mt940Datei alle = CamtZipLesen(pfad, &fehler, 1024 * 1024, &art);
    EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    // a.xml and b.xml hold the same statement, so only 2 entries count, plus 1 from the report: 3.
    EXPECT_EQ(alle.umsaetze.size(), 3);
    EXPECT_EQ(art, CamtArt::Umsatzbericht);
}

// Fixture as in the other import tests: sample data, March 2026 and an abbreviation for the user.
class CamtArtImportTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        BeispieldatenAnlegen(root(), test::kPasswort, QStringLiteral("b1"), QStringLiteral("50240"));
        oeffnen();
        status.ArbeitsMonat = 3;
        status.ArbeitsJahr = 2026;
        status.Kuerzel = QStringLiteral("AK");
    }
    // Counts the rows staged in the import pool.
    qint64 poolZeilen() { return dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import")).toLongLong(); }
};

// A report or notification is named as what it is and imported only after
// the user confirms it, knowing it is no final statement.
TEST_F(CamtArtImportTest, BerichtNurNachBestaetigung)
{
    for (const char* datei : {"bericht052.xml", "benachrichtigung054.xml"}) {
        SCOPED_TRACE(datei);
        // Empties the pool and the list of imported files, so the second document starts as fresh
        // as the first.
        dm->Daten().skriptAusfuehren(QStringLiteral("DELETE FROM Erfassungen_Import; DELETE FROM ImportierteDateien;"));
        dialoge.leeren();
        BereichsZeile z;
        ASSERT_TRUE(BereicheSpeicher(dm->Daten()).lesen(2, z));
        Importlauf lauf(status, *dm, dialoge, ImportBereich{2, z.Bereichsart, z.Konto, z.Bezeichnung}, 3, 2026, QList<int>{1, 2, 3, 4, 5});
        ASSERT_TRUE(lauf.oeffnen());
        ASSERT_TRUE(lauf.formatWaehlen(5));
        ASSERT_TRUE(lauf.analysieren(fallPfad(datei))) << lauf.info.toStdString();
        ASSERT_FALSE(lauf.saldoHinweise.isEmpty());
        EXPECT_TRUE(lauf.saldoHinweise.first().contains(QStringLiteral("kein Kontoauszug"))) << lauf.saldoHinweise.first().toStdString();
        // A preselected bank is needed, since both import calls below use it.
        ASSERT_GE(lauf.vorgewaehlt, 0);

        // Answering "Nein" to the single question aborts with −1 and stages nothing. The same run,
        // asked again and answered "Ja", then imports its one entry.
        dialoge.antworten({Antwort::Nein});
        EXPECT_EQ(lauf.importieren(lauf.vorgewaehlt, {}), -1);
        ASSERT_EQ(dialoge.fragen().size(), 1);
        EXPECT_TRUE(dialoge.fragen().first().contains(QStringLiteral("kein endgültiger Kontoauszug")));
        EXPECT_EQ(poolZeilen(), 0);
        dialoge.antworten({Antwort::Ja});
        EXPECT_EQ(lauf.importieren(lauf.vorgewaehlt, {}), 1);
        EXPECT_EQ(poolZeilen(), 1);
    }
}
