// A month closed at another workstation between the run's check and its
// execution: the run's bookings may not go into it, and nothing is written.
#include "ZahllaufFixture.h"

#include <QDir>

namespace kivo::test {
namespace {

// Only the fixture's company, bank and supplier.
class ZahllaufMonatssperreTest : public ZahllaufFixture {};

TEST_F(ZahllaufMonatssperreTest, AbschlussZwischenPruefungUndAusfuehrung)
{
    rechnung(94000, QStringLiteral("R1"), {100_eur});
    ZVLauf lauf;
    ASSERT_TRUE(pruefen(ZVLaufArt::Lieferanten, vorschlag(ZVLaufArt::Lieferanten), lauf, ZVAusfuehrungVorschlag(ZVLaufArt::Lieferanten, heute)));
    // Bookings counted after the check, so any rows the run adds would show.
    const int buchungen = dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")).toInt();
    // The current month is closed only after the check, so only ZahlungsdateiErstellen can notice
    // it.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr, ErstelltVon, Uebertragen) VALUES (?, ?, 'XY', 0)"),
                           {heute.month(), heute.year()});
    dialoge.leeren();
    // Ja is queued so the run would go on if the closed month did not stop it.
    dialoge.antworten({Antwort::Ja});
    const ZVErgebnis e = ZahlungsdateiErstellen(status, *dm, dialoge, lauf, {}, QDateTime(heute, QTime(10, 0)));
    EXPECT_FALSE(e.ok);
    ASSERT_FALSE(dialoge.texte().isEmpty());
    EXPECT_TRUE(dialoge.texte().last().startsWith(QStringLiteral("Der Monat %1/%2 ist bereits abgeschlossen!").arg(heute.month()).arg(heute.year())))
        << dialoge.texte().join(QLatin1Char('|')).toStdString();
    // Nothing was recorded: no bookings, no cover letter, no payment on an item, and no file,
    // hidden temporary ones included.
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen")).toInt(), buchungen);
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM ZVBegleitschreiben")).toInt(), 0);
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM OffenePosten WHERE ZahlBetrag<>0")).toInt(), 0);
    EXPECT_TRUE(QDir(ordner).entryList(QDir::Files | QDir::Hidden).isEmpty()) << QDir(ordner).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
}

} // namespace
} // namespace kivo::test
