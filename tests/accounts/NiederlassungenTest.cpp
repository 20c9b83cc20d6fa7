// The advisory firm's contacts on a new installation, whose branch list is
// empty, and the branches an administrator adds.
#include "accounts/Firmendaten.h"
#include "AppFixture.h"

using namespace kivo;

class NiederlassungenTest : public test::AppFixture {};

TEST_F(NiederlassungenTest, OhneNiederlassungenWerdenKontakteGespeichert)
{
    oeffnen();
    ASSERT_TRUE(NiederlassungenLesen(dm->Stamm()).isEmpty());
    tFirma kontakt = status.Firma;
    kontakt.FDSachbearbeiterEMail = QStringLiteral("sachbearbeitung@kanzlei.example");
    ASSERT_EQ(ZHKDatenSpeichern(status, *dm, kontakt, 0), QString());
    EXPECT_EQ(FirmendatenLesen(dm->Daten()).FDSachbearbeiterEMail, QStringLiteral("sachbearbeitung@kanzlei.example"));

    // Once the firm's branches are known, the choice is required and must be one of them.
    tNiederlassung n;
    n.Bezeichnung = QStringLiteral("Musterstadt");
    n.Kennzeichen = QStringLiteral("znl");
    ASSERT_EQ(NiederlassungAnlegen(status, *dm, n), QString());
    EXPECT_GT(n.ID, 0);
    EXPECT_EQ(ZHKDatenSpeichern(status, *dm, kontakt, 0), QStringLiteral("Wählen Sie Ihre zuständige Niederlassung aus!"));
    EXPECT_EQ(ZHKDatenSpeichern(status, *dm, kontakt, n.ID + 1), QStringLiteral("Wählen Sie Ihre zuständige Niederlassung aus!"));
    ASSERT_EQ(ZHKDatenSpeichern(status, *dm, kontakt, n.ID), QString());
    EXPECT_EQ(FirmendatenLesen(dm->Daten()).NiederlassungID, n.ID);
    const QList<tNiederlassung> liste = NiederlassungenLesen(dm->Stamm());
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(liste.first().Kennzeichen, QStringLiteral("ZNL"));
}

TEST_F(NiederlassungenTest, NurAdministratorenLegenNiederlassungenAn)
{
    oeffnen();
    const struct {
        int userStatus;
        bool nurLesen;
        QString bezeichnung, kennzeichen, meldung;
    } faelle[] = {
        {2, false, QStringLiteral("Nord"), QStringLiteral("NL"), QStringLiteral("Sie haben hierfür keine Berechtigung!")},
        {1, true, QStringLiteral("Nord"), QStringLiteral("NL"), QStringLiteral("Sie haben hierfür keine Berechtigung!")},
        {1, false, QStringLiteral(" "), QStringLiteral("NL"), QStringLiteral("Geben Sie die Bezeichnung der Niederlassung ein!")},
        {1, false, QStringLiteral("Nord"), QStringLiteral("XY"), QStringLiteral("Das Kennzeichen der Niederlassung ist ZNL, NL oder RB.")},
        {0, false, QStringLiteral("Nord"), QStringLiteral("RB"), QString()},
    };
    for (const auto& f : faelle) {
        status.UserStatus = f.userStatus;
        status.NurLesen = f.nurLesen;
        tNiederlassung n;
        n.Bezeichnung = f.bezeichnung;
        n.Kennzeichen = f.kennzeichen;
        EXPECT_EQ(NiederlassungAnlegen(status, *dm, n), f.meldung) << f.userStatus << f.nurLesen;
    }
    EXPECT_EQ(NiederlassungenLesen(dm->Stamm()).size(), 1);
}
