// A payment run with nothing due says so instead of calling the total invalid.
#include "cli/CliHilfen.h"

#include <QDir>

namespace {

class ZahllaufNichtsFaelligCliTest : public CliTest {};

TEST_F(ZahllaufNichtsFaelligCliTest, NichtsFaelligWirdGenannt)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    // Only the SEPA conversion is done and no item is booked, so nothing is due for suppliers.
    ASSERT_EQ(kivoCli(QStringList{QStringLiteral("sepa-umstellung")} + anmeldung, "geheim\n").rc, 0);
    const QString ordner = pfad(QStringLiteral("zv"));
    const Lauf l = kivoCli(QStringList{QStringLiteral("zahllauf"), QStringLiteral("--art"), QStringLiteral("lieferanten"), QStringLiteral("--ausfuehren"),
                                       QStringLiteral("ja"), QStringLiteral("--verzeichnis"), ordner, QStringLiteral("--fragen"), QStringLiteral("ja")}
                               + anmeldung,
                           "geheim\n");
    // Expects exit code 1 with the nothing-due message, never one calling the total invalid. The
    // output folder must not be created.
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Es ist kein Posten zur Zahlung markiert (nichts fällig oder nichts ausgewählt)"))) << l.err.toStdString();
    EXPECT_FALSE(l.err.contains(QStringLiteral("ungültig"))) << l.err.toStdString();
    EXPECT_FALSE(QDir(ordner).exists());
}

} // namespace
