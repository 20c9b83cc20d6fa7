// What saving a booking costs at volume: no statement on the way through
// the mask, the checks and the save walks a table that grows with the
// bookings, and the daily account sums stay exact through save, edit, move
// and delete.
#include "BuchungsFixture.h"
#include "booking/Belegnummern.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/Kassenweg.h"
#include "booking/KontosummenSpeicher.h"
#include "booking/Loeschen.h"
#include "booking/Pruefungen.h"
#include "booking/Saldenanzeige.h"
#include "booking/Verschieben.h"
#include "storage/Datenbank.h"

#include <QRegularExpression>
#include <QSet>

using namespace kivo;

namespace {

class SpeicherpfadTest : public test::BuchungsFixture {
protected:
    test::KeineRueckfragen rueck;

    void SetUp() override
    {
        BuchungsFixture::SetUp();
        status.Optionen.OPOS = true;
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1600, ?, 500.0)"), {QDate(2026, 3, 1)});
    }

    tBuchung buchung(int bereich, int tag, int konto, int gkonto, qint64 cent, const QString& seite, const QString& rechnung = QString())
    {
        tBuchung b;
        tBuchungsListenEintrag z;
        z.BuchungsbereichID = bereich;
        z.BelegDatum = QDate(2026, 3, tag);
        z.Konto = konto;
        z.GKonto = gkonto;
        z.Betrag = Cent(cent);
        z.Buchungsseite = seite;
        z.Steuer = QStringLiteral("9");
        z.Buchungstext = QStringLiteral("Posten");
        z.Rechungsnummer = rechnung;
        b.BelegMaske = QStringLiteral("26_03_");
        b.BuchungsListe << z;
        return b;
    }

    // Checks and saves as the mask does; the booking's ID afterwards.
    int speichern(tBuchung& b, int bereichsart)
    {
        const PruefKontext k = kontext(bereichsart);
        b.BuchungsListe[0].Belegnummer = NaechsteBelegnummer(dm->Daten(), 2026, 3, 0, 1, 1, 0, b.BelegMaske, 0, 1);
        EXPECT_TRUE(BuchungPruefenRecord(k, b)) << b.FehlerString.toStdString();
        EXPECT_TRUE(AktuelleBuchungSpeichern(k, b, {}, rueck));
        return b.BuchungsID;
    }
};

// Tables whose rows grow with the bookings; a full pass over one of them
// costs time in proportion to the file.
const QStringList kWachsend = {QStringLiteral("Erfassungen"), QStringLiteral("Erfassungen_Verlauf"), QStringLiteral("Erfassungen_geloescht"),
                               QStringLiteral("OffenePosten"), QStringLiteral("Kontosummen")};

TEST_F(SpeicherpfadTest, KeinDurchlaufDurchWachsendeTabellen)
{
    QStringList anweisungen;
    dm->Daten().anweisungenMitschreiben([&](const QString& sql) {
        if (!anweisungen.contains(sql))
            anweisungen << sql;
    });
    tBuchung rechnung = buchung(3, 10, 5400, 94000, 11900, QStringLiteral("A"), QStringLiteral("R1"));
    speichern(rechnung, 3);
    rechnung.BuchungsListe[0].Betrag = Cent(12000);
    speichern(rechnung, 3);
    tBuchung kasse = buchung(1, 5, 1600, 6815, 2000, QStringLiteral("A"));
    kasse.BuchungsListe[0].Steuer = QStringLiteral("0");
    speichern(kasse, 1);
    KontoSaldoErmitteln(*dm, 1600, QDate(2026, 3, 20), QDate(2026, 3, 20));
    dm->Daten().anweisungenMitschreiben({});

    ASSERT_GT(anweisungen.size(), 10);
    static const QRegularExpression durchlauf(QStringLiteral("^SCAN (?:TABLE )?(\\w+)"));
    QStringList befunde;
    for (const QString& sql : std::as_const(anweisungen)) {
        if (!sql.startsWith(QStringLiteral("SELECT")) && !sql.startsWith(QStringLiteral("UPDATE"))
            && !sql.startsWith(QStringLiteral("DELETE")) && !sql.startsWith(QStringLiteral("INSERT")))
            continue;
        for (const QString& schritt : dm->Daten().abfragePlan(sql)) {
            const auto m = durchlauf.match(schritt);
            if (m.hasMatch() && kWachsend.contains(m.captured(1), Qt::CaseInsensitive))
                befunde << schritt + QStringLiteral("  <=  ") + sql;
        }
    }
    EXPECT_TRUE(befunde.isEmpty()) << befunde.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SpeicherpfadTest, TagessummenBleibenExakt)
{
    KontosummenSpeicher summen(dm->Daten());
    ASSERT_TRUE(summen.gefuehrt());
    QList<int> ids;
    const struct { int tag; qint64 cent; const char* seite; } zeilen[] = {
        {2, 10000, "E"}, {2, 2550, "A"}, {5, 1999, "A"}, {5, 1, "e"}, {9, 30000, "A"}, {20, 4500, "E"},
    };
    for (const auto& z : zeilen) {
        tBuchung b = buchung(1, z.tag, 1600, 6815, z.cent, QString::fromLatin1(z.seite));
        b.BuchungsListe[0].Steuer = QStringLiteral("0");
        dialoge.setzeErsatzAntwort(Antwort::Ja);
        ids << speichern(b, 1);
    }
    // Edit one: new amount and another day.
    tBuchung geaendert = buchung(1, 12, 1600, 6815, 777, QStringLiteral("A"));
    geaendert.BuchungsListe[0].Steuer = QStringLiteral("0");
    geaendert.BuchungsID = ids[2];
    geaendert.BuchungsListe[0].Belegnummer = QStringLiteral("26_03_3");
    ASSERT_TRUE(AktuelleBuchungSpeichern(kontext(1), geaendert, {}, rueck));
    // Edit another on its day: only amount and side change.
    tBuchung gleicherTag = buchung(1, 2, 1600, 6815, 5000, QStringLiteral("A"));
    gleicherTag.BuchungsListe[0].Steuer = QStringLiteral("0");
    gleicherTag.BuchungsID = ids[0];
    gleicherTag.BuchungsListe[0].Belegnummer = QStringLiteral("26_03_1");
    ASSERT_TRUE(AktuelleBuchungSpeichern(kontext(1), gleicherTag, {}, rueck));
    // Move one into April, delete another.
    status.ArbeitsMonat = 3;
    dialoge.setzeErsatzAntwort(Antwort::Ja);
    ASSERT_TRUE(ErfassungenVerschieben(kontext(1), {ids[4]}, Monat{4, 2026}));
    ASSERT_EQ(ErfassungenLoeschen(kontext(1), {ids[1]}, QStringLiteral("doppelt")), 1);

    EXPECT_EQ(summen.pruefenUndReparieren(), 0);
    ErfassungenSpeicher zeilenweise(dm->Daten());
    for (const QDate& von : {QDate(2026, 3, 1), QDate(2026, 3, 5), QDate(2026, 3, 13), QDate(2026, 4, 1)}) {
        const QDate bis = von.addDays(20);
        const KontoSummen a = summen.summen(1600, QDate(2026, 3, 1), von, bis);
        const KontoSummen b = zeilenweise.kontoSummenAusZeilen(1600, QDate(2026, 3, 1), von, bis);
        EXPECT_EQ(a.vorher, b.vorher) << von.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(a.zugaenge, b.zugaenge);
        EXPECT_EQ(a.abgaenge, b.abgaenge);
        EXPECT_EQ(a.anzahl, b.anzahl);
    }
    // The cash check finds the same first shortfall from the days as from the rows.
    auto kassenwege = [&] {
        QStringList ergebnisse;
        for (const int tag : {1, 2, 5, 9, 12, 20})
            for (const qint64 cent : {100LL, 50000LL, 60000LL}) {
                tBuchungsListenEintrag z = buchung(1, tag, 1600, 6815, cent, QStringLiteral("A")).BuchungsListe.first();
                const KassenMinus m = KassenwegPruefen(*dm, z, -1, -1);
                ergebnisse << QStringLiteral("%1/%2: %3 %4").arg(tag).arg(cent).arg(m.datum.toString(Qt::ISODate), m.saldo.text());
            }
        return ergebnisse;
    };
    const QStringList ausTagen = kassenwege();
    summen.verwerfen();
    EXPECT_EQ(ausTagen, kassenwege());
    summen.neuAufbauen();
    // A day changed behind the store's back is found and repaired by the check.
    dm->Daten().ausfuehren(QStringLiteral("UPDATE Kontosummen SET Zugang = Zugang + 1 WHERE Konto=1600 AND Tag=?"), {QDate(2026, 3, 2)});
    EXPECT_EQ(summen.pruefenUndReparieren(), 1);
    EXPECT_EQ(summen.pruefenUndReparieren(), 0);
}

TEST_F(SpeicherpfadTest, BereichssummenFolgenDemBeitragEinerBuchung)
{
    // The shown sums of an invoice area move by a saved booking's share: the
    // same as summing the month again.
    tBuchungsbereich we;
    we.BereichID = 3;
    we.Bereichsart = 3;
    tBuchung a = buchung(3, 3, 5400, 94000, 11900, QStringLiteral("A"), QStringLiteral("R1"));
    tBuchung gutschrift = buchung(3, 4, 5400, 94000, 2000, QStringLiteral("E"), QStringLiteral("G1"));
    speichern(a, 3);
    speichern(gutschrift, 3);
    const SaldenWerte vorher = SaldenAnzeigeBerechnen(status, *dm, we, true);
    EXPECT_EQ(vorher.wert1, Cent(11900));
    EXPECT_EQ(vorher.wert3, Cent(2000));
    const SaldenWerte alt = SaldenBeitrag(status, *dm, we, a.BuchungsID);
    a.BuchungsListe[0].Betrag = Cent(10700);
    a.BuchungsListe[0].Steuer = QStringLiteral("8");
    ASSERT_TRUE(AktuelleBuchungSpeichern(kontext(3), a, {}, rueck));
    const SaldenWerte neu = SaldenBeitrag(status, *dm, we, a.BuchungsID);
    const SaldenWerte nachher = SaldenAnzeigeBerechnen(status, *dm, we, true);
    EXPECT_EQ(nachher.wert1, vorher.wert1 - alt.wert1 + neu.wert1);
    EXPECT_EQ(nachher.wert2, vorher.wert2 - alt.wert2 + neu.wert2);
    EXPECT_EQ(nachher.wert3, vorher.wert3 - alt.wert3 + neu.wert3);
    // 5400 carries the full rate as its fixed key: the line's own key does not move it.
    EXPECT_EQ(nachher.wert1, Cent(10700));
}

} // namespace
