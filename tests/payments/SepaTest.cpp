/*
 * Checks the SEPA helpers for IBANs, BICs, creditor IDs, mandate references and text cleanup,
 * using fixed cases and a JSON file of test vectors. vektoren reads that file anew on each use. If
 * the file cannot be opened, the open check fails and parsing the empty read yields an empty
 * object, so loops over its arrays run zero times.
 */
#include "payments/Sepa.h"
#include "TestHilfen.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

using namespace kivo;

namespace {
QJsonObject vektoren()
{
    QFile f(QStringLiteral(KIVO_TESTDATEN "/iban/iban_bic_checkdigit_vectors.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object();
}
} // namespace

TEST(Sepa, IbanBerechnen)
{
    // The account number is padded to ten digits, as the 0 before 532013000 shows.
    EXPECT_EQ(IBANBerechnen(QStringLiteral("DE"), QStringLiteral("37040044"), QStringLiteral("532013000")),
              QStringLiteral("DE89370400440532013000"));
    // A one-letter country code gives an empty string.
    EXPECT_EQ(IBANBerechnen(QStringLiteral("D"), QStringLiteral("37040044"), QStringLiteral("532013000")), QString());
    // German generation vectors (bank code + account padded to ten digits).
    int geprueft = 0;
    for (const auto& v : vektoren().value(QStringLiteral("iban_generate_plain_concatenation")).toArray()) {
        const auto teile = v.toObject().value(QStringLiteral("components")).toArray();
        if (teile.at(0).toString() != QStringLiteral("DE"))
            continue;   // other countries build their national account number differently
        EXPECT_EQ(IBANBerechnen(teile.at(0).toString(), teile.at(1).toString(), teile.at(2).toString()),
                  v.toObject().value(QStringLiteral("iban")).toString());
        ++geprueft;
    }
    // Exactly three German vectors must be checked, so a file with fewer entries does not pass
    // silently.
    EXPECT_EQ(geprueft, 3);
    // Invalid German components give no valid IBAN.
    for (const auto& v : vektoren().value(QStringLiteral("iban_generate_invalid")).toArray()) {
        const auto teile = v.toArray();
        // Only entries with three parts and country DE are tried.
        if (teile.at(0).toString() == QStringLiteral("DE") && teile.size() == 3) {
            EXPECT_FALSE(IBANGueltig(IBANBerechnen(teile.at(0).toString(), teile.at(1).toString(), teile.at(2).toString())));
        }
    }
}

TEST(Sepa, IbanPruefen)
{
    const QJsonObject v = vektoren();
    for (const auto& iban : v.value(QStringLiteral("iban_valid_all_countries")).toArray())
        EXPECT_TRUE(IBANGueltig(iban.toString())) << iban.toString().toStdString();
    for (const auto& iban : v.value(QStringLiteral("iban_invalid")).toArray())
        EXPECT_FALSE(IBANGueltig(iban.toString())) << iban.toString().toStdString();
    EXPECT_TRUE(IBANGueltig(v.value(QStringLiteral("iban_properties_de")).toObject().value(QStringLiteral("iban")).toString()));
    // Normalizing removes spaces and uppercases.
    EXPECT_EQ(IBANNormalisieren(QStringLiteral("de89 3704 0044 0532 0130 00")), QStringLiteral("DE89370400440532013000"));
}

TEST(Sepa, TexteUndMandatsreferenzen)
{
    // The result fits the IBAN rule: the digits are the German account data followed by 1314 for D
    // and E and then 00, and 98 − 9 = 89 gives the check digits in DE89370400440532013000.
    EXPECT_EQ(Modulo97PruefZiffer(QStringLiteral("370400440532013000131400")), 9);
    // Any non-digit throws std::invalid_argument.
    EXPECT_THROW(Modulo97PruefZiffer(QStringLiteral("12a")), std::invalid_argument);
    // Umlauts become two letters and ß becomes ss, while & and the long dash are dropped, leaving
    // double spaces. A limit of 0 keeps the full length, and 3 cuts to three characters.
    EXPECT_EQ(SEPATextBereinigen(QStringLiteral("Müller & Söhne GmbH, Straße 1 – Ü"), 0), QStringLiteral("Mueller  Soehne GmbH, Strasse 1  Ue"));
    EXPECT_EQ(SEPATextBereinigen(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    // Letters with diacritics keep their base letter; what has no Latin form goes.
    EXPECT_EQ(SEPATextBereinigen(QStringLiteral("Café am Markt"), 0), QStringLiteral("Cafe am Markt"));
    // Æ becomes the two letters AE.
    EXPECT_EQ(SEPATextBereinigen(QStringLiteral("Łódź Čapek Øresund Ærø Ñandú"), 0), QStringLiteral("Lodz Capek Oresund AEro Nandu"));
    EXPECT_EQ(SEPATextBereinigen(QStringLiteral("北京"), 0), QString());
    // Mandate references drop spaces and the apostrophe, keep parentheses and spell ä as ae.
    EXPECT_EQ(MandatsreferenzBilden(QStringLiteral("Bäcker O'Neil (Nord)")), QStringLiteral("BaeckerONeil(Nord)"));
    // Dash, slash, colon and question mark are allowed, but spaces are not; 36 characters is one
    // too many, and building from 40 characters cuts to 35.
    EXPECT_TRUE(MandatsreferenzPruefen(QStringLiteral("K-20100/2024:A?")));
    EXPECT_FALSE(MandatsreferenzPruefen(QStringLiteral("mit Leerzeichen")));
    EXPECT_FALSE(MandatsreferenzPruefen(QString(36, QLatin1Char('A'))));
    EXPECT_EQ(MandatsreferenzBilden(QString(40, QLatin1Char('B'))).size(), 35);
}

TEST(Sepa, BicUndSepaRaum)
{
    // BICs are read regardless of case and spaces and need 8 or 11 characters, so 10 or 22 fail,
    // as do a leading digit and XX where the country goes. A BIC from outside SEPA is still
    // well-formed.
    const struct {
        const char* bic;
        bool gueltig;
    } bics[] = {{"COBADEFFXXX", true}, {"cobadeff", true}, {"BYLA DEM1 001", true}, {"XYZ", false}, {"COBADEFFXX", false},
                {"COBAXXFF", false}, {"1OBADEFF", false}, {"COBADEFFXXXXXXXXXXXXXX", false}, {"CHASUS33", true}};
    for (const auto& b : bics)
        EXPECT_EQ(BICGueltig(QString::fromLatin1(b.bic)), b.gueltig) << b.bic;
    EXPECT_EQ(BICNormalisieren(QStringLiteral(" byla dem1 001")), QStringLiteral("BYLADEM1001"));
    EXPECT_TRUE(IBANImSepaRaum(QStringLiteral("DE89 3704 0044 0532 0130 00")));
    EXPECT_TRUE(IBANImSepaRaum(QStringLiteral("CH9300762011623852957")));
    // A valid IBAN can still lie outside the SEPA area.
    for (const char* iban : {"BR1800360305000010009795493C1", "SA0380000000608010167519", "XK051212012345678906"}) {
        EXPECT_TRUE(IBANGueltig(QString::fromLatin1(iban))) << iban;
        EXPECT_FALSE(IBANImSepaRaum(QString::fromLatin1(iban))) << iban;
    }
}

TEST(Sepa, GlaeubigerID)
{
    // Creditor IDs accept lower case, spaces and a business code other than ZZZ, and other
    // countries have other lengths; a changed check digit or one missing digit fails.
    const struct {
        const char* id;
        bool gueltig;
    } faelle[] = {{"DE98ZZZ09999999999", true},  {"de98 zzz 0999 9999 999", true}, {"DE51ABC12345678901", true},
                  {"DE97ZZZ09999999999", false}, {"DE98ZZZ0999999999", false},      {"FR72ZZZ123456", true},
                  {"AT61ZZZ01234567890", true},  {"DE98ZZ", false},                 {"", false}};
    for (const auto& f : faelle)
        EXPECT_EQ(GlaeubigerIDGueltig(QString::fromLatin1(f.id)), f.gueltig) << f.id;
}
