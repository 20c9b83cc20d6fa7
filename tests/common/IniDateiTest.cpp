/*
 * Tests the INI reader and writer against profile-file rules. Section and key names are matched
 * without regard to case, and the first matching key in a section wins. Values are trimmed, and a
 * missing key or missing file falls back to the caller's default. Bytes that are not UTF-8 are
 * read as Windows-1252. Values set in memory, including a key set twice in different case, survive
 * a write and re-read.
 */
#include "common/IniDatei.h"
#include "TestHilfen.h"

using namespace kivo;

class IniDateiTest : public test::TempVerzeichnisTest {};

TEST_F(IniDateiTest, ProfilRegeln)
{
    // CRLF line ends, a ';' comment line, blanks around key and value, the same key again in lower
    // case, an empty value, and the key once more in another section. Only the first System entry
    // may be found.
    const QString datei = schreiben(QStringLiteral("a.ini"),
        "; Kommentar\r\n"
        "[system]\r\n"
        "  KIVO-Verzeichnis =  /srv/kivo  \r\n"
        "kivo-verzeichnis=/zweiter/Treffer\r\n"
        "Leer=\r\n"
        "[Andere]\r\n"
        "KIVO-Verzeichnis=/falscher/Abschnitt\r\n");
    const IniDatei ini = IniDatei::lesen(datei);
    EXPECT_TRUE(ini.vorhanden());
    // case-insensitive names, first match wins, values trimmed
    EXPECT_EQ(ini.wert(QStringLiteral("SYSTEM"), QStringLiteral("KIVO-VERZEICHNIS")), QStringLiteral("/srv/kivo"));
    // An empty value is still a present key, so the default "x" is not used and the result is an
    // empty string.
    EXPECT_EQ(ini.wert(QStringLiteral("System"), QStringLiteral("Leer"), QStringLiteral("x")), QString());
    EXPECT_TRUE(ini.hatSchluessel(QStringLiteral("System"), QStringLiteral("leer")));
    // Only a key that is absent falls back to the given default.
    EXPECT_EQ(ini.wert(QStringLiteral("System"), QStringLiteral("Fehlt"), QStringLiteral("vorgabe")), QStringLiteral("vorgabe"));
}

TEST_F(IniDateiTest, AnsiUndFehlendeDatei)
{
    // "Müller" in Windows-1252
    const QString datei = schreiben(QStringLiteral("ansi.ini"), "[System]\r\nName=M\xFCller\r\n");
    // The 0xFC byte cannot start a valid UTF-8 sequence here, so the reader falls back to
    // Windows-1252.
    EXPECT_EQ(IniDatei::lesen(datei).wert(QStringLiteral("System"), QStringLiteral("Name")), QStringLiteral("Müller"));
    // Reading a nonexistent file does not fail. The object reports not present, and every lookup
    // returns its default.
    const IniDatei fehlt = IniDatei::lesen(pfad(QStringLiteral("gibtsnicht.ini")));
    EXPECT_FALSE(fehlt.vorhanden());
    EXPECT_EQ(fehlt.wert(QStringLiteral("System"), QStringLiteral("Online"), QStringLiteral("0")), QStringLiteral("0"));
}

TEST_F(IniDateiTest, SchreibenUndWiederLesen)
{
    IniDatei ini;
    ini.setzen(QStringLiteral("System"), QStringLiteral("Online"), QStringLiteral("0"));
    ini.setzen(QStringLiteral("Andere"), QStringLiteral("A"), QStringLiteral("1"));
    ini.setzen(QStringLiteral("system"), QStringLiteral("ONLINE"), QStringLiteral("1"));
    ini.setzen(QStringLiteral("System"), QStringLiteral("Ort"), QStringLiteral("Köln"));
    ASSERT_TRUE(ini.schreiben(pfad(QStringLiteral("b.ini"))));
    const IniDatei gelesen = IniDatei::lesen(pfad(QStringLiteral("b.ini")));
    EXPECT_EQ(gelesen.wert(QStringLiteral("System"), QStringLiteral("Online")), QStringLiteral("1"));
    EXPECT_EQ(gelesen.wert(QStringLiteral("System"), QStringLiteral("Ort")), QStringLiteral("Köln"));
    EXPECT_EQ(gelesen.wert(QStringLiteral("Andere"), QStringLiteral("A")), QStringLiteral("1"));
}
