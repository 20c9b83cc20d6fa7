/*
 * Creates extra bank areas with bereich-anlegen and imports MT940 files that differ only in their
 * account line, checking which area each one maps to. The order matters. The import that names the
 * plain account number runs only after a second area with that same number exists, so it finds two
 * candidates and is refused with exit 1.
 */
#include "CliHilfen.h"

// A bank area with a Swiss IBAN takes its statements; a statement naming
// only the account number is no longer the area's once another bank's
// area has the same account number.
TEST_F(CliTest, Mt940AuslandsIbanUndMehrdeutigeKontonummer)
{
    const QString root = pfad(QStringLiteral("kivo"));
    ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
    const QStringList anmeldung = anmeldungFuer(root);
    // Creates a bank area (--art 2) and returns the second space-separated word of its output,
    // which is then passed as --erfassungsbereich. An empty result means creation did not report a
    // number.
    const auto anlegen = [&](const char* konto, const char* name, const char* iban) {
        const Lauf l = kivoCli(QStringList{QStringLiteral("bereich-anlegen"), QStringLiteral("--art"), QStringLiteral("2"), QStringLiteral("--konto"),
                                           QString::fromLatin1(konto), QStringLiteral("--name"), QString::fromLatin1(name), QStringLiteral("--iban"),
                                           QString::fromLatin1(iban)}
                                   + anmeldung,
                               "geheim\n");
        EXPECT_EQ(l.rc, 0) << l.err.toStdString();
        return l.aus.section(QLatin1Char(' '), 1, 1);
    };
    const auto import = [&](const QString& bereich, const char* name, const QByteArray& inhalt) {
        return kivoCli(QStringList{QStringLiteral("import"), QStringLiteral("--erfassungsbereich"), bereich, QStringLiteral("--monat"),
                                   QStringLiteral("03.2026"), QStringLiteral("--datei"), schreiben(QString::fromLatin1(name), inhalt)}
                           + anmeldung,
                       "geheim\n");
    };
    // Everything after the account line, shared by both files: one credit turnover of 10,00.
    const QByteArray rest = ":28C:00001/001\r\n:60F:C260301EUR0,00\r\n:61:2603020302C10,00NTRFNONREF\r\n:86:166?00GUTSCHRIFT\r\n"
                            ":62F:C260302EUR10,00\r\n-\r\n";
    const QString zuerich = anlegen("1810", "Zuerich", "CH9300762011623852957");
    ASSERT_FALSE(zuerich.isEmpty());
    // The account line carries the Swiss IBAN exactly as it was given to the new area.
    Lauf l = import(zuerich, "ch.sta", ":20:STARTUMS\r\n:25:CH9300762011623852957\r\n" + rest);
    EXPECT_EQ(l.rc, 0) << l.aus.toStdString() << l.err.toStdString();
    EXPECT_TRUE(l.aus.contains(QStringLiteral("1 Sätze in den Import-Pool übernommen.")));

    // The account part of this IBAN, 0012071953, equals area 2's number, so the plain 12071953 in
    // the next file now fits two areas.
    ASSERT_FALSE(anlegen("1820", "Zweitbank", "DE30100100100012071953").isEmpty());
    l = import(QStringLiteral("2"), "nurkonto.sta", ":20:STARTUMS\r\n:25:12071953\r\n" + rest);
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Wählen Sie vor dem Import die richtige Bankverbindung aus!"))) << l.err.toStdString();
}
