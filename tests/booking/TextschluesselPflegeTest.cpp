/*
 * Each test builds a form that passes every check, saves it into the archive database through the
 * maintenance functions, and reads the outcome back either through their read and list functions
 * or with direct counts. The check cases copy that form and spoil one field at a time, comparing
 * the reported field and message. The delete test ties both stores together: learning entries and
 * split rows in the archive, and a booking row in the data database that names the key.
 */
#include "booking/MaskenPruefung.h"
// Text-key maintenance: the checks in their order, saving with split
// accounts, the list's filters, deleting with learning entries.
#include "booking/TextschluesselPflege.h"
#include "booking/TextschluesselSpeicher.h"
#include "BuchungsFixture.h"

#include <gtest/gtest.h>

namespace kivo::test {
namespace {

class TextschluesselPflegeTest : public BuchungsFixture {
protected:
    // Baseline form; the edit case further down shows the checks accept it once its own ID is set,
    // so every failing case differs from it only by what that case changes.
    tTextschluesselFormular gueltig() const
    {
        tTextschluesselFormular f;
        f.TSName = QStringLiteral("MIETE");
        f.Buchungstext = QStringLiteral("Miete %Monat2%/%Jahr4%");
        f.Konto = 4400;
        f.seiteIndex = 2;
        f.steuerEintrag = QStringLiteral("0 keine Steuer");
        f.steuerGewaehlt = true;
        return f;
    }
    // Reads one value from the archive database as an integer; used for counts and single columns
    // of saved keys, unlike zahl, which the area split check uses.
    qint64 archivZahl(const QString& sql, const QVariantList& p = {}) { return dm->Archiv().einzelwert(sql, p).toLongLong(); }
};

TEST_F(TextschluesselPflegeTest, PruefungenInIhrerReihenfolge)
{
    // Saved first so that the lower-case name "miete" in the first case collides with it, which
    // shows the name check ignores case.
    const int id = TextschluesselSpeichern(*dm, status.MNr, gueltig());
    struct Fall {
        const char* name;
        std::function<void(tTextschluesselFormular&)> aendern;
        TSFeld feld;
        QString fehler;
    };
    const Fall faelle[] = {
        // A name in use ends the checks before anything else.
        {"vergeben", [](auto& f) { f.TSName = QStringLiteral("miete"); f.seiteIndex = -1; }, TSFeld::Name,
         QStringLiteral("Dieser Textschlüsselname ist bereits vergeben!")},
        {"Zeichen", [](auto& f) { f.TSName = QStringLiteral("A-B"); }, TSFeld::Name, QStringLiteral("Folgdende Zeichen sind nicht erlaubt: + - ? *")},
        {"leer", [](auto& f) { f.TSName.clear(); }, TSFeld::Name, QStringLiteral("Geben Sie bitte einen Textschlüsselnamen ein!")},
        // The last failing of the group is shown.
        {"Zeichen und Steuer", [](auto& f) { f.TSName = QStringLiteral("A*"); f.steuerGewaehlt = false; }, TSFeld::Steuer,
         QStringLiteral("Ungültige Steuer!")},
        {"Seite", [](auto& f) { f.seiteIndex = -1; }, TSFeld::Seite, QStringLiteral("Ungültige Erfassungsseite!")},
        {"Konto", [](auto& f) { f.Konto = 94999; }, TSFeld::Konto, QStringLiteral("Das Konto ist nicht vorhanden!")},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Each case starts from the valid form renamed to the free name NEU, so only the case's
        // own change can make the check fail.
        tTextschluesselFormular f = gueltig();
        f.TSName = QStringLiteral("NEU");
        fall.aendern(f);
        const TSPruefung p = TextschluesselPruefen(*dm, status.MNr, f);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.feld, fall.feld);
        EXPECT_EQ(p.fehler, fall.fehler);
    }
    // The key keeps its own name when edited.
    tTextschluesselFormular eigen = gueltig();
    // With its own ID the key's unchanged name is not reported as taken.
    eigen.ID = id;
    EXPECT_TRUE(TextschluesselPruefen(*dm, status.MNr, eigen).ok);
    // A cost supplier without cost account asks first.
    dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO Lieferanten (Konto, Bezeichnung, Oeffentlich) VALUES (89000, 'Strom', -1)"));
    tTextschluesselFormular kosten = gueltig();
    kosten.TSName = QStringLiteral("STROM");
    kosten.Konto = 89000;
    // Without split accounts the check asks about a cost account; once 4240 is given as a split
    // account it no longer asks.
    EXPECT_TRUE(TextschluesselPruefen(*dm, status.MNr, kosten).kostenkontoFragen);
    kosten.Aufteilungskonten = {4240};
    EXPECT_FALSE(TextschluesselPruefen(*dm, status.MNr, kosten).kostenkontoFragen);

    // The placeholder entry yields no code, while a normal entry yields the code in front of its
    // text, here "9".
    EXPECT_EQ(SteuerAusEintrag(QStringLiteral("  nicht belegt")), QString());
    EXPECT_EQ(SteuerAusEintrag(QStringLiteral("9 Vorsteuer 19 %")), QStringLiteral("9"));
}

TEST_F(TextschluesselPflegeTest, AufteilungskontenInIhrerReihenfolge)
{
    tTextschluesselFormular f = gueltig();
    // Stored order counts from 0: 4240 gets 0, 4210 gets 1, 4250 gets 2, which the query below
    // reads back for 4250.
    f.Aufteilungskonten = {4240, 4210, 4250};
    f.ErstesAufteilungskontoHauptkonto = true;
    f.ArchivAufteilungskontenAnzeigen = false;
    const int id = TextschluesselSpeichern(*dm, status.MNr, f);
    EXPECT_EQ(archivZahl(QStringLiteral("SELECT Reihenfolge FROM AufteilungskontenTextschluessel WHERE TSID=? AND Aufteilungskonto=4250"), {id}), 2);
    tTextschluesselFormular gelesen;
    ASSERT_TRUE(TextschluesselFormularLesen(*dm, QStringLiteral("MIETE"), gelesen));
    EXPECT_EQ(gelesen.Aufteilungskonten, (QList<int>{4240, 4210, 4250}));
    EXPECT_TRUE(gelesen.ErstesAufteilungskontoHauptkonto);
    EXPECT_FALSE(gelesen.ArchivAufteilungskontenAnzeigen);
    EXPECT_EQ(gelesen.seiteIndex, 2);
    // Saved again the list is written anew; a key once used stays marked as used.
    TextschluesselSpeicher(dm->Archiv()).alsVerwendetMarkieren(QStringLiteral("miete"));
    gelesen.Aufteilungskonten = {4250};
    // The read form is saved again: the split list shrinks to the single 4250 row and the key
    // table still holds exactly one MIETE row, so the key is updated in place rather than added.
    TextschluesselSpeichern(*dm, status.MNr, gelesen);
    EXPECT_NE(archivZahl(QStringLiteral("SELECT Verwendet FROM Textschluessel WHERE ID=?"), {id}), 0);
    EXPECT_EQ(archivZahl(QStringLiteral("SELECT COUNT(*) FROM AufteilungskontenTextschluessel WHERE TSID=?"), {id}), 1);
    EXPECT_EQ(archivZahl(QStringLiteral("SELECT COUNT(*) FROM Textschluessel")), archivZahl(QStringLiteral("SELECT COUNT(*) FROM Textschluessel WHERE TSName<>'MIETE'")) + 1);

    // Area split accounts count their order from 1, unlike a key's, so 4240, listed first, reads
    // back as 1.
    AufteilungskontenBereichSpeichern(*dm, 1, {4240, 4210, 4250});
    EXPECT_EQ(zahl(QStringLiteral("SELECT Reihenfolge FROM AufteilungskontenBereich WHERE BereichID=1 AND Aufteilungskonto=4240")), 1);
    EXPECT_EQ(AufteilungskontenBereichLesen(*dm, 1), (QList<int>{4240, 4210, 4250}));
}

TEST_F(TextschluesselPflegeTest, AuswahlInDerMaske)
{
    struct Fall {
        int art;
        bool aufteilung;
        int konto;
        bool zeigen;
    };
    // Each case gives area type, whether splitting is on, the account, and whether the key should
    // be offered in the mask.
    const Fall faelle[] = {{1, false, 94000, true}, {3, false, 94000, true}, {3, false, 20110, false}, {4, false, 20110, true},
                           {5, false, 89000, true}, {5, false, 94000, false}, {1, true, 4400, true}, {1, true, 94000, false}};
    for (const auto& f : faelle)
        EXPECT_EQ(TextschluesselInMaske(status, f.art, f.aufteilung, f.konto), f.zeigen) << f.art << " " << f.konto;
}

TEST_F(TextschluesselPflegeTest, ListeUndLoeschenMitLerneintraegen)
{
    const int miete = TextschluesselSpeichern(*dm, status.MNr, gueltig());
    tTextschluesselFormular muehle = gueltig();
    muehle.TSName = QStringLiteral("MUEHLE");
    muehle.Buchungstext.clear();
    muehle.Stammtext = true;
    muehle.Konto = 94000;
    TextschluesselSpeichern(*dm, status.MNr, muehle);
    // Only the two keys made here are kept, so other keys the fixture may hold cannot change the
    // compared lists.
    const auto namen = [&](TSFilter filter, const QString& suche) {
        QStringList n;
        for (const auto& z : TextschluesselPflegeliste(*dm, status.MNr, filter, false, suche, {}))
            if (z.TSName == QStringLiteral("MIETE") || z.TSName == QStringLiteral("MUEHLE"))
                n << z.TSName;
        return n;
    };
    // MUEHLE, saved with supplier account 94000 and a master text, lands under suppliers; MIETE
    // with 4400 lands under the other keys.
    EXPECT_EQ(namen(TSFilter::Lieferanten, {}), QStringList{QStringLiteral("MUEHLE")});
    EXPECT_EQ(namen(TSFilter::Sonstige, {}), QStringList{QStringLiteral("MIETE")});
    // The supplier's name is searched and shown for a key without own text.
    EXPECT_EQ(namen(TSFilter::Alle, QStringLiteral("mühl")), QStringList{QStringLiteral("MUEHLE")});
    const auto liste = TextschluesselPflegeliste(*dm, status.MNr, TSFilter::Lieferanten, false, {}, {});
    for (const auto& z : liste)
        if (z.TSName == QStringLiteral("MUEHLE")) {
            EXPECT_EQ(z.Erfassungstext, QStringLiteral("Mühle"));
        }

    // A learning entry and an extra split row both point at the key's ID; deleting must remove
    // both along with the key.
    dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO LernEintraege (Suchtext, TSID, Konto) VALUES ('Miete', ?, 4210)"), {miete});
    dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO AufteilungskontenTextschluessel (TSID, Aufteilungskonto, Reihenfolge) VALUES (?, 4240, 0)"),
                            {miete});
    // The count of learning entries feeds the question text, which adds the warning paragraph only
    // when that count is nonzero.
    const int lern = LerneintraegeZumTextschluessel(*dm, miete);
    EXPECT_EQ(lern, 1);
    EXPECT_EQ(TextschluesselLoeschenFrage(QStringLiteral("MIETE"), lern),
              QStringLiteral("Sind Sie sicher, dass Sie den Textschlüssel \"MIETE\" löschen möchten?\n\n(Achtung: Es wurden Lerneinträge "
                             "gefunden, die auf\nden Textschlüssel \"MIETE\" verweisen. Diese werden auch gelöscht!)"));
    // A booking that used the key: the question says so, and the booking can be saved again afterwards
    // (its key's name is history); a changed key cell is still checked.
    dm->Daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (ID, BuchungsID, BuchungsBereich, Belegdatum, Hauptbuchung, TSName, Konto, GKonto, "
                                          "Betrag, Buchungsseite, Steuer, Buchungstext, Festgeschrieben) VALUES (40, 40, 1, '2026-03-03 00:00:00', -1, "
                                          "'MIETE', 1600, 4210, 500, 'A', '0', 'Miete', 0)"));
    // Learning entries are passed as 0 here, so the question ends with the sentence about bookings
    // found through the key name instead.
    EXPECT_TRUE(TextschluesselLoeschenFrage(QStringLiteral("MIETE"), 0, ErfassungenZumTextschluessel(*dm, QStringLiteral("MIETE")))
                    .endsWith(QStringLiteral("1 Erfassungen verwenden den Textschlüssel; sie behalten seinen Namen.")));
    // Deletes by ID; the booking row in the data database keeps the name MIETE and is left
    // untouched.
    TextschluesselLoeschen(*dm, miete);
    tBuchung gespeichert;
    EXPECT_TRUE(BuchungPruefenBuchungsID(kontext(1), ErfassungenSpeicher::kGebucht, 40, gespeichert)) << gespeichert.FehlerString.toStdString();
    gespeichert.TSName = QStringLiteral("MIET");
    EXPECT_FALSE(BuchungPruefenRecord(kontext(1), gespeichert));
    EXPECT_EQ(gespeichert.FehlerString, QStringLiteral("Ungültiger Textschlüssel!"));
    // After deletion, no learning entry, split row or key row with that ID remains.
    EXPECT_EQ(archivZahl(QStringLiteral("SELECT COUNT(*) FROM LernEintraege WHERE TSID=?"), {miete}), 0);
    EXPECT_EQ(archivZahl(QStringLiteral("SELECT COUNT(*) FROM AufteilungskontenTextschluessel WHERE TSID=?"), {miete}), 0);
    EXPECT_EQ(archivZahl(QStringLiteral("SELECT COUNT(*) FROM Textschluessel WHERE ID=?"), {miete}), 0);
}

} // namespace
} // namespace kivo::test
