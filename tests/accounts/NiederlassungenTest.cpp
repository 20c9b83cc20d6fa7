// The advisory firm's contacts on a new installation, whose branch list is
// empty, and the branches an administrator adds.
#include "accounts/Firmendaten.h"
#include "AppFixture.h"

using namespace kivo;

// The fixture has no SetUp of its own, so each test calls oeffnen itself before touching the
// databases.
class NiederlassungenTest : public test::AppFixture {};

TEST_F(NiederlassungenTest, OhneNiederlassungenWerdenKontakteGespeichert)
{
    oeffnen();
    // On a fresh installation the branch list is empty, and in that state branch choice 0 is
    // accepted.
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
    // NiederlassungAnlegen writes the new ID back into n.
    EXPECT_GT(n.ID, 0);
    EXPECT_EQ(ZHKDatenSpeichern(status, *dm, kontakt, 0), QStringLiteral("Wählen Sie Ihre zuständige Niederlassung aus!"));
    // An ID that no branch has is refused just like 0.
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
    // Each row sets the user's status and read-only flag, then expects the refusal message, or an
    // empty string for success.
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
    // Only the last case, with status 0 and code "RB", succeeds, so exactly one branch ends up
    // stored.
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

// Company data, contacts and the firm's numbers are not changed by a read-only administrator.
TEST_F(NiederlassungenTest, LeseAdminAendertKeineFirmendaten)
{
    oeffnen(1, 1);
    // Read-only is set on top of the administrator opening. Each save below must be refused and
    // leave the stored data unchanged.
    status.NurLesen = true;
    const QString keine = QStringLiteral("Sie haben hierfür keine Berechtigung!");
    tFirma neu = status.Firma;
    neu.Firmenname = QStringLiteral("Anders");
    neu.FDBerater = QStringLiteral("Frau Weber");
    EXPECT_EQ(FirmendatenSpeichern(status, *dm, neu, 1, QStringLiteral("2026"), 1), keine);
    EXPECT_EQ(ZHKDatenSpeichern(status, *dm, neu, 0), keine);
    EXPECT_EQ(DatevNummernSpeichern(status, *dm, QStringLiteral("1001"), QStringLiteral("1")), keine);
    const tFirma gespeichert = FirmendatenLesen(dm->Daten());
    EXPECT_NE(gespeichert.Firmenname, QStringLiteral("Anders"));
    EXPECT_TRUE(gespeichert.FDBerater.isEmpty());
    // DatevBeraternummer stays 0, so the refused call stored nothing.
    EXPECT_EQ(gespeichert.DatevBeraternummer, 0);
}
