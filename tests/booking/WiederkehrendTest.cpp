// Recurring entries: the date steps and the pool of due occurrences.
#include "booking/Wiederkehrend.h"
#include "storage/Abfrage.h"
#include "BuchungsFixture.h"

#include <gtest/gtest.h>

namespace kivo::test {
namespace {

TEST(Wiederkehrend, NaechstesDatum)
{
    struct Fall {
        int option, wert;
        QDate von, erwartet;
    };
    const Fall faelle[] = {
        {2, 2, QDate(2026, 3, 1), QDate(2026, 3, 15)},
        {1, 10, QDate(2026, 3, 25), QDate(2026, 4, 4)},
        {3, 1, QDate(2026, 1, 31), QDate(2026, 2, 28)},
        {3, 1, QDate(2026, 2, 28), QDate(2026, 3, 28)},   // the 31st is not restored
        {3, 2, QDate(2016, 1, 31), QDate(2016, 3, 29)},   // leap year: 29.02., then the 29th kept
        {3, 12, QDate(2016, 2, 29), QDate(2017, 2, 28)},
        {4, 3, QDate(2026, 3, 1), QDate(2026, 3, 4)},     // unknown options count days
    };
    for (const auto& f : faelle)
        EXPECT_EQ(NaechstesDatum(f.option, f.wert, f.von), f.erwartet) << f.option << "/" << f.wert;
    // A monthly template that began on the 31st keeps its day where the month has it.
    EXPECT_EQ(NaechstesDatum(3, 1, QDate(2026, 2, 28), 31), QDate(2026, 3, 31));
    EXPECT_EQ(NaechstesDatum(3, 1, QDate(2026, 3, 31), 31), QDate(2026, 4, 30));
    EXPECT_EQ(NaechstesDatum(3, 1, QDate(2026, 4, 30), 31), QDate(2026, 5, 31));
    EXPECT_EQ(NaechstesDatum(3, 2, QDate(2025, 12, 30), 30), QDate(2026, 2, 28));
}

class WiederkehrendTest : public BuchungsFixture {
protected:
    // A template with a split row; returns its BuchungsID.
    int vorlage(int buchungsID, const QString& datum, int option, int wert)
    {
        for (bool haupt : {true, false})
            dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen_Dauer (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, "
                                                  "GKonto, Betrag, Buchungsseite, Steuer, Buchungstext, IntervallOption, IntervallWert) "
                                                  "VALUES (?, 1, ?, ?, 1600, 4400, ?, 'A', '0', 'Miete', ?, ?)"),
                                   {buchungsID, datum, haupt ? -1 : 0, haupt ? 500.0 : 200.0, option, wert});
        return buchungsID;
    }
    QStringList poolDaten()
    {
        QStringList d;
        storage::Abfrage a(dm->Daten(), QStringLiteral("SELECT Belegdatum FROM Erfassungen_DauerPool WHERE Hauptbuchung<>0 ORDER BY Belegdatum"));
        while (a.naechste())
            d << a.datum(0).toString(QStringLiteral("dd.MM."));
        return d;
    }
};

TEST_F(WiederkehrendTest, FaelligeVorkommenUndNaechsterTermin)
{
    vorlage(1, QStringLiteral("2026-03-01 00:00:00"), 2, 2);
    vorlage(2, QStringLiteral("2026-03-01 00:00:00"), 3, 0);   // no interval: never due
    vorlage(3, QStringLiteral("2026-03-01 00:00:00"), 5, 1);   // unknown option: never due
    EXPECT_EQ(DauerPoolAktualisieren(*dm, QDate(2026, 3, 20)), 2);
    EXPECT_EQ(poolDaten(), (QStringList{QStringLiteral("01.03."), QStringLiteral("15.03.")}));
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT MIN(Belegdatum) FROM Erfassungen_Dauer WHERE BuchungsID=1")).toString(),
              QStringLiteral("2026-03-29 00:00:00"));
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Dauer WHERE BuchungsID=1 AND Belegdatum='2026-03-29 00:00:00'")), 2);
    // Each occurrence carries its split row under the new main row's number.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_DauerPool")), 4);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_DauerPool p WHERE p.BuchungsID = "
                                  "(SELECT h.ID FROM Erfassungen_DauerPool h WHERE h.Hauptbuchung<>0 AND h.Belegdatum=p.Belegdatum)")), 4);
    EXPECT_EQ(DauerPoolAnzahl(*dm, 3, 2026), 2);
    // Run again the same day nothing new falls due.
    EXPECT_EQ(DauerPoolAktualisieren(*dm, QDate(2026, 3, 20)), 0);
}

// Two workstations started at the same moment both read the due templates;
// the one that comes second into a template's write finds its date moved on
// and copies nothing: every occurrence is in the pool once.
TEST_F(WiederkehrendTest, ZweiStartsKopierenEinmal)
{
    vorlage(1, QStringLiteral("2026-03-01 00:00:00"), 1, 1);
    vorlage(2, QStringLiteral("2026-03-10 00:00:00"), 3, 1);
    const QList<ErfassungsZeile> gelesen = ErfassungenSpeicher(dm->Daten()).faelligeVorlagen(QDate(2026, 3, 20));
    ASSERT_EQ(gelesen.size(), 2);
    EXPECT_EQ(DauerPoolAktualisieren(*dm, QDate(2026, 3, 20), gelesen), 21);
    EXPECT_EQ(DauerPoolAktualisieren(*dm, QDate(2026, 3, 20), gelesen), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_DauerPool WHERE Hauptbuchung<>0")), 21);
}

// The rent due on the 31st stays on the month's last day and does not drift to the 28th.
TEST_F(WiederkehrendTest, MonatsendeOhneAbdrift)
{
    vorlage(6, QStringLiteral("2026-01-31 00:00:00"), 3, 1);
    dm->Daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Dauer SET Stichtag=31 WHERE BuchungsID=6"));
    EXPECT_EQ(DauerPoolAktualisieren(*dm, QDate(2026, 5, 15)), 4);
    EXPECT_EQ(poolDaten(), (QStringList{QStringLiteral("31.01."), QStringLiteral("28.02."), QStringLiteral("31.03."), QStringLiteral("30.04.")}));
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT MIN(Belegdatum) FROM Erfassungen_Dauer WHERE BuchungsID=6")).toString(),
              QStringLiteral("2026-05-31 00:00:00"));
}

// Years of missed daily occurrences are not caught up without asking: all,
// only the last one, or none; the template moves on in every case.
TEST_F(WiederkehrendTest, VieleVerpassteTermineErstNachFrage)
{
    struct Fall {
        Antwort antwort;
        qint64 angelegt;
    };
    for (const Fall& f : {Fall{Antwort::Ja, 100}, Fall{Antwort::Nein, 1}, Fall{Antwort::Abbrechen, 0}}) {
        dm->Daten().ausfuehren(QStringLiteral("DELETE FROM Erfassungen_Dauer"));
        dm->Daten().ausfuehren(QStringLiteral("DELETE FROM Erfassungen_DauerPool"));
        vorlage(7, QStringLiteral("2026-01-01 00:00:00"), 1, 1);
        dialoge.antworten({f.antwort});
        EXPECT_EQ(DauerPoolAktualisieren(*dm, QDate(2026, 4, 10), &dialoge), f.angelegt);
        EXPECT_TRUE(dialoge.fragen().last().contains(QStringLiteral("100 Termine fällig"))) << dialoge.fragen().last().toStdString();
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_DauerPool WHERE Hauptbuchung<>0")), f.angelegt);
        EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT MIN(Belegdatum) FROM Erfassungen_Dauer")).toString(),
                  QStringLiteral("2026-04-11 00:00:00"));
    }
}

TEST_F(WiederkehrendTest, VerpassteMonateWerdenNachgeholt)
{
    vorlage(5, QStringLiteral("2025-12-31 00:00:00"), 3, 1);
    EXPECT_EQ(DauerPoolAktualisieren(*dm, QDate(2026, 3, 15)), 3);
    EXPECT_EQ(poolDaten(), (QStringList{QStringLiteral("31.12."), QStringLiteral("31.01."), QStringLiteral("28.02.")}));
    EXPECT_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT MIN(Belegdatum) FROM Erfassungen_Dauer WHERE BuchungsID=5")).toString(),
              QStringLiteral("2026-03-28 00:00:00"));
}

} // namespace
} // namespace kivo::test
