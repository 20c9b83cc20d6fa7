/*
 * Tests the text helpers: upper-casing that changes only a–z and ä, ö, ü, name comparison that
 * ignores that case, appending a path separator at most once, and decoding file contents as UTF-8
 * (with or without BOM) with a Windows-1252 fallback.
 */
#include "common/Texte.h"
#include "TestHilfen.h"

using namespace kivo;

TEST(Texte, GrossSchreibenMitUmlautRegel)
{
    // UTF-16 literals keep the umlauts exact without depending on the source file's execution
    // charset.
    struct Fall { const char16_t* ein; const char16_t* aus; };
    const Fall faelle[] = {
        {u"abc xyz", u"ABC XYZ"},
        {u"äöü", u"ÄÖÜ"},
        {u"Straße", u"STRAßE"},      // ß has no capital here
        {u"café", u"CAFé"},          // only a-z and the three umlauts change
        {u"b50240_temp", u"B50240_TEMP"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(GrossSchreiben(QString::fromUtf16(f.ein)), QString::fromUtf16(f.aus));
    // The comparison ignores the case of umlauts too: Ü and ü count as equal.
    EXPECT_TRUE(NamenGleich(QStringLiteral("Übersicht"), QStringLiteral("üBERSICHT")));
}

TEST(Texte, MitTrennerFuegtNurEinmalAn)
{
    EXPECT_EQ(MitTrenner(QStringLiteral("/daten")), QStringLiteral("/daten/"));
    EXPECT_EQ(MitTrenner(QStringLiteral("/daten/")), QStringLiteral("/daten/"));
    // An empty string stays empty, with no lone separator added.
    EXPECT_EQ(MitTrenner(QString()), QString());
}

// Files of other programs: UTF-8 with or without mark, otherwise Windows-1252.
TEST(Texte, DateiInhaltNachKodierung)
{
    // The first case starts with the UTF-8 BOM, which must not appear in the text. The third is
    // not valid UTF-8, so its expected text shows the Windows-1252 reading of every byte.
    const struct {
        QByteArray roh;
        QString text;
    } faelle[] = {
        {QByteArray("\xEF\xBB\xBFM\xC3\xBCller"), QStringLiteral("Müller")},
        {QByteArray("M\xC3\xBCller \xE2\x82\xAC"), QStringLiteral("Müller €")},
        {QByteArray("M\xFCller \x80 Stra\xDF" "e"), QStringLiteral("Müller € Straße")},
        {QByteArray("plain"), QStringLiteral("plain")},
    };
    // On failure the raw bytes are printed as hex, since the bytes themselves may not print.
    for (const auto& f : faelle)
        EXPECT_EQ(TextAusDateiInhalt(f.roh), f.text) << f.roh.toHex().toStdString();
}
