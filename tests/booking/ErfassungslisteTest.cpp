/*
 * Tests reading bookings back from the entries tables. Both the per-area month list and the free
 * search apply the same private-account rule for other users. SetUp inserts five rows: row 3 is a
 * split row of booking 2, row 2 is marked for clearing, row 4 is BM's booking against 1800, and
 * row 5 falls in April. Further tests cover ErfassungenSpeicher's insert, read and copy, its
 * refusal of unknown table names, and how an import's document number is displayed for each
 * assignment mode.
 */
#include "booking/Erfassungsliste.h"
#include "storage/DbFehler.h"
#include "BuchungsFixture.h"

using namespace kivo;

// The list of an area and month, the user filter and the search.
class ErfassungslisteTest : public test::BuchungsFixture {
protected:
    void SetUp() override
    {
        BuchungsFixture::SetUp();
        // Two bookings of AK, one of BM on a private account (range 104: 1800..1899 here), one split row, one in April.
        dm->Daten().skriptAusfuehren(QStringLiteral(
            "INSERT INTO Erfassungen (ID, BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, GKonto, Betrag, Buchungsseite, "
            "Buchungstext, Belegnummer, ErstelltVon, ErstelltAm, BuchungKlaeren) VALUES "
            "(1, 1, 1, '2026-03-02 00:00:00', -1, 1600, 4400, 100.0, 'E', 'Tageskasse', 'K-1', 'AK', '2026-03-02 10:00:00', 0),"
            "(2, 2, 1, '2026-03-05 00:00:00', -1, 1600, 6815, 20.0, 'A', 'Porto 50% Rabatt', 'K-2', 'AK', '2026-03-05 09:00:00', -1),"
            "(3, 2, 1, '2026-03-05 00:00:00', 0, 6815, 6800, 5.0, 'A', 'Porto', 'K-2', 'AK', '2026-03-05 09:00:00', 0),"
            "(4, 4, 1, '2026-03-07 00:00:00', -1, 1600, 1800, 50.0, 'A', 'Privatentnahme', 'K-3', 'BM', '2026-03-07 08:00:00', 0),"
            "(5, 5, 1, '2026-04-01 00:00:00', -1, 1600, 4400, 70.0, 'E', 'Tageskasse', 'K-4', 'AK', '2026-04-01 08:00:00', 0);"));
    }
    // Keeps list order, so each comparison checks the ordering as well as the set.
    static QList<int> ids(const QList<ErfassungsZeile>& zeilen)
    {
        QList<int> liste;
        for (const auto& z : zeilen)
            liste << z.ID;
        return liste;
    }
};

TEST_F(ErfassungslisteTest, BereichUndMonat)
{
    ListenSicht sicht{QStringLiteral("AK"), {}, false};
    const auto zeilen = ErfassungenEintragenBereich(*dm, Ansicht::Erfassungen, 1, 1, 2026, 3, sicht);
    // With argument 1 the list runs newest first: rows 4, 2 and 1 from March, without split row 3
    // and April's row 5.
    EXPECT_EQ(ids(zeilen), (QList<int>{4, 2, 1}));   // newest first, split rows hidden, April left out
    EXPECT_EQ(zeilen.first().Bereichsname, QStringLiteral("Kasse"));
    // Row 1's 100,00 receipt gives Rechnung -100 for argument 1 and +100 for argument 4.
    EXPECT_EQ(zeilen.last().Einnahme(), 100.0_eur);
    EXPECT_EQ(zeilen.last().Rechnung(1), -100.0_eur);
    EXPECT_EQ(zeilen.last().Rechnung(4), 100.0_eur);
    sicht.aufteilungenZeigen = true;
    // With argument 2 and split rows shown, the order turns ascending and row 3 appears.
    EXPECT_EQ(ids(ErfassungenEintragenBereich(*dm, Ansicht::Erfassungen, 1, 2, 2026, 3, sicht)), (QList<int>{1, 2, 3, 4}));

    // Without the right for private accounts, another user's private booking is hidden; one's own stay.
    sicht = {QStringLiteral("AK"), {tKontenbereich{104, 1800, 1899, {}, {}}}, false};
    EXPECT_EQ(ids(ErfassungenEintragenBereich(*dm, Ansicht::Erfassungen, 1, 2, 2026, 3, sicht)), (QList<int>{1, 2}));
    sicht.kuerzel = QStringLiteral("BM");
    EXPECT_EQ(ids(ErfassungenEintragenBereich(*dm, Ansicht::Erfassungen, 1, 2, 2026, 3, sicht)), (QList<int>{1, 2, 4}));

    // Only row 2 has BuchungKlaeren set, so it alone is found for the year.
    EXPECT_EQ(ids(ErfassungenZumKlaeren(*dm, QDate(2026, 1, 1), QDate(2026, 12, 31), {})), QList<int>{2});
}

TEST_F(ErfassungslisteTest, Suche)
{
    struct Fall {
        const char* name;
        std::function<void(ErfassungsSuche&)> setzen;
        QList<int> erwartet;
    };
    // Text search ignores case ("kasse" finds both Tageskasse rows) and takes "50%" literally, not
    // as a wildcard. Account 6815 matches row 2's contra account and row 3's account, and the
    // amount range 20..70 includes both limits.
    const QList<Fall> faelle = {
        {"alles", [](ErfassungsSuche&) {}, {1, 2, 3, 4, 5}},
        {"Text enthält", [](ErfassungsSuche& s) { s.Buchungstext = QStringLiteral("kasse"); }, {1, 5}},
        {"Prozent wörtlich", [](ErfassungsSuche& s) { s.Buchungstext = QStringLiteral("50%"); }, {2}},
        {"nur Betrag von", [](ErfassungsSuche& s) { s.betragVonGesetzt = true; s.betragVon = 50.0_eur; }, {1, 5}},
        {"Betrag von bis", [](ErfassungsSuche& s) { s.betragVonGesetzt = s.betragBisGesetzt = true; s.betragVon = 20.0_eur; s.betragBis = 70.0_eur; }, {2, 4, 5}},
        {"Konto oder Gegenkonto", [](ErfassungsSuche& s) { s.konto = 6815; }, {2, 3}},
        {"Belegnummer und Zeitraum", [](ErfassungsSuche& s) { s.Belegnummer = QStringLiteral("K-"); s.bis = QDate(2026, 3, 31); }, {1, 2, 3, 4}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each case starts from the whole year 2026; "Belegnummer und Zeitraum" narrows it to
        // March, which drops row 5.
        ErfassungsSuche s;
        s.von = QDate(2026, 1, 1);
        s.bis = QDate(2026, 12, 31);
        f.setzen(s);
        EXPECT_EQ(ids(ErfassungenEintragenSuche(*dm, s, ListenSicht{})), f.erwartet);
    }
    // A user without the right to private accounts finds another's private withdrawal no more than the list shows it.
    ErfassungsSuche s;
    s.von = QDate(2026, 1, 1);
    s.bis = QDate(2026, 12, 31);
    s.Buchungstext = QStringLiteral("Privat");
    const ListenSicht ohnePrivat{QStringLiteral("AK"), {tKontenbereich{104, 1800, 1899, {}, {}}}, false};
    EXPECT_TRUE(ErfassungenEintragenSuche(*dm, s, ohnePrivat).isEmpty());
    // The same search run by BM, the owner, finds row 4.
    EXPECT_EQ(ids(ErfassungenEintragenSuche(*dm, s, ListenSicht{QStringLiteral("BM"), ohnePrivat.verborgeneBereiche, false})), QList<int>{4});
}

// The store writes and reads the columns each booking table has, and takes no other table.
TEST_F(ErfassungslisteTest, SpeicherSchreibtUndLiestZeilenJeTabelle)
{
    ErfassungenSpeicher speicher(dm->Daten());
    ErfassungsZeile z;
    z.BuchungsBereich = 1;
    z.Belegdatum = QDate(2026, 3, 9);
    z.Konto = 1600;
    z.GKonto = 4400;
    z.Betrag = Cent(1999);
    z.Buchungsseite = QStringLiteral("E");
    z.IntervallOption = 2;
    z.IntervallWert = 1;
    z.SkontoSatz = 3.0;
    // The main row is inserted first and its new ID is returned; the second row then points to
    // that ID as its split row.
    const int id = speicher.einfuegen(ErfassungenSpeicher::kVorlagen, z);
    z.BuchungsID = id;
    z.Hauptbuchung = false;
    z.Betrag = Cent(500);
    speicher.einfuegen(ErfassungenSpeicher::kVorlagen, z);

    const auto zeilen = speicher.zeilen(ErfassungenSpeicher::kVorlagen, id);
    ASSERT_EQ(zeilen.size(), 2);
    EXPECT_TRUE(zeilen[0].Hauptbuchung);
    EXPECT_EQ(zeilen[0].ID, id);
    EXPECT_EQ(zeilen[1].BuchungsID, id);
    EXPECT_EQ(zeilen[0].Betrag, Cent(1999));
    EXPECT_EQ(zeilen[0].IntervallOption, 2);
    EXPECT_DOUBLE_EQ(zeilen[0].SkontoSatz, 3.0);
    // An unset BelegZaehler reads back as -1, and the direct query shows that kVorlagen rows land
    // in Erfassungen_Dauer with a NULL there.
    EXPECT_EQ(zeilen[0].BelegZaehler, -1);   // stored empty, not as 0
    EXPECT_TRUE(dm->Daten().einzelwert(QStringLiteral("SELECT BelegZaehler FROM Erfassungen_Dauer WHERE ID=?"), {id}).isNull());

    const QDateTime geloescht(QDate(2026, 3, 10), QTime(8, 0));
    // Copies both rows of the booking into the deleted table and adds the given Loeschdatum to
    // each.
    speicher.kopieren(ErfassungenSpeicher::kVorlagen, ErfassungenSpeicher::kGeloescht, id, {{QStringLiteral("Loeschdatum"), geloescht}});
    const auto archiv = speicher.zeilen(ErfassungenSpeicher::kGeloescht, id);
    ASSERT_EQ(archiv.size(), 2);
    EXPECT_EQ(archiv[0].Loeschdatum, geloescht);
    EXPECT_EQ(archiv[1].Betrag, Cent(500));

    // Only the store's own table names are accepted, so an unknown table or SQL text given as a
    // name throws DbFehler.
    EXPECT_THROW(speicher.zeilen(QStringLiteral("Benutzer"), 1), storage::DbFehler);
    EXPECT_THROW(speicher.loeschen(QStringLiteral("Erfassungen WHERE 1=1; --"), 1), storage::DbFehler);
    // kGebucht names the table SetUp filled, where row 1 exists.
    EXPECT_EQ(speicher.zeilen(ErfassungenSpeicher::kGebucht, 1).size(), 1);
}

namespace kivo::test {

TEST(ImportBelegnummer, AnzeigeNachVergabeartUndMarke)
{
    struct Fall {
        int vergabe;
        bool nicht, erhoehen, vergeben;
        const char* belegnummer;
        const char* erwartet;
    };
    // A set Belegnummer is shown as is, as with "A7"; otherwise the prefix is shown with a marker.
    // Mode 1 adds "< auto >" unless BelegnummerNichtVergeben is set, and mode 2 adds "< +1 >" when
    // raising, "< schleppend >" otherwise, and nothing when not assigned. Mode 3 adds "< auto >"
    // only when BelegnummerVergeben is set.
    const Fall faelle[] = {
        {1, false, false, false, "", "B-0126-< auto >"}, {1, true, false, false, "", "B-0126-"},
        {2, false, true, false, "", "B-0126-< +1 >"},    {2, false, false, false, "", "B-0126-< schleppend >"},
        {2, true, false, false, "", "B-0126-"},          {3, false, false, true, "", "B-0126-< auto >"},
        {3, false, false, false, "", "B-0126-"},         {1, false, false, false, "A7", "A7"},
    };
    for (const Fall& f : faelle) {
        ErfassungsZeile z;
        z.BelegnummerNichtVergeben = f.nicht;
        z.BelegnummerErhoehen = f.erhoehen;
        z.BelegnummerVergeben = f.vergeben;
        z.Belegnummer = QString::fromLatin1(f.belegnummer);
        EXPECT_EQ(ImportBelegnummerAnzeige(z, f.vergabe, QStringLiteral("B-0126-")), QString::fromLatin1(f.erwartet)) << f.vergabe << f.nicht;
    }
}

} // namespace kivo::test
