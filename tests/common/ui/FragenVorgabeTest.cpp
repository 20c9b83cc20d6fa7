/*
 * Checks the default answer, the one Enter gives, of each question the program asks. Each case in
 * kFaelle triggers an operation through the fixture's recording dialogs. The test then finds the
 * question by a text fragment and compares the default recorded alongside it. Two further tests
 * press Return or Enter on real message boxes and check the deletion form's default button.
 * Deleting and overwriting default to "Nein", while plain saving and transferring default to "Ja".
 */
#include "accounts/Kontenbereiche.h"
#include "accounts/Kooperationen.h"
#include "backup/Datensicherung.h"
#include "booking/Pruefungen.h"
#include "accounts/ui/TfrmKunden.h"
#include "app/ui/TfrmBenutzer.h"
#include "booking/ui/TformErfassungLoeschen.h"
#include "import/LernSpeicher.h"
#include "import/ui/TformLernEintraege.h"
#include "common/ui/MessageBoxDialoge.h"
#include "transfer/Monatsdatei.h"
#include "transfer/AbschlussFixture.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace kivo;

namespace {

// The closing fixture (cash book 1600 with 100,00 from 01.01.2026) with the
// account ranges, so that the cash checks know the cash account.
class VorgabeFixture : public test::AbschlussFixture {
public:
    using AppFixture::dialoge;
    using TempVerzeichnisTest::pfad;
    using AppFixture::benutzerAnlegen;
    void SetUp() override
    {
        AbschlussFixture::SetUp();
        KontenbereicheLaden(status, dm->Stamm());
    }
    // Builds an unsaved one-line booking on cash account 1600 against 4400 in area 1. It is only
    // handed to the cash check, so no database row is created.
    tBuchung kasse(const QDate& tag, double betrag, const char* seite)
    {
        tBuchungsListenEintrag z;
        z.BuchungsbereichID = 1;
        z.BelegDatum = tag;
        z.Konto = 1600;
        z.GKonto = 4400;
        z.Betrag = Betrag::ausDouble(betrag);
        z.Buchungsseite = QString::fromLatin1(seite);
        tBuchung b;
        b.BuchungsListe << z;
        return b;
    }
    // Creates the file with content "alt" so the operation under test finds it existing and asks
    // about replacing it.
    void datei(const QString& name)
    {
        QFile f(pfad(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alt");
    }
};

// An operation, a part of the question it asks and the answer Enter gives
// there. Every question is answered "Nein" (the script's fallback).
struct VorgabeFall {
    const char* name;
    // Receives the fixture so each case can book, create files or open forms before the question
    // is asked.
    std::function<void(VorgabeFixture&)> ausloesen;
    // Only a fragment: the question only has to contain it, so the full wording can include
    // variable parts.
    const char* frage;
    Antwort vorgabe;
};

// The index of a case is the test parameter, so reordering entries changes the generated test
// numbers but not the names.
const VorgabeFall kFaelle[] = {
    {"AbschlussMitTagImMinus",
     [](VorgabeFixture& f) {
         // The fixture opens with 100,00. Paying out 110 on the 5th gives 100 − 110 = −10 that
         // day, before the 50 on the 6th, so closing the month asks.
         f.buchen(1, 1600, QDate(2026, 1, 5), 110.0, "A");
         f.buchen(1, 1600, QDate(2026, 1, 6), 50.0, "E");
         f.abschliessen();
     },
     "Möchten Sie den Monat trotzdem abschließen?", Antwort::Nein},
    {"Ruecksicherung",
     [](VorgabeFixture& f) {
         const QString datei = f.pfad(QStringLiteral("r.dasi"));
         // The backup is made first so the restore has a file to read. If it fails, ASSERT only
         // leaves this lambda, and the test then fails finding no question.
         ASSERT_TRUE(SicherungErstellen(f.status, *f.dm, f.dialoge, datei, true, false));
         RuecksicherungStarten(f.status, *f.dm, f.dialoge, true, datei, false);
     },
     "wirklich einlesen?", Antwort::Nein},
    {"SicherungsdateiErsetzen",
     [](VorgabeFixture& f) {
         f.datei(QStringLiteral("s.dasi"));
         SicherungErstellen(f.status, *f.dm, f.dialoge, f.pfad(QStringLiteral("s.dasi")), false, false);
     },
     "besteht bereits.", Antwort::Nein},
    {"MonatsdateiKopieUeberschreiben",
     [](VorgabeFixture& f) {
         f.datei(QStringLiteral("quelle.mdaten"));
         f.datei(QStringLiteral("ziel.mdaten"));
         // Both files exist, so copying onto the target must ask before overwriting it.
         MonatsdateiKopieren(f.dialoge, f.pfad(QStringLiteral("quelle.mdaten")), f.pfad(QStringLiteral("ziel.mdaten")));
     },
     "Möchten Sie die Datei überschreiben?", Antwort::Nein},
    {"KassenbuchungLoeschen",
     [](VorgabeFixture& f) {
         f.buchen(1, 1600, QDate(2026, 1, 10), 50.0, "E");
         const int id = int(f.zahl(QStringLiteral("SELECT MAX(ID) FROM Erfassungen")));
         f.buchen(1, 1600, QDate(2026, 1, 20), 120.0, "A");
         // Deleting the 50 in on the 10th leaves 100 − 120 = −20 on the 20th. With it the balance
         // would be 30, so only the deletion asks. The ID of the first booking identifies what is
         // deleted.
         StoppenWegenKassenMinusPruefung({f.status, *f.dm, f.dialoge, Ansicht::Erfassungen, 1}, f.kasse(QDate(2026, 1, 10), 50.0, "E"), -1, id);
     },
     "trotzdem löschen?", Antwort::Nein},
    // Saving is no deletion: Enter saves.
    {"KassenbuchungSpeichern",
     [](VorgabeFixture& f) {
         // Paying out 500 against 100 gives −400 on the 10th, so saving asks, and here Enter means
         // yes.
         StoppenWegenKassenMinusPruefung({f.status, *f.dm, f.dialoge, Ansicht::Erfassungen, 1}, f.kasse(QDate(2026, 1, 10), 500.0, "A"), -1, -1);
     },
     "trotzdem speichern?", Antwort::Ja},
    {"ZentralregulierungLoeschen", [](VorgabeFixture& f) { ZentralreguliererEntfernen(*f.dm, f.dialoge, 94000); },
     "Zentralregulierung für das Konto 94000 wirklich löschen?", Antwort::Nein},
    {"PartnerEntfernen", [](VorgabeFixture& f) { KooperationsPartnerEntfernen(*f.dm, f.dialoge, 94100); },
     "aus der Zentralregulierung entfernen?", Antwort::Nein},
    {"KontoLoeschen",
     [](VorgabeFixture& f) {
         // The account is inserted straight into the archive so the customer list shows exactly
         // one row to select.
         f.dm->Archiv().ausfuehren(QStringLiteral("INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, AngelegtVonMNr) VALUES (21100, 'Süß', 0, '50240')"));
         TfrmKunden liste(f.status, *f.dm, f.dialoge);
         liste.zuruecksetzen();
         ASSERT_EQ(liste.lvKonten->rowCount(), 1);
         liste.lvKonten->selectRow(0);
         liste.btnLoeschen->click();
     },
     "Möchten Sie das Konto \"21100\" wirklich löschen!", Antwort::Nein},
    {"BenutzerLoeschen",
     [](VorgabeFixture& f) {
         f.benutzerAnlegen(QStringLiteral("Aushilfe"), 2, QStringLiteral("x"));
         TfrmBenutzer liste(f.status, *f.dm, f.dialoge);
         liste.aktualisieren();
         // Selects the user whose fifth column reads "Aushilfe" before deleting.
         for (int i = 0; i < liste.lvBenutzer->topLevelItemCount(); ++i)
             if (liste.lvBenutzer->topLevelItem(i)->text(4) == QStringLiteral("Aushilfe"))
                 liste.lvBenutzer->setCurrentItem(liste.lvBenutzer->topLevelItem(i));
         liste.btnLoeschen->click();
     },
     "Möchten Sie den Benutzer \"Aushilfe\" wirklich löschen?", Antwort::Nein},
    {"LerneintragLoeschen",
     [](VorgabeFixture& f) {
         LernEintrag r;
         r.AngelegtVonMNr = f.status.MNr;
         r.Suchtext = QStringLiteral("Telekom");
         r.Konto = 6805;
         LernSpeicher(f.dm->Archiv()).speichern(r);
         TformLernEintraege form(f.status, *f.dm, f.dialoge);
         // The zero timer is queued before Execute, so selecting the first rule, deleting it and
         // closing the form happen while the form runs.
         QTimer::singleShot(0, &form, [&form] {
             if (form.lvRegeln->topLevelItemCount() > 0)
                 form.lvRegeln->setCurrentItem(form.lvRegeln->topLevelItem(0));
             form.loeschen();
             form.btSchliessen->click();
         });
         form.Execute(-1);
     },
     "Möchten Sie den ausgewählten Lerneintrag wirklich löschen?", Antwort::Nein},
};

class FragenVorgabe : public VorgabeFixture, public ::testing::WithParamInterface<int> {};

} // namespace

TEST_P(FragenVorgabe, EnterGibtDieVorgabe)
{
    // GetParam() is an index into kFaelle, from the range set up at INSTANTIATE_TEST_SUITE_P.
    const VorgabeFall& f = kFaelle[GetParam()];
    f.ausloesen(*this);
    int gefunden = -1;
    // If the fragment matches several questions, the last one is taken. vorgaben() is read at the
    // same index, so both lists must stay parallel.
    for (int i = 0; i < dialoge.fragen().size(); ++i)
        if (dialoge.fragen()[i].contains(QString::fromUtf8(f.frage)))
            gefunden = i;
    // On failure, all questions and messages are printed, to show what was asked instead.
    ASSERT_GE(gefunden, 0) << dialoge.fragen().join(QLatin1Char('|')).toStdString() << " / " << dialoge.texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialoge.vorgaben()[gefunden], f.vorgabe);
}

// The case name becomes the test name, so each entry of kFaelle has to have a unique name that is
// valid as a test name.
INSTANTIATE_TEST_SUITE_P(Fragen, FragenVorgabe, ::testing::Range(0, int(std::size(kFaelle))),
                         [](const auto& info) { return std::string(kFaelle[info.param].name); });

namespace {

// Presses a key on the message box as soon as it is open.
void tasteAufBox(Qt::Key taste)
{
    // The timer has no parent and polls every 10 ms. It is started before the blocking call so it
    // runs inside the message box's own event loop. It stops and deletes itself at the first
    // visible box.
    auto* suche = new QTimer;
    QObject::connect(suche, &QTimer::timeout, [suche, taste] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                suche->stop();
                suche->deleteLater();
                QTest::keyClick(box, taste);
                return;
            }
    });
    suche->start(10);
}

} // namespace

// Enter in the program's message box gives the question's default answer.
TEST(MessageBoxVorgabe, EnterGibtDieVorgabe)
{
    MessageBoxDialoge boxen;
    // Asking through the base interface tests the path the program logic takes, not only the
    // concrete class.
    Dialoge& d = boxen;   // the logic asks through the interface
    tasteAufBox(Qt::Key_Return);
    EXPECT_EQ(d.frageJaNein(QStringLiteral("Wirklich löschen?"), MeldungsArt::Warnung, Antwort::Nein), Antwort::Nein);
    tasteAufBox(Qt::Key_Return);
    // No default is passed here, and Enter gives "Ja", so that is the default of frageJaNein.
    EXPECT_EQ(d.frageJaNein(QStringLiteral("Jetzt übertragen?")), Antwort::Ja);
    // Key_Enter is the keypad key, which must act like Return.
    tasteAufBox(Qt::Key_Enter);
    EXPECT_EQ(d.frageJaNeinAbbrechen(QStringLiteral("Überschreiben?"), MeldungsArt::Bestaetigung, Antwort::Nein), Antwort::Nein);
    bool haken = false;
    tasteAufBox(Qt::Key_Return);
    EXPECT_EQ(d.frageJaNeinMitHaken(QStringLiteral("Kasse"), QStringLiteral("Trotzdem löschen?"), QStringLiteral("nicht mehr"), haken, Antwort::Nein),
              Antwort::Nein);
}

// The deletion form of bookings: Enter on its buttons says "Nein".
TEST_F(VorgabeFixture, ErfassungLoeschenFormularVorgabeNein)
{
    const PruefKontext k{status, *dm, dialoge, Ansicht::Erfassungen, 1};
    TformErfassungLoeschen form(k);
    // The Nein button is the default, so Enter in this form never deletes.
    EXPECT_TRUE(form.btnNein->isDefault());
    EXPECT_FALSE(form.btnJa->isDefault());
}
