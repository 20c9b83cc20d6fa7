/*
 * Tests the sign-in flow of Anmeldung from start to finish. It lists the areas found as folders
 * under daten/, the companies of an area and the users who may sign in to a company. It then signs
 * in, which checks the password, fills the status and opens the data and archive connections.
 * betriebeLaden is called before benutzerLaden in every test here, and the company numbers passed
 * to benutzerLaden come from its result. A failed sign-in must leave the status and connections as
 * they were.
 */
#include "app/Anmeldung.h"
#include "app/Passwort.h"
#include "app/Rechte.h"
#include "AppFixture.h"
#include "storage/Pfade.h"

#include <QDir>

using namespace kivo;

class AnmeldungTest : public test::AppFixture {};

namespace {
// Keeps only the display names, in list order, so that whole lists can be compared in one
// expectation.
QStringList namen(const QList<BenutzerEintrag>& liste)
{
    QStringList n;
    for (const auto& e : liste)
        n << e.name;
    return n;
}
} // namespace

TEST_F(AnmeldungTest, BereicheUndBetriebe)
{
    // b2 is a second area folder. b1_TEMP carries the scratch suffix and must not be listed, which
    // is why the expected list is just b1 and b2.
    QDir().mkpath(root() + QStringLiteral("daten/b2"));
    QDir().mkpath(root() + QStringLiteral("daten/b1_TEMP"));
    betriebAnlegen(QStringLiteral("10001"), QStringLiteral("Zweite GmbH"), QStringLiteral("Z"));
    Anmeldung a(status, *dm, dialoge);
    a.beginnen();
    EXPECT_EQ(a.bereiche(QString()), (QStringList{QStringLiteral("b1"), QStringLiteral("b2")}));
    // An argument that names no area still yields every area. One that names an area narrows the
    // list to it regardless of case, so B2 finds b2.
    EXPECT_EQ(a.bereiche(QStringLiteral("/runtime")).size(), 2);
    EXPECT_EQ(a.bereiche(QStringLiteral("B2")), QStringList{QStringLiteral("b2")});
    const auto betriebe = a.betriebeLaden(QStringLiteral("b1"));
    // The companies come sorted by number: 10001 before 50240.
    ASSERT_EQ(betriebe.size(), 2);
    EXPECT_EQ(betriebe[0].anzeige(), QStringLiteral("10001 - Zweite GmbH"));
    EXPECT_EQ(betriebe[1].anzeige(), QStringLiteral("50240 - Bäckerei Korn"));
    EXPECT_EQ(betriebe[1].inhaber, QStringLiteral("Anna Korn"));
}

// Administrators are listed for every company. Users of status 2 are listed only for a company
// where they hold a right. Chefin, who is not created here, shows up in both lists.
TEST_F(AnmeldungTest, BenutzerlisteNachRechten)
{
    betriebAnlegen(QStringLiteral("10001"), QStringLiteral("Zweite GmbH"));
    const int admin = benutzerAnlegen(QStringLiteral("Admin"), 1);
    const int ohne = benutzerAnlegen(QStringLiteral("Ohne Rechte"), 2);
    const int mit = benutzerAnlegen(QStringLiteral("Mit Recht"), 2);
    // A second row with an existing name, here of status 1, must not produce a second entry.
    benutzerAnlegen(QStringLiteral("Mit Recht"), 1);   // same name: listed once
    rechtGeben(mit, QStringLiteral("10001"), Recht::Firmendaten);
    Q_UNUSED(admin);
    Q_UNUSED(ohne);
    Anmeldung a(status, *dm, dialoge);
    a.betriebeLaden(QStringLiteral("b1"));
    EXPECT_EQ(namen(a.benutzerLaden(QStringLiteral("50240"))),
              (QStringList{QStringLiteral("Admin"), QStringLiteral("Chefin"), QStringLiteral("Mit Recht")}));
    const auto liste = a.benutzerLaden(QStringLiteral("10001"));
    EXPECT_EQ(namen(liste), (QStringList{QStringLiteral("Admin"), QStringLiteral("Chefin"), QStringLiteral("Mit Recht")}));
    // Mit Recht keeps the ID of the row created first, not that of the later administrator of the
    // same name.
    EXPECT_EQ(liste[2].id, mit);   // the first row of the name counts
    EXPECT_EQ(liste[1].bild(), BenutzerEintrag::Hauptbenutzer);
}

TEST_F(AnmeldungTest, AnmeldenPrueftPasswortUndOeffnetDaten)
{
    Anmeldung a(status, *dm, dialoge);
    a.beginnen();
    const auto betriebe = a.betriebeLaden(QStringLiteral("b1"));
    const auto benutzer = a.benutzerLaden(betriebe[0].mnr);
    ASSERT_EQ(benutzer.size(), 1);
    // Each refusal has its own result: an empty area gives KeinBereich, a null user gives
    // KeinBenutzer, and a wrong password gives UngueltigesPasswort.
    EXPECT_EQ(a.anmelden(QString(), &betriebe[0], &benutzer[0], QStringLiteral("geheim")), Anmeldung::Ergebnis::KeinBereich);
    EXPECT_EQ(a.anmelden(QStringLiteral("b1"), &betriebe[0], nullptr, QStringLiteral("geheim")), Anmeldung::Ergebnis::KeinBenutzer);
    EXPECT_EQ(a.anmelden(QStringLiteral("b1"), &betriebe[0], &benutzer[0], QStringLiteral("falsch")),
              Anmeldung::Ergebnis::UngueltigesPasswort);
    // The files opened beside the check are closed again; the state is as before.
    EXPECT_TRUE(status.MNr.isEmpty());
    EXPECT_TRUE(status.Firma.Firmenname.isEmpty());
    EXPECT_FALSE(dm->ADOConnection_Daten.offen());
    EXPECT_FALSE(dm->ADOConnection_Archiv.offen());
    EXPECT_EQ(Anmeldung::meldung(Anmeldung::Ergebnis::UngueltigesPasswort), QStringLiteral("Ungültiges Passwort!"));
    ASSERT_EQ(a.anmelden(QStringLiteral("b1"), &betriebe[0], &benutzer[0], QStringLiteral("geheim")), Anmeldung::Ergebnis::Angemeldet);
    EXPECT_EQ(status.MNr, QStringLiteral("50240"));
    EXPECT_EQ(status.Kuerzel, QStringLiteral("AK"));
    EXPECT_EQ(status.Firma.Firmenname, QStringLiteral("Bäckerei Korn"));
    EXPECT_TRUE(dm->ADOConnection_Daten.offen());
    EXPECT_TRUE(dm->ADOConnection_Archiv.offen());
    // The archive opened at sign-in already holds a chart of accounts with more than 50 rows.
    EXPECT_GT(dm->Archiv().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Sachkonten")).toInt(), 50);
    // abbrechen undoes a sign-in and closes the data connection again.
    a.abbrechen();
    EXPECT_FALSE(dm->ADOConnection_Daten.offen());
}

// A password stored as plain text still lets the user in. The sign-in then replaces it with a
// hash.
TEST_F(AnmeldungTest, KlartextPasswortWirdNachAnmeldungGehasht)
{
    {
        // The block's scope closes this handle before Anmeldung opens the same file.
        auto db = storage::Datenbank::oeffnen(storage::BereichDateiName(root(), QStringLiteral("b1")), test::kPasswort);
        db->ausfuehren(QStringLiteral("UPDATE Benutzer SET Passwort='alt123' WHERE ID=1"));
    }
    Anmeldung a(status, *dm, dialoge);
    const auto betriebe = a.betriebeLaden(QStringLiteral("b1"));
    const auto benutzer = a.benutzerLaden(betriebe[0].mnr);
    ASSERT_EQ(a.anmelden(QStringLiteral("b1"), &betriebe[0], &benutzer[0], QStringLiteral("alt123")), Anmeldung::Ergebnis::Angemeldet);
    const QString gespeichert = dm->Bereich().einzelwert(QStringLiteral("SELECT Passwort FROM Benutzer WHERE ID=1")).toString();
    EXPECT_TRUE(IstPasswortHash(gespeichert));
    EXPECT_TRUE(PasswortPruefen(QStringLiteral("alt123"), gespeichert));
    EXPECT_FALSE(PasswortPruefen(QStringLiteral("alt12"), gespeichert));
    // An empty password is a password like any other.
    EXPECT_TRUE(PasswortPruefen(QString(), PasswortHashen(QString())));
    EXPECT_FALSE(PasswortPruefen(QStringLiteral("x"), PasswortHashen(QString())));
}
