// The tamper-evident journal: a closed month verifies; a change or deletion
// made through the program is chained and still verifies; a row changed,
// deleted or added behind the program's back, or a removed chain entry, is
// named by the check.
#include "booking/Erfassungsinfo.h"
#include "booking/Journalkette.h"
#include "booking/Loeschen.h"
#include "booking/Pruefungen.h"
#include "BuchungsFixture.h"

using namespace kivo;

class JournalketteTest : public test::BuchungsFixture {
protected:
    void SetUp() override
    {
        BuchungsFixture::SetUp();
        // Bookings 1..3 in March, booking 2 split into two rows.
        zeile(1, 1, true, 6815, 2380, "Papier");
        zeile(2, 2, true, 1590, 10000, "Einkauf");
        zeile(3, 2, false, 6815, 6000, "Einkauf Teil 1");
        zeile(4, 3, true, 4400, 11900, "Verkauf", "E");
        zeitpunkt = QDateTime(QDate(2026, 4, 2), QTime(9, 30, 15));
        ASSERT_EQ(KetteFortschreiben(dm->Daten(), 2026, maerz, maerzEnde, zeitpunkt, QStringLiteral("Chefin")), 3);
    }
    void zeile(int id, int buchung, bool haupt, int gkonto, qint64 cent, const char* text, const char* seite = "A")
    {
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (ID, BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, "
                                              "GKonto, Betrag, Buchungsseite, Steuer, Buchungstext, Bemerkung, ErstelltVon) "
                                              "VALUES (?, ?, 1, ?, ?, 1600, ?, ?, ?, '9', ?, 'prüfen', 'AK')"),
                               {id, buchung, QDate(2026, 3, 10), haupt ? -1 : 0, gkonto, Cent(cent).wert(), QString::fromLatin1(seite),
                                QString::fromUtf8(text)});
    }
    KettenBefund pruefen() { return KettePruefen(dm->Daten(), 2026, QDate(2026, 1, 1), maerzEnde); }
    PruefKontext kontext() { return {status, *dm, dialoge, Ansicht::Erfassungen, 1}; }

    const QDate maerz{2026, 3, 1}, maerzEnde{2026, 3, 31};
    QDateTime zeitpunkt;
};

TEST_F(JournalketteTest, AbgeschlossenerMonatUndAenderungenDurchDasProgramm)
{
    KettenBefund b = pruefen();
    EXPECT_TRUE(b.intakt()) << b.fehler.toStdString();
    EXPECT_EQ(b.erste, 1);
    EXPECT_EQ(b.letzte, 3);
    EXPECT_EQ(b.letzterHash.size(), 64);
    // Closing again does not chain the same bookings twice.
    EXPECT_EQ(KetteFortschreiben(dm->Daten(), 2026, maerz, maerzEnde, zeitpunkt, QStringLiteral("Chefin")), 0);

    // The first entry is reproducible from its documented parts.
    KettenEintrag erster;
    JournalketteSpeicher(dm->Daten()).durchgehen(2026, [&](const KettenEintrag& e) {
        if (e.Laufnummer == 1)
            erster = e;
    });
    EXPECT_EQ(erster.Hash, KettenHash(QString(), 2,
                                      QString::fromUtf8("1;0;2026-04-02T09:30:15;Chefin\n2026-03-10;1;1600;6815;2380;A;9;;;Papier;prüfen;AK;;\n")));

    ASSERT_TRUE(BemerkungLoeschen(kontext(), 2));
    ASSERT_EQ(ErfassungenLoeschen(kontext(), {3}, QStringLiteral("doppelt"), QDateTime::currentDateTime()), 1);
    b = pruefen();
    EXPECT_TRUE(b.intakt()) << b.fehler.toStdString();
    EXPECT_EQ(b.letzte, 5);   // the change and the deletion appended
}

TEST_F(JournalketteTest, ManipulationWirdBenannt)
{
    struct Fall {
        const char* name;
        const char* sql;
        int eintrag;
    };
    const QList<Fall> faelle = {
        {"Betrag", "UPDATE Erfassungen SET Betrag=24.80 WHERE ID=1", 1},
        {"Konto einer Aufteilungszeile", "UPDATE Erfassungen SET GKonto=6300 WHERE ID=3", 2},
        {"gelöschte Zeile", "DELETE FROM Erfassungen WHERE ID=4", 3},
        {"Eintrag entfernt", "DELETE FROM Journalkette WHERE Laufnummer=2", 2},
        {"Hash eines Eintrags", "UPDATE Journalkette SET Hash=REPLACE(Hash, SUBSTR(Hash, 1, 1), 'x') WHERE Laufnummer=3", 3},
        {"Benutzer eines Eintrags", "UPDATE Journalkette SET Benutzer='Jemand' WHERE Laufnummer=1", 1},
    };
    for (const Fall& f : faelle) {
        storage::Transaktion t(dm->Daten());   // each case on the untouched file
        dm->Daten().ausfuehren(QString::fromLatin1(f.sql));
        const KettenBefund b = pruefen();
        EXPECT_EQ(b.fehlerNummer, f.eintrag) << f.name << ": " << b.fehler.toStdString();
    }
    // A booking changed behind the program's back is not taken into the chain by a later change.
    {
        storage::Transaktion t(dm->Daten());
        dm->Daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET Betrag=24.80 WHERE ID=1"));
        EXPECT_FALSE(BemerkungLoeschen(kontext(), 1));
        EXPECT_EQ(ErfassungenLoeschen(kontext(), {1}, QStringLiteral("weg"), QDateTime::currentDateTime()), 0);
        EXPECT_EQ(pruefen().fehlerNummer, 1);
    }
    // A booking slipped into the closed month is reported too.
    zeile(9, 9, true, 6815, 100, "nachgeschoben");
    const KettenBefund b = pruefen();
    EXPECT_EQ(b.ohneEintrag, QList<int>{9});
    EXPECT_FALSE(b.intakt());
}
