#include "accounts/Beispieldaten.h"
#include "accounts/Kontenbereiche.h"
#include "booking/BereicheSpeicher.h"
#include "booking/Speichern.h"
#include "booking/ZahlungslaufSpeicher.h"
#include "common/Kontenbereichsgrenzen.h"
#include "import/ImportSpeicher.h"
#include "import/LernBetrieb.h"
#include "import/Verbuchung.h"
#include "storage/Datenbank.h"
#include "AppFixture.h"

using namespace kivo;

namespace {
// Booking statement lines against the clearing account asks nothing.
class OhneRueckfragen : public SpeicherRueckfragen {
public:
    bool neuesKonto(int, int, const QString&) override { return false; }
    bool opAusgleich(int, const QDate&, Betrag, tBuchung&) override { return false; }
};
} // namespace

// Statement lines booked as a payment run's collector ("Sammlerbuchung"):
// learning entries leave them alone, posting them books the clearing account
// and links the collector, which is then no longer offered.
class SammlerVerbuchungTest : public test::AppFixture {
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
        verrechnung = KontenbereichGrenzen(status, Bereich::Verrechnungskonto).first;
    }
    int sammlerAnlegen()
    {
        tZVBegleitschreiben s;
        s.BereichsBezeichnung = bank.Bezeichnung;
        s.ErstelltAm = QDateTime(QDate(2026, 3, 9), QTime(10, 0));
        return ZahlungslaufSpeicher(dm->Daten()).sammlerAnlegen(s);
    }
    int zeile(Betrag betrag)
    {
        ImportPoolZeile z;
        z.bereich = 2;
        z.konto = bank.Konto;
        z.belegdatum = QDate(2026, 3, 10);
        z.betrag = betrag;
        z.seite = QStringLiteral("A");
        z.buchungstext = z.empfaenger = QStringLiteral("SAMMLER LIEFERANTEN");
        z.erstelltAm = QDateTime::currentDateTime();
        storage::Transaktion t(dm->Daten());
        const int id = ImportSpeicher(dm->Daten()).einfuegen(z);
        t.bestaetigen();
        return id;
    }
    qint64 zahl(const QString& sql) { return dm->Daten().einzelwert(sql).toLongLong(); }
    bool angeboten(int sammler)
    {
        for (const SammlerZeile& z : ZahlungslaufSpeicher(dm->Daten()).sammler(true))
            if (z.ID == sammler)
                return true;
        return false;
    }
    tBuchungsbereich bank;
    int verrechnung = 0;
    OhneRueckfragen rueckfragen;
};

// Two statement lines (1.000,00 and 250,00) pay one transfer run. A rule
// for their payee, applied after the collector booking (as on opening the
// pool), changes neither line; posting books both against the clearing
// account with the collector as their payment printout, and the collector
// is booked.
TEST_F(SammlerVerbuchungTest, PostenVerknuepftDenSammler)
{
    const int sammler = sammlerAnlegen();
    const QList<int> zeilen{zeile(1000.0_eur), zeile(250.0_eur)};
    ImportSpeicher(dm->Daten()).sammlerSetzen(zeilen, sammler, verrechnung);
    ASSERT_TRUE(angeboten(sammler));

    LernEingabe regel;
    regel.suchart = Suchfeld::Empfaenger;
    regel.suchtext = QStringLiteral("SAMMLER");
    regel.kontoTs = QStringLiteral("4400");
    int regelID = 0;
    ASSERT_EQ(LernEintragSpeichern(status, *dm, regel, regelID), QString());
    EXPECT_EQ(LernEintraegeAnwenden(status, *dm, 2, 3, 2026), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import WHERE GKonto=%1 AND LernID=-1").arg(verrechnung)), 2);

    const Verbuchungsstand v = PoolVerbuchen(status, *dm, dialoge, rueckfragen, bank, true, true);
    ASSERT_EQ(v.gebucht, 2) << v.grund.toStdString() << dialoge.texte().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE Hauptbuchung<>0 AND BuchungsBereich=2 AND GKonto=%1 AND ZVAusdruckID=%2")
                       .arg(verrechnung)
                       .arg(sammler)),
              2);
    const qint64 buchung = zahl(QStringLiteral("SELECT BuchungID FROM ZVBegleitschreiben WHERE ID=%1").arg(sammler));
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE ID=%1 AND ZVAusdruckID=%2").arg(buchung).arg(sammler)), 1);
    EXPECT_FALSE(angeboten(sammler));
}

// The collector was booked in the mask after the lines were marked: posting
// the line would book the payment run a second time, so it waits with the
// reason and the collector keeps its booking.
TEST_F(SammlerVerbuchungTest, AndersVerbuchterSammlerWirdNichtNochmalsGebucht)
{
    const int sammler = sammlerAnlegen();
    const int pool = zeile(1250.0_eur);
    ImportSpeicher(dm->Daten()).sammlerSetzen({pool}, sammler, verrechnung);

    tBuchung maske;
    tBuchungsListenEintrag e;
    e.BuchungsbereichID = 2;
    e.BelegDatum = QDate(2026, 3, 10);
    e.Konto = bank.Konto;
    e.GKonto = verrechnung;
    e.Betrag = 1250.0_eur;
    e.Buchungsseite = QStringLiteral("A");
    e.Steuer = QStringLiteral("0");
    e.Buchungstext = QStringLiteral("Sammler");
    maske.BuchungsListe << e;
    SpeicherAuftrag auftrag;
    auftrag.zvAusdruckID = sammler;
    ASSERT_TRUE(AktuelleBuchungSpeichern({status, *dm, dialoge, Ansicht::Erfassungen, bank.Bereichsart}, maske, auftrag, rueckfragen));
    const qint64 gebucht = zahl(QStringLiteral("SELECT BuchungID FROM ZVBegleitschreiben WHERE ID=%1").arg(sammler));
    ASSERT_EQ(gebucht, maske.BuchungsID);

    const Verbuchungsstand v = PoolVerbuchen(status, *dm, dialoge, rueckfragen, bank, true, true);
    EXPECT_EQ(v.gebucht, 0);
    EXPECT_EQ(v.wartet, pool);
    EXPECT_TRUE(v.grund.startsWith(QStringLiteral("Der Sammler dieser Erfassung wurde inzwischen anders verbucht"))) << v.grund.toStdString();
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE Hauptbuchung<>0 AND ZVAusdruckID=%1").arg(sammler)), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT BuchungID FROM ZVBegleitschreiben WHERE ID=%1").arg(sammler)), gebucht);
}
