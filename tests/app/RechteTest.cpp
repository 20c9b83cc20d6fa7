/*
 * Tests the rights checks. HatRecht grants everything by status to administrators and the main
 * user, while status 2 needs a stored right for the company. DarfBenutzerBearbeiten decides
 * whether one user may edit another. BenutzerBild yields image numbers for status and flags.
 */
#include "app/Benutzerverwaltung.h"
#include "app/Rechte.h"
#include "AppFixture.h"

using namespace kivo;

class RechteTest : public test::AppFixture {};

TEST_F(RechteTest, HatRechtNachStatus)
{
    const int admin = benutzerAnlegen(QStringLiteral("Admin"), 1);
    const int user = benutzerAnlegen(QStringLiteral("Nutzer"), 2);
    rechtGeben(user, QStringLiteral("50240"), Recht::Optionen);
    oeffnen();
    auto& b = dm->Bereich();
    // User 1 with status 0 has every right without any row in Benutzerrechte.
    EXPECT_TRUE(HatRecht(b, QStringLiteral("50240"), 1, 0, 0, Recht::Zahlungsverkehr));
    // Status 1 has the right even for 99999, a company with no rights stored at all.
    EXPECT_TRUE(HatRecht(b, QStringLiteral("99999"), admin, 1, 0, Recht::Zahlungsverkehr));
    EXPECT_TRUE(HatRecht(b, QStringLiteral("50240"), user, 2, 0, Recht::Optionen));
    // Optionen is held in 50240 only, so 50241 is refused.
    EXPECT_FALSE(HatRecht(b, QStringLiteral("50241"), user, 2, 0, Recht::Optionen));
    EXPECT_FALSE(HatRecht(b, QStringLiteral("50240"), user, 2, 0, Recht::Zahlungsverkehr));
}

TEST_F(RechteTest, DarfBenutzerBearbeiten)
{
    const int admin = benutzerAnlegen(QStringLiteral("Admin"), 1);
    const int ab = benutzerAnlegen(QStringLiteral("AB"), 2);
    const int nurA = benutzerAnlegen(QStringLiteral("NurA"), 2);
    const int c = benutzerAnlegen(QStringLiteral("C"), 2);
    const int aAnderswo = benutzerAnlegen(QStringLiteral("AAnderswo"), 2);
    rechtGeben(ab, QStringLiteral("50240"), Recht::Firmendaten);
    rechtGeben(ab, QStringLiteral("50240"), Recht::Optionen);
    rechtGeben(nurA, QStringLiteral("50240"), Recht::Firmendaten);
    rechtGeben(c, QStringLiteral("50240"), Recht::Zahlungsverkehr);
    rechtGeben(aAnderswo, QStringLiteral("77777"), Recht::Firmendaten);
    oeffnen();
    struct Fall { int a; int t; bool erwartet; const char* warum; };
    // The acting user comes first, the target second. A missing user on either side refuses, and a
    // status-2 user may edit only someone whose rights are a subset of their own in the same
    // company.
    const Fall faelle[] = {
        {999, nurA, false, "acting user missing"},
        {admin, nurA, true, "administrator edits anybody"},
        {1, admin, true, "main user edits an administrator"},
        {ab, 1, false, "nobody of status 2 edits the main user"},
        {ab, admin, false, "nor an administrator"},
        {ab, ab, false, "not oneself"},
        {ab, nurA, true, "subset of own rights in the same company"},
        {ab, c, false, "a right the acting user lacks"},
        {ab, aAnderswo, false, "the same right in another company"},
        {ab, 4711, false, "target missing"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(DarfBenutzerBearbeiten(dm->Bereich(), f.a, f.t), f.erwartet) << f.warum;
}

TEST_F(RechteTest, BenutzerBilder)
{
    EXPECT_EQ(BenutzerBild(0, false, false), 0);
    EXPECT_EQ(BenutzerBild(0, true, true), 2);
    EXPECT_EQ(BenutzerBild(1, true, false), 4);
    EXPECT_EQ(BenutzerBild(2, true, true), 8);
    // Status 7 is not used elsewhere in this test and still yields 11.
    EXPECT_EQ(BenutzerBild(7, true, true), 11);
}
