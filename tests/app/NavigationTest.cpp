/*
 * Tests the navigation data for a working month. BuchungsbereicheLaden lists the booking areas the
 * user may see, stores the list in status.Buchungsbereiche and always appends the clarification
 * entry. The file also covers the count shown on that entry, the collective customer account, the
 * clock text and the name of the automatic backup. SetUp opens the data and seeds three areas,
 * opening balances and March status rows. Each test sets the working year and month before
 * loading.
 */
#include "app/Navigation.h"
#include "app/Programmende.h"
#include "app/Rechte.h"
#include "app/Sammelkonto.h"
#include "app/Uhrzeit.h"
#include "AppFixture.h"

using namespace kivo;

class NavigationTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        oeffnen();
        auto& d = dm->Daten();
        // Kasse opens with a balance on 15 March 2026. Wareneingang has no account. Bank has Aktiv
        // 0. Only Kasse and Wareneingang have status rows for March.
        d.skriptAusfuehren(QStringLiteral(
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert, BelegNrVergabe, AutoBeleg) "
            "  VALUES (1, 1600, 1, 'Kasse', -1, -1, 0, NULL);"
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert, BelegNrVergabe, AutoBeleg) "
            "  VALUES (2, 0, 3, 'Wareneingang', -1, -1, 0, 0);"
            "INSERT INTO Buchungsbereiche (BereichID, Konto, Bereichsart, Bezeichnung, Aktiv, Aktiviert, BelegNrVergabe) "
            "  VALUES (3, 1800, 2, 'Bank', 0, -1, 2);"
            "INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1600, '2026-03-15 00:00:00', 100.0);"
            "INSERT INTO Salden (Konto, Datum, Saldo) VALUES (2000, '2026-01-01 00:00:00', 5.0);"
            "INSERT INTO BuchungsbereicheStatus (Monat, Jahr, BereichID, Status) VALUES (3, 2026, 1, -1);"
            "INSERT INTO BuchungsbereicheStatus (Monat, Jahr, BereichID, Status) VALUES (3, 2026, 2, 1);"));
    }
    // Returns just the names from BuchungsbereicheLaden, in order.
    QStringList namen()
    {
        QStringList n;
        for (const auto& b : BuchungsbereicheLaden(status, *dm))
            n << b.Bezeichnung;
        return n;
    }
};

TEST_F(NavigationTest, GeldkontoErstAbEroeffnungsmonat)
{
    status.ArbeitsJahr = 2026;
    status.ArbeitsMonat = 2;
    // In February, Kasse is missing because it opens in March, and Bank is inactive. Only
    // Wareneingang and the clarification entry remain.
    EXPECT_EQ(namen(), (QStringList{QStringLiteral("Wareneingang"), QStringLiteral("Erfassungen klären")}));
    status.ArbeitsMonat = 3;
    const auto liste = BuchungsbereicheLaden(status, *dm);
    ASSERT_EQ(liste.size(), 3);
    EXPECT_EQ(liste[0].Bezeichnung, QStringLiteral("Kasse"));
    // The opening date and balance come from the Salden row of account 1600.
    EXPECT_EQ(liste[0].Eroeffnungsdatum, QDate(2026, 3, 15));
    EXPECT_EQ(liste[0].Eroeffnungssaldo, 100.0_eur);
    EXPECT_EQ(liste[0].BelegNrVergabe, 1);   // AutoBeleg NULL counts as on
    EXPECT_EQ(liste[0].Status, 0);           // -1 counts as 0
    EXPECT_EQ(liste[1].BelegNrVergabe, 3);
    // Status 1 is Wareneingang's row for March 2026.
    EXPECT_EQ(liste[1].Status, 1);
    // The clarification entry comes last, with the fixed ID kBereichKlaeren.
    EXPECT_EQ(liste[2].BereichID, kBereichKlaeren);
    EXPECT_EQ(status.Buchungsbereiche.size(), 3);
}

TEST_F(NavigationTest, RechteUndWiederkehrende)
{
    status.ArbeitsJahr = 2026;
    status.ArbeitsMonat = 4;
    status.Optionen.WiederkErfassungenAktiv = true;
    // With recurring entries switched on, their entry is appended after every other.
    EXPECT_EQ(namen().last(), QStringLiteral("Wiederk. Erfassungen"));
    const int u = benutzerAnlegen(QStringLiteral("Kassierer"), 2);
    // The right Buchungsbereich with value 1 grants this status-2 user only the area with
    // BereichID 1. So only Kasse shows, plus the clarification entry.
    rechtGeben(u, QStringLiteral("50240"), Recht::Buchungsbereich, 1);
    status.BenutzerID = u;
    status.UserStatus = 2;
    status.Optionen.WiederkErfassungenAktiv = false;
    EXPECT_EQ(namen(), (QStringList{QStringLiteral("Kasse"), QStringLiteral("Erfassungen klären")}));
}

TEST_F(NavigationTest, KlaerungenZaehlen)
{
    status.ArbeitsJahr = 2026;
    status.ArbeitsMonat = 3;
    // Only the first row is counted. The second is not a main booking, the third is dated in April
    // and the fourth is not flagged.
    dm->Daten().skriptAusfuehren(QStringLiteral(
        "INSERT INTO Erfassungen (BuchungsID, Hauptbuchung, Belegdatum, BuchungKlaeren) VALUES (1, -1, '2026-03-31 00:00:00', -1);"
        "INSERT INTO Erfassungen (BuchungsID, Hauptbuchung, Belegdatum, BuchungKlaeren) VALUES (1, 0, '2026-03-31 00:00:00', -1);"
        "INSERT INTO Erfassungen (BuchungsID, Hauptbuchung, Belegdatum, BuchungKlaeren) VALUES (2, -1, '2026-04-01 00:00:00', -1);"
        "INSERT INTO Erfassungen (BuchungsID, Hauptbuchung, Belegdatum, BuchungKlaeren) VALUES (3, -1, '2026-03-01 00:00:00', 0);"));
    EXPECT_EQ(KlaerenBeschriftung(AnzahlKlaerungen(status, *dm)), QStringLiteral("Erfassungen klären (1)"));
    EXPECT_EQ(KlaerenBeschriftung(0), QStringLiteral("Erfassungen klären"));
}

TEST_F(NavigationTest, SammelkontoUhrUndSicherungsname)
{
    // The first call creates account 69999 and returns true. The second finds it and returns
    // false.
    EXPECT_TRUE(SammelkontoKundenSicherstellen(status, *dm));
    EXPECT_FALSE(SammelkontoKundenSicherstellen(status, *dm));
    EXPECT_EQ(dm->Archiv().einzelwert(QStringLiteral("SELECT Oeffentlich FROM Kunden WHERE Konto=69999")).toInt(), -1);
    EXPECT_EQ(dm->Archiv().einzelwert(QStringLiteral("SELECT OPOS FROM KontoZVDaten WHERE Konto=69999 AND MNr='50240'")).toInt(), -1);

    // The text gives the German weekday, the date as dd.MM.yyyy and the time in minutes, with
    // seconds dropped.
    EXPECT_EQ(UhrzeitText(QDateTime(QDate(2016, 6, 23), QTime(13, 56, 40))), QStringLiteral("Donnerstag, 23.06.2016 13:56 Uhr"));
    EXPECT_EQ(UhrzeitText(QDateTime(QDate(2026, 1, 4), QTime(7, 5))), QStringLiteral("Sonntag, 04.01.2026 07:05 Uhr"));

    status.Bereich = QStringLiteral("b1");
    // Without a backup folder set, the file goes under Sicherungen/<area>/ in the root. Its name
    // ends in the weekday abbreviation: 16 December 2026 is a Wednesday, giving Mi.
    EXPECT_EQ(AutoSicherungsDatei(status, QDate(2026, 12, 16)), root() + QStringLiteral("Sicherungen/b1/AutoSicherung_b1_Mi.dasi"));
    status.Optionen.DaSiVerzeichnisAuto = QStringLiteral("/mnt/sicherung");
    // With DaSiVerzeichnisAuto set, the file goes straight into that folder with no area
    // subfolder. 20 December 2026 is a Sunday, giving So.
    EXPECT_EQ(AutoSicherungsDatei(status, QDate(2026, 12, 20)), QStringLiteral("/mnt/sicherung/AutoSicherung_b1_So.dasi"));
}
