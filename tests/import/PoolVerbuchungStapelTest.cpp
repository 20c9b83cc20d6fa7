#include "accounts/Beispieldaten.h"
#include "accounts/Kontenbereiche.h"
#include "booking/BereicheSpeicher.h"
#include "booking/Pruefungen.h"
#include "booking/Speichern.h"
#include "import/ImportSpeicher.h"
#include "import/Verbuchung.h"
#include "storage/Datenbank.h"
#include "AppFixture.h"

using namespace kivo;

namespace {
class OhneRueckfragen : public SpeicherRueckfragen {
public:
    bool neuesKonto(int, int, const QString&) override { return false; }
    bool opAusgleich(int, const QDate&, Betrag, tBuchung&) override { return false; }
};
} // namespace

// Automatic posting commits many lines at once: a failure in the middle of
// a batch leaves every line either booked whole or still in the pool, and
// the duplicate search before each line is a lookup, not a walk of the day.
class PoolVerbuchungStapelTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        BeispieldatenAnlegen(root(), test::kPasswort, QStringLiteral("b1"), QStringLiteral("50240"));
        oeffnen();
        KontenbereicheLaden(status, dm->Stamm());
        status.ArbeitsMonat = 3;
        status.ArbeitsJahr = 2026;
        status.Kuerzel = QStringLiteral("AK");
        BereichsZeile z;
        BereicheSpeicher(dm->Daten()).lesen(2, z);
        bank.BereichID = 2;
        bank.Bereichsart = z.Bereichsart;
        bank.Konto = z.Konto;
        bank.Bezeichnung = z.Bezeichnung;
    }
    // Complete lines (account 4400, own invoice numbers), one a day from the 2nd on.
    void zeilen(int anzahl)
    {
        storage::Transaktion t(dm->Daten());
        for (int i = 0; i < anzahl; ++i) {
            ImportPoolZeile z;
            z.bereich = 2;
            z.konto = bank.Konto;
            z.gkonto = 4400;
            z.steuer = QStringLiteral("3");
            z.belegdatum = QDate(2026, 3, 2 + i);
            z.betrag = Cent(1000 + i);
            z.seite = QStringLiteral("E");
            z.rechnungsnummer = QStringLiteral("R%1").arg(i);
            z.buchungstext = z.empfaenger = QStringLiteral("Kunde %1").arg(i);
            z.erstelltAm = QDateTime::currentDateTime();
            ImportSpeicher(dm->Daten()).einfuegen(z);
        }
        t.bestaetigen();
    }
    qint64 zahl(const QString& sql) { return dm->Daten().einzelwert(sql).toLongLong(); }
    tBuchungsbereich bank;
    OhneRueckfragen rueckfragen;
};

// The disk fails after ever more writes, the pass run again each time: each
// line is booked with all its rows and gone from the pool, or still in the
// pool and nowhere booked.
TEST_F(PoolVerbuchungStapelTest, SchreibfehlerLaesstKeineHalbeZeile)
{
    zeilen(5);
    for (int nach = 0; nach < 60; nach += 3) {
        SCOPED_TRACE(nach);
        dm->Daten().setzeSchreibfehlerNach(nach);
        bool fehler = false;
        try {
            PoolVerbuchen(status, *dm, dialoge, rueckfragen, bank, true, true);
        } catch (const std::exception&) {
            fehler = true;
        }
        dm->Daten().setzeSchreibfehlerNach(-1);
        const qint64 imPool = zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import WHERE BuchungsBereich=2"));
        const qint64 gebucht = zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE BuchungsBereich=2 AND Hauptbuchung<>0"));
        EXPECT_EQ(imPool + gebucht, 5);
        // No line both booked and in the pool, no booking without its rows.
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen e JOIN Erfassungen_Import i ON i.Rechnungsnummer = e.Rechnungsnummer "
                                      "WHERE e.BuchungsBereich=2")),
                  0);
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(DISTINCT Rechnungsnummer) FROM Erfassungen WHERE BuchungsBereich=2")), gebucht);
        if (!fehler) {
            EXPECT_EQ(imPool, 0);
            break;
        }
    }
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import WHERE BuchungsBereich=2")), 0);
}

// A failure in the middle of a batch takes back the whole batch: the lines
// before it were not committed yet and are still in the pool.
TEST_F(PoolVerbuchungStapelTest, FehlerImStapelLaesstDieZeilenImPool)
{
    zeilen(5);
    int schreibend = 0;
    dm->Daten().anweisungenMitschreiben([&](const QString& sql) {
        // The third line's booking row fails after its pool row was taken out.
        if (sql.startsWith(QStringLiteral("INSERT INTO \"Erfassungen\" (")) && ++schreibend == 3)
            dm->Daten().setzeSchreibfehlerNach(0);
    });
    EXPECT_ANY_THROW(PoolVerbuchen(status, *dm, dialoge, rueckfragen, bank, true, true));
    dm->Daten().anweisungenMitschreiben({});
    dm->Daten().setzeSchreibfehlerNach(-1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import WHERE BuchungsBereich=2")), 5);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE BuchungsBereich=2")), 0);

    const Verbuchungsstand v = PoolVerbuchen(status, *dm, dialoge, rueckfragen, bank, true, true);
    EXPECT_EQ(v.gebucht, 5) << v.grund.toStdString();
    EXPECT_EQ(v.verbleibend, 0);
}

// The search for an earlier equal booking reads the rows of its account,
// day, counter account and amount through an index, not every row of the day.
TEST_F(PoolVerbuchungStapelTest, DoppelteSucheUeberIndex)
{
    QStringList anweisungen;
    dm->Daten().anweisungenMitschreiben([&](const QString& sql) { anweisungen << sql; });
    QString liste;
    DoppelteErfassungSuchen(*dm, -1, 1800, 4400, QStringLiteral("R1"), Cent(1000), QDate(2026, 3, 2), liste);
    dm->Daten().anweisungenMitschreiben({});
    ASSERT_FALSE(anweisungen.isEmpty());
    const QString plan = dm->Daten().abfragePlan(anweisungen.last()).join(QLatin1Char('\n'));
    EXPECT_TRUE(plan.contains(QStringLiteral("Erfassungen_Doppelt")) && plan.contains(QStringLiteral("GKonto=?"))
                && plan.contains(QStringLiteral("Betrag>?")))
        << plan.toStdString();
}
