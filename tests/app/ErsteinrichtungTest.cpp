/*
 * Tests the first-time set-up of a data root. ErsteinrichtungPruefen validates the input and
 * returns an empty string when it is valid, or else a message. ErsteinrichtungAusfuehren then
 * builds the area, the company data and the main user. ErsteinrichtungNoetig tells whether a
 * usable area exists yet. A final test checks that a second EinzelInstanz with the same key cannot
 * take the lock.
 */
#include "app/EinzelInstanz.h"
#include "app/Ersteinrichtung.h"
#include "storage/Datenwurzel.h"
#include "storage/Pfade.h"
#include "TestHilfen.h"

#include <QFileInfo>
#include <QFile>
#include <QDir>

using namespace kivo;

class ErsteinrichtungTest : public test::TempVerzeichnisTest {
protected:
    // Returns valid input. Each case below changes one field of it, so any refusal comes from that
    // field alone.
    ErsteinrichtungsDaten gueltig() const
    {
        ErsteinrichtungsDaten d;
        d.bereich = QStringLiteral("b50240");
        d.mnr = QStringLiteral("50240");
        d.firmenname = QStringLiteral("Blumen Müller");
        d.erfassungsBeginn = QDate(2026, 3, 17);
        d.wirtschaftsbeginn = 1;
        d.benutzerName = QStringLiteral("Inge Müller");
        d.kuerzel = QStringLiteral("IM");
        return d;
    }
};

TEST_F(ErsteinrichtungTest, PrueftEingaben)
{
    const QString root = tmp.path() + QLatin1Char('/');
    // The field name is given as text and matched below to pick which member the bad value
    // replaces.
    struct Fall { const char* feld; QString wert; };
    // The bad values are: a path leaving the root, an empty area, the scratch suffix _TEMP, a
    // leading dot, a slash in the company number, an 11-digit company number, a blank company name
    // and an empty short name.
    const Fall faelle[] = {
        {"bereich", QStringLiteral("../aussen")}, {"bereich", QStringLiteral("")}, {"bereich", QStringLiteral("b1_TEMP")},
        {"bereich", QStringLiteral(".b")}, {"mnr", QStringLiteral("a/b")}, {"mnr", QStringLiteral("12345678901")},
        {"firmenname", QStringLiteral(" ")}, {"kuerzel", QStringLiteral("")},
    };
    for (const auto& f : faelle) {
        ErsteinrichtungsDaten d = gueltig();
        const QString feld = QString::fromLatin1(f.feld);
        if (feld == QStringLiteral("bereich")) d.bereich = f.wert;
        if (feld == QStringLiteral("mnr")) d.mnr = f.wert;
        if (feld == QStringLiteral("firmenname")) d.firmenname = f.wert;
        if (feld == QStringLiteral("kuerzel")) d.kuerzel = f.wert;
        EXPECT_FALSE(ErsteinrichtungPruefen(root, d).isEmpty()) << f.feld << " " << f.wert.toStdString();
    }
    ErsteinrichtungsDaten d = gueltig();
    // Only the repeat field is filled, so it differs from the empty password.
    d.passwortWiederholung = QStringLiteral("x");
    EXPECT_EQ(ErsteinrichtungPruefen(root, d), QStringLiteral("Die Passwörter stimmen nicht überein!"));
    EXPECT_EQ(ErsteinrichtungPruefen(root, gueltig()), QString());
}

TEST_F(ErsteinrichtungTest, LegtBereichBetriebUndHauptbenutzerAn)
{
    const QString root = tmp.path() + QLatin1Char('/');
    storage::DatenwurzelEinrichten(root, test::kPasswort);
    // What an interrupted set-up left (a scratch area with half its files) is no area and is built anew.
    const QString rest = storage::BereichVerzeichnis(root, QStringLiteral("b50240_TEMP"));
    QDir().mkpath(rest + QStringLiteral("/50240"));
    QFile halb(rest + QStringLiteral("/bereich.mdb"));
    ASSERT_TRUE(halb.open(QIODevice::WriteOnly));
    halb.write("halb");
    halb.close();
    // A leftover scratch area does not count as an area, so set-up is still needed.
    EXPECT_TRUE(ErsteinrichtungNoetig(root));
    ErsteinrichtungAusfuehren(root, test::kPasswort, gueltig(), QStringLiteral("1.0.0"));
    // Set-up removes the leftover scratch folder.
    EXPECT_FALSE(QFileInfo::exists(rest));
    EXPECT_FALSE(ErsteinrichtungNoetig(root));
    auto daten = storage::Datenbank::oeffnen(storage::DatenDateiName(root, QStringLiteral("b50240"), QStringLiteral("50240")), test::kPasswort);
    // The start date 17 March 2026 is stored as the first of its month.
    EXPECT_EQ(daten->einzelwert(QStringLiteral("SELECT ErfassungsBeginn FROM Firmendaten")).toString(), QStringLiteral("2026-03-01 00:00:00"));
    auto bereich = storage::Datenbank::oeffnen(storage::BereichDateiName(root, QStringLiteral("b50240")), test::kPasswort);
    // The user created by set-up has status 0.
    EXPECT_EQ(bereich->einzelwert(QStringLiteral("SELECT UserStatus FROM Benutzer WHERE Kuerzel='IM'")).toInt(), 0);
    EXPECT_TRUE(QFileInfo(storage::ImportVerzeichnis(root, QStringLiteral("b50240"), QStringLiteral("50240"))).isDir());
    // The same area cannot be set up twice.
    EXPECT_THROW(ErsteinrichtungAusfuehren(root, test::kPasswort, gueltig(), QStringLiteral("1.0.0")), storage::DbFehler);
}

TEST(EinzelInstanz, ZweiterStartWirdAbgewiesen)
{
    EinzelInstanz erste(QStringLiteral("kivo-test-instanz"));
    // The first instance holds the lock for as long as it lives, so the second one's attempt
    // fails.
    ASSERT_TRUE(erste.sperren());
    EinzelInstanz zweite(QStringLiteral("kivo-test-instanz"));
    EXPECT_FALSE(zweite.sperren());
}
