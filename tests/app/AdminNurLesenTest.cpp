// The user dialog's status "Admin (nur lesen)": stored as status 1 with
// NurLesen, read back as such, and turned back into a full administrator.
#include "app/Benutzerverwaltung.h"
#include "AppFixture.h"

using namespace kivo;

class AdminNurLesenTest : public test::AppFixture {
protected:
    std::pair<int, int> gespeichert(int id)
    {
        const auto z = dm->Bereich().einzelwert(QStringLiteral("SELECT UserStatus * 10 + (NurLesen <> 0) FROM Benutzer WHERE ID=?"), {id}).toInt();
        return {z / 10, z % 10};
    }
};

TEST_F(AdminNurLesenTest, StatuswahlSpeichertNurLesen)
{
    oeffnen();
    BenutzerFormular f;
    f.name = QStringLiteral("Prüferin");
    f.status = BenutzerFormular::Status::AdminNurLesen;
    ASSERT_EQ(BenutzerSpeichern(dm->Bereich(), status, f, QStringLiteral("1.0.0")), QString());
    EXPECT_EQ(gespeichert(f.id), std::make_pair(1, 1));
    BenutzerFormular g = BenutzerFormularLaden(dm->Bereich(), f.id);
    EXPECT_EQ(g.status, BenutzerFormular::Status::AdminNurLesen);

    // Status by status: the read-only flag follows the choice.
    const struct {
        BenutzerFormular::Status wahl;
        std::pair<int, int> erwartet;
    } faelle[] = {{BenutzerFormular::Status::Admin, {1, 0}},
                  {BenutzerFormular::Status::AdminNurLesen, {1, 1}},
                  {BenutzerFormular::Status::Benutzer, {2, 0}}};
    for (const auto& fall : faelle) {
        g.status = fall.wahl;
        ASSERT_EQ(BenutzerSpeichern(dm->Bereich(), status, g, QStringLiteral("1.0.0")), QString());
        EXPECT_EQ(gespeichert(f.id), fall.erwartet) << int(fall.wahl);
    }
}

TEST_F(AdminNurLesenTest, BenutzerDarfKeinenLeseAdminAnlegen)
{
    const int chef = benutzerAnlegen(QStringLiteral("Teamleiter"), 2);
    rechtGeben(chef, QStringLiteral("50240"), 2);
    oeffnen();
    status.BenutzerID = chef;
    status.UserStatus = 2;
    BenutzerFormular f;
    f.name = QStringLiteral("Neu");
    f.status = BenutzerFormular::Status::AdminNurLesen;
    EXPECT_EQ(BenutzerSpeichern(dm->Bereich(), status, f, QStringLiteral("1.0.0")), BenutzerMeldung::ZuVieleRechte);
}
