/*
 * Checks that every writer of booked rows refuses once the month was closed between preparing a
 * write and making it. The fixture builds a one-line expense booking in area 3 and saves it
 * through AktuelleBuchungSpeichern. It closes a month by inserting a row into Abschluss and
 * snapshots Erfassungen as text. The table-driven test prepares each case while March is open,
 * then closes March and runs the prepared write. It expects false, exactly the case's message, and
 * unchanged Erfassungen and import-pool rows. The second test closes February and expects saving,
 * moving and deleting in March to pass without any dialog text.
 */
#include "booking/Loeschen.h"
#include "booking/Speichern.h"
#include "booking/Verschieben.h"
#include "BuchungsFixture.h"

#include <functional>

using namespace kivo;

// The month lock decided inside the write transaction: the mask and the list
// asked while the month was open, then another workstation closed it. Every
// writer of booked rows must refuse now and leave the rows as they were.
class MonatssperreTest : public test::BuchungsFixture {
public:
    // The table's cases prepare and write from outside.
    using BuchungsFixture::kontext;
    using AppFixture::dm;
    // Passed as the answer object to every AktuelleBuchungSpeichern call in this file, including
    // those made from the case closures through t.rueck.
    test::KeineRueckfragen rueck;
    void SetUp() override
    {
        BuchungsFixture::SetUp();
        // Keeps the negative cash balance question, which this option governs in PruefungenTest,
        // out of these saves, so the dialog texts compared later hold only the month-lock
        // messages.
        status.Optionen.KassenminusbestandIgnorieren = true;
    }
    // No BuchungsID is set, so saving the result creates a new booking; gespeichert relies on the
    // save writing the new ID back. With the default amount it is an expense (side A) of 119 on
    // 5400 against 94000.
    static tBuchung buchung(const QDate& datum, double betrag = 119.0)
    {
        tBuchung b;
        tBuchungsListenEintrag z;
        z.BuchungsbereichID = 3;
        z.BelegDatum = datum;
        z.Konto = 5400;
        z.GKonto = 94000;
        z.Betrag = Betrag::ausDouble(betrag);
        z.Buchungsseite = QStringLiteral("A");
        z.Steuer = QStringLiteral("9");
        z.Buchungstext = QStringLiteral("Mehl");
        b.BuchungsListe << z;
        return b;
    }
    // A failed save only records a test failure through EXPECT_TRUE; the returned ID is then
    // whatever b held, so later steps of that case may fail too.
    int gespeichert(const QDate& datum)
    {
        tBuchung b = buchung(datum);
        EXPECT_TRUE(AktuelleBuchungSpeichern(kontext(3), b, {}, rueck));
        return b.BuchungsID;
    }
    // The year is fixed at 2026, matching every date the tests use; the loop clears Abschluss
    // before each case so the month opens again.
    void schliessen(int monat) { dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (?, 2026)"), {monat}); }
    // Rows of Erfassungen as text: what a refused write must leave alone.
    QString stand()
    {
        // Each row becomes ID, the first ten characters of Belegdatum (the date without a time
        // part) and Betrag, in ID order. An added, removed or altered row therefore changes the
        // string.
        return dm->Daten().einzelwert(QStringLiteral("SELECT group_concat(ID || ':' || substr(Belegdatum, 1, 10) || ':' || Betrag, ' ') "
                                                     "FROM (SELECT * FROM Erfassungen ORDER BY ID)")).toString();
    }
};

TEST_F(MonatssperreTest, SchreibenInGeschlossenenMonatWirdAbgelehnt)
{
    const QString neu = QStringLiteral("Der Monat 3/2026 ist bereits abgeschlossen!\nSie können daher keine weiteren Erfassungen in diesem Monat mehr vornehmen.");
    const QString bearbeiten = QStringLiteral("Der Monat 3/2026 ist bereits abgeschlossen!\nSie können daher keine Erfassungen in diesem Monat bearbeiten.");
    struct Fall {
        const char* name;
        // Prepares while March is open; returns the write to make after the closing.
        std::function<std::function<bool()>(MonatssperreTest&)> vorbereiten;
        QString meldung;
    };
    const QList<Fall> faelle = {
        {"neue Buchung", [](MonatssperreTest& t) -> std::function<bool()> {
             // Captures the fixture by reference; the closure runs inside the same loop pass,
             // while the test object is still alive.
             return [&t] {
                 tBuchung b = buchung(QDate(2026, 3, 10));
                 return AktuelleBuchungSpeichern(t.kontext(3), b, {}, t.rueck);
             };
         }, neu},
        {"Buchung bearbeiten", [](MonatssperreTest& t) -> std::function<bool()> {
             // Saved in open March; the closure later tries to change the amount to 200 after
             // March is closed.
             const int id = t.gespeichert(QDate(2026, 3, 10));
             return [&t, id] {
                 tBuchung b = buchung(QDate(2026, 3, 10), 200.0);
                 b.BuchungsID = id;
                 return AktuelleBuchungSpeichern(t.kontext(3), b, {}, t.rueck);
             };
         }, bearbeiten},
        {"Buchung in den Monat hinein bearbeiten", [](MonatssperreTest& t) -> std::function<bool()> {
             // Saved in open April and later moved back into closed March by editing the date. The
             // expected text is the editing message, not the one for new entries.
             const int id = t.gespeichert(QDate(2026, 4, 10));
             return [&t, id] {
                 tBuchung b = buchung(QDate(2026, 3, 10));
                 b.BuchungsID = id;
                 return AktuelleBuchungSpeichern(t.kontext(3), b, {}, t.rueck);
             };
         }, bearbeiten},
        {"Zeile des Import-Pools verbuchen", [](MonatssperreTest& t) -> std::function<bool()> {
             // Written straight into the pool with BuchungsID 77; posting it counts as a new
             // entry, so the expected message is neu.
             t.dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen_Import (BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, Konto, "
                                                     "GKonto, Betrag, Buchungsseite) VALUES (77, 3, ?, -1, 5400, 94000, 119, 'A')"),
                                     {QDate(2026, 3, 10)});
             return [&t] {
                 tBuchung b = buchung(QDate(2026, 3, 10));
                 b.BuchungsID = 77;
                 return AktuelleBuchungSpeichern(t.kontext(3, Ansicht::ImportPool), b, {}, t.rueck);
             };
         }, neu},
        {"Buchung löschen", [](MonatssperreTest& t) -> std::function<bool()> {
             const int id = t.gespeichert(QDate(2026, 3, 10));
             // ErfassungenLoeschen returns a count; comparing with 0 turns a refusal into false
             // like the other writes.
             return [&t, id] { return ErfassungenLoeschen(t.kontext(3), {id}, QString(), QDateTime::currentDateTime()) > 0; };
         }, QStringLiteral("Der Monat 3/2026 ist bereits abgeschlossen!\nSie können daher keine Erfassungen in diesem Monat löschen.")},
        {"aus dem Monat verschieben", [](MonatssperreTest& t) -> std::function<bool()> {
             const int id = t.gespeichert(QDate(2026, 3, 10));
             // Moves the March booking to April: the closed month is the source.
             return [&t, id] { return ErfassungenVerschieben(t.kontext(3), {id}, Monat{4, 2026}); };
         }, QStringLiteral("Der Monat 3/2026 ist bereits abgeschlossen!\nSie können daher keine Erfassungen aus diesem Monat verschieben.")},
        {"in den Monat verschieben", [](MonatssperreTest& t) -> std::function<bool()> {
             const int id = t.gespeichert(QDate(2026, 4, 10));
             // Moves an April booking into closed March: the closed month is the target, hence the
             // different wording.
             return [&t, id] { return ErfassungenVerschieben(t.kontext(3), {id}, Monat{3, 2026}); };
         }, QStringLiteral("Der Monat 3/2026 ist bereits abgeschlossen!\nSie können daher keine Erfassungen in diesen Monat verschieben.")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Every case starts from empty tables and an open March, so one case's rows or closing
        // cannot leak into the next.
        dm->Daten().skriptAusfuehren(QStringLiteral("DELETE FROM Abschluss; DELETE FROM Erfassungen; DELETE FROM Erfassungen_Import;"));
        // The preparation must run before schliessen(3), or the saves it makes would already be
        // refused.
        const std::function<bool()> schreiben = f.vorbereiten(*this);
        const QString vorher = stand();
        // The pool count is taken separately because stand() reads only Erfassungen, and a refused
        // posting must not remove the pool row.
        const qint64 pool = zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import"));
        // The working month moves on to April; March is closed meanwhile.
        status.ArbeitsMonat = 4;
        // Closed after preparing and after the working month moved, so only the write inside the
        // closure meets the lock.
        schliessen(3);
        // Clears texts left from the preparation, so the comparison below sees only this write's
        // dialogs.
        dialoge.leeren();
        dialoge.antworten({Antwort::Ja});   // the question of moving
        EXPECT_FALSE(schreiben());
        // Joining all texts and comparing them to one message also fails if any extra dialog
        // appeared.
        EXPECT_EQ(dialoge.texte().join(QLatin1Char('|')), f.meldung);
        EXPECT_EQ(stand(), vorher);
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import")), pool);
        // Back to March so the next case prepares its writes in an open working month.
        status.ArbeitsMonat = 3;
    }
}

// The months next to a closed one stay open for every kind of write.
TEST_F(MonatssperreTest, OffeneMonateNebenanBleibenBuchbar)
{
    // February is closed, while every write below stays in March or April.
    schliessen(2);
    const int id = gespeichert(QDate(2026, 3, 10));
    tBuchung b = buchung(QDate(2026, 3, 11), 200.0);
    b.BuchungsID = id;
    EXPECT_TRUE(AktuelleBuchungSpeichern(kontext(3), b, {}, rueck));
    // Answers the question that moving raises, as in the locked cases.
    dialoge.antworten({Antwort::Ja});
    EXPECT_TRUE(ErfassungenVerschieben(kontext(3), {id}, Monat{4, 2026}));
    // Exactly one row is deleted: the single-line booking saved and edited above.
    EXPECT_EQ(ErfassungenLoeschen(kontext(3), {id}, QString(), QDateTime::currentDateTime()), 1);
    // Any dialog text at all fails the test; the streamed join shows which texts appeared.
    EXPECT_TRUE(dialoge.texte().isEmpty()) << dialoge.texte().join(QLatin1Char('|')).toStdString();
}
