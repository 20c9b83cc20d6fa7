// Two workstations adding the firm's branches at the same moment: each gets
// its own number, none is lost.
#include "CliHilfen.h"
#include "storage/Datenbank.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

// Runs five rounds, each starting two kivo-cli processes that add a branch under distinct names.
// Both must succeed. Afterwards the master file must hold ten branches with ten distinct IDs,
// showing no insert was lost and no number was handed out twice.
TEST_F(CliTest, NiederlassungenZweierArbeitsplaetzeGleichzeitig)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anna = anmeldungFuer(root);
    constexpr int kRunden = 5;
    for (int runde = 0; runde < kRunden; ++runde) {
        // Both processes are started before either is waited on, so their runs overlap. Each gets
        // the password and then has its input closed at once, so it never waits for more.
        std::vector<std::unique_ptr<QProcess>> laeufe;
        for (int platz = 0; platz < 2; ++platz) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral(KIVO_CLI), QStringList{QStringLiteral("niederlassung"), QStringLiteral("--neu"),
                                                           QStringLiteral("NL %1-%2").arg(runde).arg(platz)} + anna);
            p->write("geheim\n");
            p->closeWriteChannel();
            laeufe.push_back(std::move(p));
        }
        for (auto& p : laeufe) {
            ASSERT_TRUE(p->waitForFinished(60000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        }
    }
    auto stamm = storage::Datenbank::oeffnen(root + QStringLiteral("/zhk_stamm.mdb"), test::kPasswort);
    EXPECT_EQ(stamm->einzelwert(QStringLiteral("SELECT COUNT(*) FROM Niederlassungen")).toInt(), 2 * kRunden);
    EXPECT_EQ(stamm->einzelwert(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM Niederlassungen")).toInt(), 2 * kRunden);
}
