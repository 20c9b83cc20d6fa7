#include "CliHilfen.h"

// A file whose only connection is another account (9912071953 for the area
// of 0012071953) is not taken by itself: the import asks for the connection,
// and takes it when --bankverbindung names it.
TEST_F(CliTest, Mt940NurMitPassenderBankverbindung)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    const QString datei = schreiben(QStringLiteral("fremd.sta"),
                                    QByteArray(":20:STARTUMS\r\n:25:37050198/9912071953\r\n:28C:00003/001\r\n:60F:C260228EUR100,00\r\n"
                                               ":61:2603020302CR100,00NTRFNONREF\r\n:86:166?00GUTSCHRIFT?32MUELLER\r\n:62F:C260302EUR200,00\r\n-\r\n"));
    const QStringList import{QStringLiteral("import"), QStringLiteral("--erfassungsbereich"), QStringLiteral("2"), QStringLiteral("--monat"),
                             QStringLiteral("03.2026"), QStringLiteral("--datei"), datei};
    Lauf l = kivoCli(import + anmeldung, "geheim\n");
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Wählen Sie vor dem Import die richtige Bankverbindung aus!"))) << l.err.toStdString();
    l = kivoCli(import + anmeldung + QStringList{QStringLiteral("--bankverbindung"), QStringLiteral("1")}, "geheim\n");
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("1 Sätze in den Import-Pool übernommen.")));
}
