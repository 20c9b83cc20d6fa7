// The journal chain's format versions: new entries cover the area, the time
// of entry and the text key; an entry made with the first version keeps
// verifying by it, and a change through the program chains the newest one.
#include "booking/Erfassungsinfo.h"
#include "booking/Journalkette.h"
#include "booking/Pruefungen.h"
#include "BuchungsFixture.h"

using namespace kivo;

namespace {

// Header line for entry 1, built from the time and user that SetUp passes to KetteFortschreiben.
const QString kKopf = QStringLiteral("1;0;2026-04-02T09:30:15;Chefin\n");
// The row as format 1 reads it, with the amount 23.80 written as 2380: no area, entry time or text
// key.
const QString kVersion1 = QString::fromUtf8("2026-03-10;1600;6815;2380;A;9;;;Papier;prüfen;AK\n");
// Format 2 adds area 1 after the date and the entry time and TSName at the end.
const QString kVersion2 = QString::fromUtf8("2026-03-10;1;1600;6815;2380;A;9;;;Papier;prüfen;AK;2026-03-10T08:15:00;BUERO\n");

} // namespace

class JournalketteVersionTest : public test::BuchungsFixture {
protected:
    void SetUp() override
    {
        BuchungsFixture::SetUp();
        // A second, bank area, so a row can be moved to another area that exists.
        dm->Daten().skriptAusfuehren(QStringLiteral(
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert) VALUES (2, 1800, 2, 'Bank', -1, -1);"));
        dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (ID, BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, "
                                              "Betrag, Buchungsseite, Steuer, Buchungstext, Bemerkung, ErstelltVon, ErstelltAm, TSName) "
                                              "VALUES (1, 1, 1, ?, -1, 1600, 6815, 23.80, 'A', '9', 'Papier', 'prüfen', 'AK', ?, 'BUERO')"),
                               {QDate(2026, 3, 10), QDateTime(QDate(2026, 3, 10), QTime(8, 15))});
        // Closing March chains exactly the one booking as entry 1.
        ASSERT_EQ(KetteFortschreiben(dm->Daten(), 2026, QDate(2026, 3, 1), QDate(2026, 3, 31), QDateTime(QDate(2026, 4, 2), QTime(9, 30, 15)),
                                     QStringLiteral("Chefin")),
                  1);
    }
    KettenBefund pruefen() { return KettePruefen(dm->Daten(), 2026, QDate(2026, 1, 1), QDate(2026, 3, 31)); }
    // Walks all 2026 entries and keeps the one with the given number; if none has it, a default
    // entry is returned.
    KettenEintrag eintrag(int laufnummer)
    {
        KettenEintrag gefunden;
        JournalketteSpeicher(dm->Daten()).durchgehen(2026, [&](const KettenEintrag& e) {
            if (e.Laufnummer == laufnummer)
                gefunden = e;
        });
        return gefunden;
    }
};

TEST_F(JournalketteVersionTest, NeueEintraegeDeckenBereichErfassungszeitUndTextschluessel)
{
    const KettenEintrag e = eintrag(1);
    EXPECT_EQ(e.Formatversion, 2);
    // Entry 1 has no predecessor, so its hash starts from an empty previous hash.
    EXPECT_EQ(e.Hash, KettenHash(QString(), 2, kKopf + kVersion2));
    struct Fall {
        const char* name;
        const char* sql;
    };
    const Fall faelle[] = {
        {"Kassenzeile in die Bank verschoben", "UPDATE Erfassungen SET BuchungsBereich=2 WHERE ID=1"},
        {"Erfassungszeit", "UPDATE Erfassungen SET ErstelltAm='2026-03-11 08:15:00' WHERE ID=1"},
        {"Textschlüssel", "UPDATE Erfassungen SET TSName='PORTO' WHERE ID=1"},
    };
    for (const Fall& f : faelle) {
        // Each change lives only in this transaction's scope, so every case checks the untouched
        // row, and the chain verifies again afterwards.
        storage::Transaktion t(dm->Daten());
        dm->Daten().ausfuehren(QString::fromUtf8(f.sql));
        EXPECT_EQ(pruefen().fehlerNummer, 1) << f.name;
    }
    EXPECT_TRUE(pruefen().intakt());
}

TEST_F(JournalketteVersionTest, AlterEintragPrueftNachSeinerVersionUndAenderungHaengtDieNeueAn)
{
    // The entry as the first version made it.
    dm->Daten().ausfuehren(QStringLiteral("UPDATE Journalkette SET Formatversion=1, Hash=? WHERE Laufnummer=1"),
                           {KettenHash(QString(), 1, kKopf + kVersion1)});
    KettenBefund b = pruefen();
    EXPECT_TRUE(b.intakt()) << b.fehler.toStdString();
    {
        // The first version holds the amount but not the area.
        storage::Transaktion t(dm->Daten());
        dm->Daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET Betrag=24.80 WHERE ID=1"));
        EXPECT_EQ(pruefen().fehlerNummer, 1);
    }
    // A change through the program chains the booking's state in the newest version.
    const PruefKontext k{status, *dm, dialoge, Ansicht::Erfassungen, 1};
    ASSERT_TRUE(BemerkungLoeschen(k, 1));
    const KettenEintrag neu = eintrag(2);
    EXPECT_EQ(neu.Formatversion, kKettenFormat);
    EXPECT_EQ(neu.Art, KetteAenderung);
    b = pruefen();
    EXPECT_TRUE(b.intakt()) << b.fehler.toStdString();
    EXPECT_EQ(b.letzte, 2);
    // Entry 1 in format 1 ignores the area, but entry 2 in format 2 covers it, so moving the row
    // now breaks entry 2.
    dm->Daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET BuchungsBereich=2 WHERE ID=1"));
    EXPECT_EQ(pruefen().fehlerNummer, 2);
}
