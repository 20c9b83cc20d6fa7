#include "accounts/Beispieldaten.h"
#include "booking/BereicheSpeicher.h"
#include "import/ImportSpeicher.h"
#include "import/Importlauf.h"
#include "storage/Importlaeufe.h"
#include "AppFixture.h"

#include <QFileInfo>

using namespace kivo;

// What decides an import's outcome is decided where other workstations
// cannot come between: inside the write transaction, and over the rows of
// the import's own run.
class ImportlaufTransaktionTest : public test::AppFixture {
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
    std::unique_ptr<Importlauf> lauf()
    {
        BereichsZeile z;
        BereicheSpeicher(dm->Daten()).lesen(2, z);
        auto l = std::make_unique<Importlauf>(status, *dm, dialoge, ImportBereich{2, z.Bereichsart, z.Konto, z.Bezeichnung}, 3, 2026,
                                              QList<int>{1, 2, 3, 4, 5});
        EXPECT_TRUE(l->oeffnen());
        return l;
    }
    // A statement of the bank area, or the bank's turnover CSV (interface 6).
    QString auszug()
    {
        return schreiben(QStringLiteral("auszug.sta"),
                         QByteArray(":20:STARTUMS\r\n:25:DE17370501980012071953\r\n:28C:00003/001\r\n:60F:C260228EUR100,00\r\n"
                                    ":61:2603020302CR100,00NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20RE 12?32MUELLER\r\n"
                                    ":61:2603050305D19,99NDDTNONREF\r\n:86:105?00LASTSCHRIFT?32TELEKOM\r\n-\r\n"));
    }
    QString umsaetze(const QString& name)
    {
        return schreiben(name, QByteArray("Buchungstag;Valutadatum;Auftraggeber/Empf\xE4nger;Verwendungszweck;Betrag\r\n"
                                          "10.03.2026;10.03.2026;Sch\xE4" "fer KG;Rechnung 13;1.190,00\r\n"
                                          "11.03.2026;11.03.2026;Telekom;M\xE4rz;-19,99\r\n"));
    }
    qint64 zahl(const QString& sql) { return dm->Daten().einzelwert(sql).toLongLong(); }
    qint64 poolZeilen() { return zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import")); }
};

// The file is recorded by another import between this run's analysis (which
// found it new) and its "Import": the question comes then, and with No
// nothing lands; with Yes the rows land once more, as the user chose. The
// same for a statement and for a staged delimited file.
TEST_F(ImportlaufTransaktionTest, BereitsImportiertEntscheidetDerSchreibvorgang)
{
    for (const bool csv : {false, true}) {
        SCOPED_TRACE(csv ? "CSV" : "MT940");
        dialoge.leeren();
        dm->Daten().skriptAusfuehren(QStringLiteral("DELETE FROM Erfassungen_Import; DELETE FROM ImportierteDateien;"));
        const QString datei = csv ? umsaetze(QStringLiteral("umsaetze.csv")) : auszug();
        auto l = lauf();
        if (csv)
            ASSERT_TRUE(l->formatWaehlen(6));
        ASSERT_TRUE(l->analysieren(datei)) << l->info.toStdString();
        ASSERT_FALSE(l->importiertAm().isValid());
        const QFileInfo f(datei);
        ImportSpeicher(dm->Daten()).dateiEintragen(f.fileName(), f.lastModified(), f.size(), 3, 2026, QDateTime::currentDateTime());

        dialoge.antworten({Antwort::Nein});
        EXPECT_EQ(l->importieren(0, l->gruppen), -1);
        ASSERT_EQ(dialoge.fragen().size(), 1);
        EXPECT_TRUE(dialoge.fragen().first().startsWith(QStringLiteral("Die ausgewählte Datei wurde schonmal importiert!")));
        EXPECT_EQ(poolZeilen(), 0);
        dialoge.antworten({Antwort::Ja});
        EXPECT_EQ(l->importieren(0, l->gruppen), 2);
        EXPECT_EQ(poolZeilen(), 2);
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM ImportierteDateien")), 1);
    }
}

// Each run moves its own staging rows only: a second run of the same user
// analysing another file leaves the first run's rows alone, and both land.
// A run that finds none of its rows any more moves nothing, says so and
// does not record the file.
TEST_F(ImportlaufTransaktionTest, StagingzeilenGehoerenEinemLauf)
{
    auto a = lauf(), b = lauf();
    ASSERT_TRUE(a->formatWaehlen(6) && b->formatWaehlen(6));
    ASSERT_TRUE(a->analysieren(umsaetze(QStringLiteral("a.csv"))));
    ASSERT_TRUE(b->analysieren(umsaetze(QStringLiteral("b.csv"))));
    EXPECT_NE(a->laufNummer(), b->laufNummer());
    EXPECT_EQ(a->importieren(0, a->gruppen), 2);
    EXPECT_EQ(b->importieren(0, b->gruppen), 2);
    EXPECT_EQ(poolZeilen(), 4);

    auto c = lauf();
    ASSERT_TRUE(c->formatWaehlen(6));
    ASSERT_TRUE(c->analysieren(umsaetze(QStringLiteral("c.csv"))));
    dm->Daten().ausfuehren(QStringLiteral("DELETE FROM Erfassungen_CSV WHERE Importlauf=?"), {c->laufNummer()});
    EXPECT_EQ(c->importieren(0, c->gruppen), -1);
    ASSERT_FALSE(dialoge.texte().isEmpty());
    EXPECT_TRUE(dialoge.texte().last().contains(QStringLiteral("es wurde nichts in den Import-Pool übernommen")))
        << dialoge.texte().last().toStdString();
    EXPECT_EQ(poolZeilen(), 4);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM ImportierteDateien WHERE DateiName='c.csv'")), 0);

    // A finished run takes its rows with it.
    const int nr = a->laufNummer();
    a.reset();
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_CSV WHERE Importlauf=%1").arg(nr)), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Importlaeufe WHERE ID=%1").arg(nr)), 0);
}

// A new run clears the runs of processes of this computer that no longer
// exist; a run of a live process, and any run of another computer, stay.
TEST_F(ImportlaufTransaktionTest, NurLaeufeToterProzesseWerdenAufgeraeumt)
{
    const QString hier = storage::ImportlaufSpeicher::rechner();
    const struct {
        QString rechner;
        qint64 pid;
        bool bleibt;
    } faelle[] = {
        {hier, storage::ImportlaufSpeicher::prozess(), true},   // this process, another window
        {hier, 1, true},                                         // init lives as long as the computer
        {hier, 0x7ffffff0, false},                               // no such process
        {QStringLiteral("anderer-platz"), 0x7ffffff0, true},     // not ours to judge
    };
    QList<int> laeufe;
    for (const auto& f : faelle) {
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Importlaeufe (BenutzerID, Rechner, ProzessID) VALUES (1, ?, ?)"), {f.rechner, f.pid});
        laeufe << int(dm->Daten().letzteId());
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen_CSV (BenutzerID, Importlauf, Betrag) VALUES (1, ?, 1.0)"), {laeufe.last()});
    }
    auto l = lauf();
    ASSERT_TRUE(l->formatWaehlen(6));
    ASSERT_TRUE(l->analysieren(umsaetze(QStringLiteral("neu.csv"))));
    for (int i = 0; i < laeufe.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Importlaeufe WHERE ID=%1").arg(laeufe[i])), faelle[i].bleibt ? 1 : 0);
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_CSV WHERE Importlauf=%1").arg(laeufe[i])), faelle[i].bleibt ? 1 : 0);
    }
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_CSV WHERE Importlauf=%1").arg(l->laufNummer())), 2);
}
