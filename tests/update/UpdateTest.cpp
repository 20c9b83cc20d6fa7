// Program updates: signatures of downloaded files, the choice of version and
// packages, and the copy rules of an installation.
#include "TestHilfen.h"
#include "update/Installation.h"
#include "update/Signatur.h"
#include "update/Updateplan.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace kivo::test {
namespace {

class UpdateTest : public TempVerzeichnisTest {};

TEST_F(UpdateTest, NurSignierteDateienGelten)
{
    QByteArray pk, sk, fremdPk, fremdSk;
    ASSERT_TRUE(SchluesselpaarErzeugen(pk, sk));
    ASSERT_TRUE(SchluesselpaarErzeugen(fremdPk, fremdSk));
    const QList<QByteArray> schluessel = UpdateSchluessel(QString::fromLatin1(pk));
    ASSERT_EQ(schluessel.size(), 1);   // no key built into the test build; the setting's key counts
    // The content is 11 bytes: four for PK\x03\x04, one space and six for Inhalt. This is the size
    // checked below and quoted in the cut-off case.
    const QString paket = schreiben(QStringLiteral("paket1.zip"), "PK\x03\x04 Inhalt");
    UpdateAngabe richtig, gelesen;
    ASSERT_TRUE(AngabeErmitteln(paket, 125, richtig));
    EXPECT_EQ(richtig.datei, QStringLiteral("paket1.zip"));
    EXPECT_EQ(richtig.groesse, 11);
    QString fehler;
    // No .sig file exists yet, so the check fails before any key is tried.
    EXPECT_FALSE(DateiSignaturPruefen(paket, schluessel, gelesen, fehler));
    EXPECT_TRUE(fehler.contains(QStringLiteral("nicht signiert"))) << fehler.toStdString();

    schreiben(QStringLiteral("paket1.zip.sig"), SignaturdateiErstellen(richtig, sk));
    EXPECT_TRUE(DateiSignaturPruefen(paket, schluessel, gelesen, fehler)) << fehler.toStdString();
    EXPECT_EQ(gelesen.version, 125);
    // What the signature does not vouch for is refused: a bare signature over
    // the content (it says nothing of name and version), another key, a
    // statement for another file, changed or cut content.
    UpdateAngabe andererName = richtig;
    andererName.datei = QStringLiteral("paket2.zip");
    // In "verändert" the content keeps its 11 bytes, so the size still matches and only the
    // checksum differs. In "abgeschnitten" only 4 bytes remain against the 11 signed, so the size
    // message names the signed count.
    const struct {
        const char* name;
        QByteArray sig;
        QByteArray inhalt;
        const char* meldung;
    } faelle[] = {
        {"nur Inhalt signiert", SignaturErstellen("PK\x03\x04 Inhalt", sk), "PK\x03\x04 Inhalt", "ungültig"},
        {"fremder Schlüssel", SignaturdateiErstellen(richtig, fremdSk), "PK\x03\x04 Inhalt", "ungültig"},
        {"andere Datei", SignaturdateiErstellen(andererName, sk), "PK\x03\x04 Inhalt", "gehört zur Datei \"paket2.zip\""},
        {"verändert", SignaturdateiErstellen(richtig, sk), "PK\x03\x04 Inhalx", "andere Prüfsumme"},
        {"abgeschnitten", SignaturdateiErstellen(richtig, sk), "PK\x03\x04", "signiert sind 11 Bytes"},
    };
    for (const auto& f : faelle) {
        // Each case rewrites both the package and its .sig file under the same names, so paket
        // still points at the file being checked.
        schreiben(QStringLiteral("paket1.zip"), f.inhalt);
        schreiben(QStringLiteral("paket1.zip.sig"), f.sig);
        EXPECT_FALSE(DateiSignaturPruefen(paket, schluessel, gelesen, fehler)) << f.name;
        EXPECT_TRUE(fehler.contains(QString::fromUtf8(f.meldung))) << f.name << ": " << fehler.toStdString();
    }
    // SignaturGueltig refuses another key's signature, text that is not base64 and an empty key
    // list. Key text that is too short yields no key at all.
    EXPECT_FALSE(SignaturGueltig("x", SignaturErstellen("x", fremdSk), schluessel));
    EXPECT_FALSE(SignaturGueltig("x", "kein base64", schluessel));
    EXPECT_FALSE(SignaturGueltig("x", SignaturErstellen("x", sk), {}));
    EXPECT_TRUE(UpdateSchluessel(QStringLiteral("zu kurz")).isEmpty());
}

TEST_F(UpdateTest, VersionUndPakete)
{
    // The fields follow the table columns: VersionsID, MinVersionsID, BetaVersion, Versionsnummer,
    // Beschreibung.
    const QList<UpdVersion> v = {{118, 100, false, QStringLiteral("1.1.8"), {}},
                                 {121, 100, false, QStringLiteral("1.2.1"), {}},
                                 {125, 121, false, QStringLiteral("1.2.5"), {}},
                                 {130, 100, true, QStringLiteral("1.3.0 beta"), {}}};
    // From build 120, 125 needs at least 121 and 130 is a beta, so 121 is chosen. From 121, 125
    // qualifies. With betas allowed, 130 wins. From 125, no newer non-beta is left.
    ASSERT_TRUE(VersionWaehlen(v, 120, false).has_value());
    EXPECT_EQ(VersionWaehlen(v, 120, false)->VersionsID, 121);
    EXPECT_EQ(VersionWaehlen(v, 121, false)->VersionsID, 125);
    EXPECT_EQ(VersionWaehlen(v, 120, true)->VersionsID, 130);
    EXPECT_FALSE(VersionWaehlen(v, 125, false).has_value());

    const QString root = pfad(QStringLiteral("kivo"));
    EXPECT_EQ(ZielAufloesen(QStringLiteral("<programmverzeichnis>\\mdbdfs"), root + QLatin1Char('/')), root + QStringLiteral("/mdbdfs"));
    QDir().mkpath(root + QStringLiteral("/mdbdfs"));
    QFile f(root + QStringLiteral("/mdbdfs/daten.mdbdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The date comes from the file just written, so the comparison does not depend on the test
    // machine's date.
    const QDate heute = QFileInfo(f).lastModified().date();
    UpdDatei d{1, 1, QStringLiteral("daten.mdbdf"), QStringLiteral("<PROGRAMMVERZEICHNIS>\\mdbdfs"), heute, true, false};
    // An equal date means nothing to fetch. A different date, here one day earlier, makes the
    // package needed, and ImmerAktualisieren forces it even for an equal date.
    EXPECT_FALSE(PaketNoetig({d}, root));
    d.DateiDatum = heute.addDays(-1);
    EXPECT_TRUE(PaketNoetig({d}, root));
    d.DateiDatum = heute;
    d.ImmerAktualisieren = true;
    EXPECT_TRUE(PaketNoetig({d}, root));

    for (const char* name : {"paket1.zip", "KIVO_1.2.1-a.zip"})
        EXPECT_TRUE(PaketnameZulaessig(QString::fromLatin1(name))) << name;
    for (const char* name : {"../paket.zip", "/etc/passwd", "a/b.zip", ".versteckt", "a..zip", ""})
        EXPECT_FALSE(PaketnameZulaessig(QString::fromLatin1(name))) << name;
}

TEST_F(UpdateTest, DateienKopierenNachDenRegeln)
{
    const QString paket = pfad(QStringLiteral("paket"));
    schreiben(QStringLiteral("paket/prog"), "neu");
    schreiben(QStringLiteral("paket/hilfe/index.html"), "<h1>Hilfe</h1>");
    schreiben(QStringLiteral("paket/.ignoriert"), "x");
    const QString ziel = pfad(QStringLiteral("programm"));
    schreiben(QStringLiteral("programm/prog"), "alt");
    schreiben(QStringLiteral("programm/prog.tmp"), "Rest der letzten Installation");
    QString fehler;
    // The mask '*' with subdirectories allowed replaces prog and copies hilfe/index.html. It
    // removes the leftover prog.tmp and skips the dot file.
    ASSERT_TRUE(DateienKopieren(paket, QStringLiteral("*"), ziel, true, fehler)) << fehler.toStdString();
    QFile prog(ziel + QStringLiteral("/prog"));
    ASSERT_TRUE(prog.open(QIODevice::ReadOnly));
    EXPECT_EQ(prog.readAll(), QByteArray("neu"));
    EXPECT_FALSE(QFile::exists(ziel + QStringLiteral("/prog.tmp")));
    EXPECT_TRUE(QFile::exists(ziel + QStringLiteral("/hilfe/index.html")));
    EXPECT_FALSE(QFile::exists(ziel + QStringLiteral("/.ignoriert")));
    // A directory without permission for subdirectories fails; a mask may not leave the package.
    EXPECT_FALSE(DateienKopieren(paket, QStringLiteral("hilfe"), ziel, false, fehler));
    EXPECT_FALSE(DateienKopieren(paket, QStringLiteral("..\\..\\etc\\*"), ziel, true, fehler));
    EXPECT_TRUE(fehler.contains(QStringLiteral("außerhalb"))) << fehler.toStdString();
}

} // namespace
} // namespace kivo::test
