/*
 * Tests user administration. Saving a user form checks the name, the password pair, duplicate
 * names and the rights the acting user may hand out. Loading a form reads a user back, and
 * separate checks decide whether the signed-in user may open or delete another user. The acting
 * user is read from status, so alsAngemeldet must run before the checks that depend on who is
 * acting. The file also covers the user list with its image and companies, and window settings
 * kept per company.
 */
#include "app/Anmeldung.h"
#include "app/Benutzereinstellungen.h"
#include "app/Benutzerverwaltung.h"
#include "app/Passwort.h"
#include "app/Rechte.h"
#include "AppFixture.h"
#include "storage/Abfrage.h"

using namespace kivo;

class BenutzerverwaltungTest : public test::AppFixture {
protected:
    // Sets the status fields that the save, edit and delete checks read as the acting user.
    void alsAngemeldet(int id, int userStatus, bool nurLesen = false)
    {
        status.BenutzerID = id;
        status.UserStatus = userStatus;
        status.NurLesen = nurLesen;
    }
    // Counts the rows in Benutzerrechte, which is how a save or delete is seen to add or remove
    // rights.
    qint64 anzahlRechte(int id)
    {
        return dm->Bereich().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Benutzerrechte WHERE ID=?"), {id}).toLongLong();
    }
};

TEST_F(BenutzerverwaltungTest, SpeichernPrueftEingaben)
{
    oeffnen();
    BenutzerFormular f;
    f.passwort = QStringLiteral("a");
    f.passwortWiederholung = QStringLiteral("a");
    // Both password fields match here, so only the missing name can be reported.
    EXPECT_EQ(BenutzerSpeichern(dm->Bereich(), status, f, QStringLiteral("1.0.0")), BenutzerMeldung::NameFehlt);
    f.name = QStringLiteral("Paul");
    f.passwortWiederholung = QStringLiteral("b");
    EXPECT_EQ(BenutzerSpeichern(dm->Bereich(), status, f, QStringLiteral("1.0.0")), BenutzerMeldung::PasswoerterUngleich);
    f.passwortWiederholung = QStringLiteral("a");
    // Rights are keyed by company number, each a list of right and value pairs. The two pairs must
    // become two rows.
    f.rechte[QStringLiteral("50240")] = {{Recht::Firmendaten, 0}, {Recht::Buchungsbereich, 3}};
    ASSERT_EQ(BenutzerSpeichern(dm->Bereich(), status, f, QStringLiteral("1.0.0")), QString());
    // Saving writes the new ID back into the form. It is above 1 because user 1 already exists.
    EXPECT_GT(f.id, 1);
    EXPECT_EQ(anzahlRechte(f.id), 2);

    // Editing with both password fields empty keeps the password; no company ticked removes every right.
    BenutzerFormular g = BenutzerFormularLaden(dm->Bereich(), f.id);
    // A loaded form never carries the password back. Saving it with both fields empty must keep
    // the stored hash, as the later check shows.
    EXPECT_TRUE(g.passwort.isEmpty());
    EXPECT_EQ(g.rechte.value(QStringLiteral("50240")).size(), 2);
    g.rechte.clear();
    ASSERT_EQ(BenutzerSpeichern(dm->Bereich(), status, g, QStringLiteral("1.0.0")), QString());
    EXPECT_EQ(anzahlRechte(f.id), 0);
    const QString hash = dm->Bereich().einzelwert(QStringLiteral("SELECT Passwort FROM Benutzer WHERE ID=?"), {f.id}).toString();
    EXPECT_TRUE(PasswortPruefen(QStringLiteral("a"), hash));

    // A second user of the same name could never sign in: refused.
    BenutzerFormular zweiter;
    // Surrounding spaces and case do not make a name new: " paul " clashes with Paul.
    zweiter.name = QStringLiteral(" paul ");
    EXPECT_EQ(BenutzerSpeichern(dm->Bereich(), status, zweiter, QStringLiteral("1.0.0")), BenutzerMeldung::NameVergeben);

    // A read-only administrator stays read-only when edited.
    dm->Bereich().ausfuehren(QStringLiteral("UPDATE Benutzer SET UserStatus=1, NurLesen=-1 WHERE ID=?"), {f.id});
    BenutzerFormular h = BenutzerFormularLaden(dm->Bereich(), f.id);
    h.kuerzel = QStringLiteral("PL");
    ASSERT_EQ(BenutzerSpeichern(dm->Bereich(), status, h, QStringLiteral("1.0.0")), QString());
    EXPECT_NE(dm->Bereich().einzelwert(QStringLiteral("SELECT NurLesen FROM Benutzer WHERE ID=?"), {f.id}).toInt(), 0);
}

// A status-2 user holding Firmendaten and Benutzerverwaltung in 50240 tries to create users.
TEST_F(BenutzerverwaltungTest, Status2GibtNichtMehrRechteAlsEigene)
{
    const int chef = benutzerAnlegen(QStringLiteral("Teamleiter"), 2);
    rechtGeben(chef, QStringLiteral("50240"), Recht::Firmendaten);
    rechtGeben(chef, QStringLiteral("50240"), Recht::Benutzerverwaltung);
    oeffnen();
    alsAngemeldet(chef, 2);
    BenutzerFormular f;
    f.name = QStringLiteral("Neu");
    f.rechte[QStringLiteral("50240")] = {{Recht::Firmendaten, 0}, {Recht::Zahlungsverkehr, 0}};
    // Zahlungsverkehr is a right the acting user lacks, so the whole save is refused.
    EXPECT_EQ(BenutzerSpeichern(dm->Bereich(), status, f, QStringLiteral("1.0.0")), BenutzerMeldung::ZuVieleRechte);
    f.rechte[QStringLiteral("50240")] = {{Recht::Firmendaten, 0}};
    f.status = BenutzerFormular::Status::Admin;
    // Even with allowed rights, a status-2 user may not make someone an administrator.
    EXPECT_EQ(BenutzerSpeichern(dm->Bereich(), status, f, QStringLiteral("1.0.0")), BenutzerMeldung::ZuVieleRechte);
    f.status = BenutzerFormular::Status::Benutzer;
    EXPECT_EQ(BenutzerSpeichern(dm->Bereich(), status, f, QStringLiteral("1.0.0")), QString());

    // Opening users for editing.
    EXPECT_EQ(BenutzerBearbeitenPruefen(dm->Bereich(), status, chef), BenutzerMeldung::KeineRechteBearbeiten);
    EXPECT_EQ(BenutzerBearbeitenPruefen(dm->Bereich(), status, 1), BenutzerMeldung::KeineRechteBearbeiten);
    EXPECT_EQ(BenutzerBearbeitenPruefen(dm->Bereich(), status, f.id), QString());
    // Deleting: not oneself, not the main user.
    EXPECT_EQ(BenutzerLoeschenPruefen(dm->Bereich(), status, chef), BenutzerMeldung::KeineRechteLoeschen);
    EXPECT_EQ(BenutzerLoeschenPruefen(dm->Bereich(), status, 1), BenutzerMeldung::KeineRechteLoeschen);
    EXPECT_EQ(BenutzerLoeschenPruefen(dm->Bereich(), status, f.id), QString());
    // Deleting a user also removes their rows in Benutzerrechte.
    BenutzerLoeschen(dm->Bereich(), f.id);
    EXPECT_EQ(anzahlRechte(f.id), 0);

    // Signed in as user 1 with status 0, the same edit is allowed.
    alsAngemeldet(1, 0);
    EXPECT_EQ(BenutzerBearbeitenPruefen(dm->Bereich(), status, chef), QString());
    // A read-only administrator gets the general message kKeineBerechtigung rather than
    // KeineRechteBearbeiten.
    alsAngemeldet(benutzerAnlegen(QStringLiteral("Leser"), 1, QString(), true), 1, true);
    EXPECT_EQ(BenutzerBearbeitenPruefen(dm->Bereich(), status, chef), QString::fromUtf8(kKeineBerechtigung));
}

TEST_F(BenutzerverwaltungTest, ListeMitBildUndZugriff)
{
    const int u = benutzerAnlegen(QStringLiteral("Ohne"), 2, QString());
    rechtGeben(u, QStringLiteral("50240"), Recht::Firmendaten);
    rechtGeben(u, QStringLiteral("50241"), Recht::Firmendaten);
    oeffnen();
    const auto liste = BenutzerListe(dm->Bereich());
    // The list holds user 1 and the user created here, in that order.
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste[0].bild, BenutzerBild(0, true, true));
    EXPECT_EQ(liste[1].bild, BenutzerBild(2, true, false));   // empty password counts as none
    // zugriffAuf joins the company numbers of a user's rights with semicolons.
    EXPECT_EQ(liste[1].zugriffAuf, QStringLiteral("50240;50241"));
}

TEST_F(BenutzerverwaltungTest, FenstereinstellungenJeBetrieb)
{
    oeffnen();
    auto& b = dm->Bereich();
    // A row with MNr NULL applies to every company.
    b.ausfuehren(QStringLiteral("INSERT INTO Benutzereinstellungen (ID, MNr, EID1, EID2, Hoehe) VALUES (1, NULL, 5, 1, 300)"));
    auto liste = BenutzereinstellungenLaden(b, 1, QStringLiteral("50240"));
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(liste[0].Hoehe, 300);
    // A NULL row is returned for any company until settings are saved for one.
    EXPECT_EQ(BenutzereinstellungenLaden(b, 1, QStringLiteral("50241")).size(), 1);   // valid everywhere until saved
    liste[0].Hoehe = 400;
    BenutzereinstellungenSpeichern(b, 1, QStringLiteral("50240"), liste);
    EXPECT_EQ(BenutzereinstellungenLaden(b, 1, QStringLiteral("50240")).value(0).Hoehe, 400);
    // After saving for 50240, the NULL row no longer answers for 50241, so that company gets
    // nothing.
    EXPECT_TRUE(BenutzereinstellungenLaden(b, 1, QStringLiteral("50241")).isEmpty());
}
