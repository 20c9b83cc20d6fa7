/*
 * Tests month-end closing. AbschluesseEintragen lists closed months and the label and availability
 * of the next one, and MonatsdateiPfad maps a month to its yearly file from the fiscal-year start.
 * Closing itself writes an Abschluss row and Salden rows. A parameterized table of edge cases
 * checks that every refusal leaves closed months and balances untouched, and a separate test makes
 * writing fail part-way. All tests share the AbschlussFixture helpers for booking, closing,
 * counting rows and recording dialogs.
 */
#include "AbschlussFixture.h"
#include "storage/DbFehler.h"

#include <functional>

using namespace kivo;

class MonatsabschlussTest : public test::AbschlussFixture {};

TEST_F(MonatsabschlussTest, NaechsterMonatUndBeschriftung)
{
    // Recording starts on 15 March 2014, so March 2014 is the first month to close. It becomes
    // closable only from 1 April, once the month is over.
    status.Firma.ErfassungsBeginn = QDate(2014, 3, 15);
    AbschlussListe l = AbschluesseEintragen(status, *dm, QDate(2014, 3, 31));
    EXPECT_EQ(l.beschriftung, QStringLiteral("Monat 3/2014 abschließen!"));
    EXPECT_FALSE(l.moeglich);
    EXPECT_TRUE(AbschluesseEintragen(status, *dm, QDate(2014, 4, 1)).moeglich);

    dm->Daten().skriptAusfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr, ErstelltVon, Uebertragen) VALUES (11, 2013, 'A', 0);"
                                                "INSERT INTO Abschluss (Monat, Jahr, ErstelltVon, Uebertragen) VALUES (12, 2013, 'A', -1);"));
    // With 11/2013 and 12/2013 closed, the next month is 1/2014. The first entry is the newest,
    // 12/2013, whose -1 transfer flag reads as true.
    l = AbschluesseEintragen(status, *dm, QDate(2014, 3, 1));
    ASSERT_EQ(l.eintraege.size(), 2);
    EXPECT_EQ(l.eintraege.first().Bis, QDate(2013, 12, 31));
    EXPECT_TRUE(l.eintraege.first().zeile.Uebertragen);
    EXPECT_EQ(l.beschriftung, QStringLiteral("Monat 1/2014 abschließen!"));
    EXPECT_TRUE(l.eintraege.first().AbschlussDateiname.endsWith(QStringLiteral("/daten/b1/50240/Abschluss/50240_2013.mdaten")));
    // With the fiscal year starting in July, 3/2015 belongs to the year begun in 7/2014 and goes
    // to the 2014 file. 7/2015 opens the 2015 file.
    status.Firma.Wirtschaftsbeginn = 7;
    EXPECT_TRUE(MonatsdateiPfad(status, 3, 2015).endsWith(QStringLiteral("50240_2014.mdaten")));
    EXPECT_TRUE(MonatsdateiPfad(status, 7, 2015).endsWith(QStringLiteral("50240_2015.mdaten")));
}

TEST_F(MonatsabschlussTest, EMailMuster)
{
    const struct { const char* adresse; bool gut; } faelle[] = {
        {"a@b.c", true}, {"info@firma.de", true}, {"a@b", false}, {"@b.de", false}, {"a@.de", false}, {"a@b.", false}, {"ab.de", false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(EMailMusterPasst(QString::fromLatin1(f.adresse)), f.gut) << f.adresse;
}

// The month's rows and balances: receipts, payments and end balance on the
// month's first-day row, the end balance as next month's opening row.
TEST_F(MonatsabschlussTest, AbschlussSchreibtZeileUndSalden)
{
    buchen(1, 1600, QDate(2026, 1, 5), 50.0, "E");
    buchen(1, 1600, QDate(2026, 1, 9), 20.0, "A");
    buchen(1, 1600, QDate(2026, 2, 1), 999.0, "E");
    ASSERT_TRUE(abschliessen()) << dialoge.texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialoge.meldungen().last().text, QStringLiteral("Der Monatsabschluss wurde erfolgreich durchgeführt!"));
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Abschluss WHERE Monat=1 AND Jahr=2026 AND ErstelltVon='Chefin'")), 1);
    EXPECT_DOUBLE_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT Einnahmen FROM Salden WHERE Konto=1600 AND Datum < '2026-01-02'")).toDouble(), 50.0);
    EXPECT_DOUBLE_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT Endsaldo FROM Salden WHERE Konto=1600 AND Datum < '2026-01-02'")).toDouble(), 130.0);
    // January's end balance reappears as February's opening balance.
    EXPECT_DOUBLE_EQ(dm->Daten().einzelwert(QStringLiteral("SELECT Saldo FROM Salden WHERE Konto=1600 AND Datum >= '2026-02-01'")).toDouble(), 130.0);
    // Account 1800 also gets exactly one February opening row.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Salden WHERE Konto=1800 AND Datum >= '2026-02-01'")), 1);
    // After January is closed, the next month offered is February, even on a much later date.
    EXPECT_EQ(AbschluesseEintragen(status, *dm, QDate(2026, 12, 1)).beschriftung, QStringLiteral("Monat 2/2026 abschließen!"));
}

// Refusals leave the closed months and the balances as they were; the
// edges that pass close the month.
struct AbschlussFall {
    // The answers are queued for the questions the closing asks. meldung is nullptr when no
    // particular text is checked.
    const char* name;
    std::function<void(test::AbschlussFixture&)> vorbereiten;
    QList<Antwort> antworten;
    bool geschlossen;
    const char* meldung;
};

// With the opening balance of 100 seen above, the 5th ends at -10 and the month at 40, so only a
// daily balance is negative.
void kasseMitTagImMinus(test::AbschlussFixture& f)
{
    f.buchen(1, 1600, QDate(2026, 1, 5), 110.0, "A");
    f.buchen(1, 1600, QDate(2026, 1, 6), 50.0, "E");
}

// The import-pool row lies in booking area 2 and is dated by the given day.
void poolZeile(test::AbschlussFixture& f, const char* tag)
{
    f.dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen_Import (BuchungsBereich, Belegdatum, Hauptbuchung, Betrag) VALUES (2, ?, -1, 1)"),
                             {QString::fromLatin1(tag)});
}

// -0.004 still closes and -0.005 is refused, so the limit lies at half a cent. A pool entry on the
// month's last day blocks closing, one on the next day does not. A declined e-mail question stops
// the closing without a checked message.
const AbschlussFall kAbschlussFaelle[] = {
    {"EndsaldoKnappUnterNull", [](auto& f) { f.dm->Daten().ausfuehren(QStringLiteral("UPDATE Salden SET Saldo=-0.004 WHERE Konto=1600")); }, {}, true, nullptr},
    {"EndsaldoEinenHalbenCentUnterNull", [](auto& f) { f.dm->Daten().ausfuehren(QStringLiteral("UPDATE Salden SET Saldo=-0.005 WHERE Konto=1600")); },
     {}, false, "Der Endsaldo im Erfassungsbereich \"Kasse\" ist kleiner als 0!\nEin Abschluss ist daher nicht möglich."},
    {"TagImMinusNein", kasseMitTagImMinus, {Antwort::Nein}, false,
     "Im Erfassungsbereich \"Kasse\" sind bestimmte Tagessalden kleiner als 0!\nMöchten Sie den Monat trotzdem abschließen?"},
    {"TagImMinusJa", kasseMitTagImMinus, {Antwort::Ja}, true, nullptr},
    {"PoolImMonat", [](auto& f) { poolZeile(f, "2026-01-31"); }, {}, false,
     "Im Import-Pool befinden sich für den Abschlussmonat noch Erfassungen. Ein Abschluss ist daher nicht möglich!"},
    {"PoolImFolgemonat", [](auto& f) { poolZeile(f, "2026-02-01"); }, {}, true, nullptr},
    {"NurLesen", [](auto& f) { f.status.NurLesen = true; }, {}, false, "Sie haben hierfür keine Berechtigung!"},
    {"FrageVerneint", [](auto& f) { f.ablauf.eMailFrage = [](const QString&) { return false; }; }, {}, false, nullptr},
};

class AbschlussFaelle : public test::AbschlussFixture, public ::testing::WithParamInterface<int> {};

TEST_P(AbschlussFaelle, Grenzen)
{
    const AbschlussFall& f = kAbschlussFaelle[GetParam()];
    f.vorbereiten(*this);
    for (Antwort a : f.antworten)
        dialoge.antworten({a});
    // The row count is taken after the preparation, so a refusal must leave it exactly as it is.
    const qint64 salden = zahl(QStringLiteral("SELECT COUNT(*) FROM Salden"));
    EXPECT_EQ(abschliessen(), f.geschlossen);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Abschluss")), f.geschlossen ? 1 : 0);
    if (!f.geschlossen)
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Salden")), salden);
    if (f.meldung)
        EXPECT_TRUE(dialoge.texte().contains(QString::fromUtf8(f.meldung)) || dialoge.fragen().contains(QString::fromUtf8(f.meldung)))
            << dialoge.texte().join(QLatin1Char('|')).toStdString();
}

// One instance runs per table row, named after the row's name field.
INSTANTIATE_TEST_SUITE_P(Monatsabschluss, AbschlussFaelle, ::testing::Range(0, int(std::size(kAbschlussFaelle))),
                         [](const auto& info) { return std::string(kAbschlussFaelle[info.param].name); });

// A write that fails half-way through leaves neither the closed month nor any balance row.
TEST_F(MonatsabschlussTest, SchreibfehlerHinterlaesstNichts)
{
    buchen(1, 1600, QDate(2026, 1, 5), 50.0, "E");
    const qint64 salden = zahl(QStringLiteral("SELECT COUNT(*) FROM Salden"));
    // After the compaction (which opens the file anew): the third write fails.
    ablauf.sicherung = [&](const QString&) { dm->Daten().setzeSchreibfehlerNach(3); };
    EXPECT_FALSE(abschliessen());
    EXPECT_TRUE(dialoge.texte().last().startsWith(QStringLiteral("Der Monatsabschluss konnte nicht gespeichert werden")));
    // The write failure is switched off again before the checks.
    dm->Daten().setzeSchreibfehlerNach(-1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Abschluss")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Salden")), salden);
    // No row may keep an end balance from the failed closing.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Salden WHERE Endsaldo IS NOT NULL")), 0);
}
