// Every command of the main window is reachable where a user looks for it:
// in its navigation group or on the ribbon, hidden or disabled only by the
// options, the hosted mode, the user's status and rights.
#include "app/ui/TformHauptForm.h"
#include "app/Rechte.h"
#include "AppFixture.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

using namespace kivo;

namespace {

// Navigation rows are looked up as list items in a named tool-box group. Ribbon rows are looked up
// as actions on a toolbar with that object name, or in the menu of one of its tool buttons.
enum class Ort { Navigation, Ribbon };
// Seite expects the shared page and its status text, Dialog a modal window caught by the timer,
// Meldung a new recorded message, and Startseite the start page. Commands marked Keine are never
// triggered.
enum class Wirkung { Seite, Dialog, Meldung, Startseite, Keine };
// Each value runs the whole table once with a differently prepared signed-in user.
enum class Benutzerart { Admin, WenigRechte, NurLesen };

// One row of the table, checked in order against the live main window.
struct Befehl {
    const char* name;
    // A null text skips the caption check, because the payment runs change their caption with the
    // data.
    const char16_t* text;
    Ort ort;
    const char16_t* gruppe;   // navigation group or ribbon toolbar
    Wirkung wirkung;          // what the command opens for a user who may use it
    const char16_t* titel;    // the page's status text, for Wirkung::Seite
    int recht;                // the right that enables it (-1: none)
    int abgewiesen = 0;       // users it refuses when it runs (Abweisung bits)
};

// Who a command refuses with a message when it runs.
enum Abweisung { KeineAbweisung = 0, NurLesenAbgewiesen = 1, WenigRechteAbgewiesen = 2 };

// The command table of the main window as a user meets it.
const Befehl kTabelle[] = {
    {"acFirmendaten", u"Firmendaten", Ort::Navigation, u"Stammdaten", Wirkung::Seite, u"Firmendaten", Recht::Firmendaten},
    {"acFidurantdaten", u"Fidurantdaten", Ort::Navigation, u"Stammdaten", Wirkung::Seite, u"Fidurantdaten", -1},
    {"acBenutzer", u"Benutzer", Ort::Navigation, u"Stammdaten", Wirkung::Seite, u"Benutzer", Recht::Benutzerverwaltung},
    {"acErfassungsbereiche", u"Erfassungsbereiche", Ort::Navigation, u"Stammdaten", Wirkung::Seite, u"Erfassungsbereiche", -1},
    {"acLieferanten", u"Lieferanten", Ort::Navigation, u"Stammdaten", Wirkung::Seite, u"Lieferanten", -1},
    {"acLieferantenKosten", u"Lieferanten (Kosten)", Ort::Navigation, u"Stammdaten", Wirkung::Seite, u"Lieferanten (Kosten)", -1},
    {"acKunden", u"Kunden", Ort::Navigation, u"Stammdaten", Wirkung::Seite, u"Kunden", -1},
    {"acSachkonten", u"Sachkonten", Ort::Navigation, u"Stammdaten", Wirkung::Seite, u"Sachkonten", -1},
    {"acTextschluessel", u"Textschlüssel", Ort::Navigation, u"Stammdaten", Wirkung::Seite, u"Textschlüssel", -1},
    {"acZentralregulierung", u"Zentralregulierung", Ort::Navigation, u"Stammdaten", Wirkung::Seite, u"Zentralregulierung", -1},
    {"acAuswErfassungsbereiche", u"Erfassungsbereiche", Ort::Navigation, u"Auswertungen", Wirkung::Seite, u"Erfassungsbereiche", -1},
    {"acAuswKontoblatt", u"Kontoblatt", Ort::Navigation, u"Auswertungen", Wirkung::Seite, u"Kontoblatt", -1},
    {"acAuswKontenstatistik", u"Kontenstatistik", Ort::Navigation, u"Auswertungen", Wirkung::Seite, u"Kontenstatistik", -1},
    {"acAuswSuche", u"Suche", Ort::Navigation, u"Auswertungen", Wirkung::Seite, u"Suche", -1},
    {"acAuswOPListeKunden", u"OP-Liste (Kunden)", Ort::Navigation, u"Auswertungen", Wirkung::Seite, u"OP-Liste (Kunden)",
     Recht::Zahlungsverkehr},
    {"acAuswOPListeLieferanten", u"OP-Liste (Lieferanten)", Ort::Navigation, u"Auswertungen", Wirkung::Seite, u"OP-Liste (Lieferanten)",
     Recht::Zahlungsverkehr},
    {"acSichSicherungErtellen", u"Sicherung erstellen", Ort::Navigation, u"Datensicherung", Wirkung::Seite, u"Sicherung erstellen", -1},
    {"acSichDatenRuecksichern", u"Daten rücksichern", Ort::Navigation, u"Datensicherung", Wirkung::Seite, u"Daten rücksichern",
     Recht::Ruecksichern},
    {"acDatenMonatsabschluss", u"Monatsabschluss", Ort::Navigation, u"Monatsabschluss", Wirkung::Seite, u"Monatsabschluss",
     Recht::Monatstransfer},
    {"acZahlLieferantenueberweisung", nullptr, Ort::Navigation, u"Zahlungsverkehr", Wirkung::Seite, nullptr, Recht::Zahlungsverkehr},
    {"acZahlKundenlastschrift", nullptr, Ort::Navigation, u"Zahlungsverkehr", Wirkung::Seite, nullptr, Recht::Zahlungsverkehr},
    {"acZahlKundenrueckzahlung", u"Kundenrückzahlung", Ort::Navigation, u"Zahlungsverkehr", Wirkung::Seite, nullptr,
     Recht::Zahlungsverkehr},
    {"acZahlZVUebersicht", u"ZV-Übersicht", Ort::Navigation, u"Zahlungsverkehr", Wirkung::Seite, u"ZV-Übersicht", Recht::Zahlungsverkehr},
    {"acDatensicherungQuick", u"Datensicherung erstellen", Ort::Ribbon, u"Haupt", Wirkung::Keine, nullptr, -1},
    {"acSEPAProtokoll", u"SEPA Umstellung (Protokoll)", Ort::Ribbon, u"Extras", Wirkung::Keine, nullptr, -1},
    {"acMailSachbearbeiter", u"Sachbearbeiter", Ort::Ribbon, u"ErsteSchritte", Wirkung::Meldung, nullptr, -1},
    {"acMailLohnSachbearbeiter", u"Lohn-Sachbearbeiter", Ort::Ribbon, u"ErsteSchritte", Wirkung::Meldung, nullptr, -1},
    {"acErfassungVerwerfen", u"F2 - verwerfen", Ort::Ribbon, u"Erfassen", Wirkung::Keine, nullptr, -1},
    {"acErfassungKlaeren", u"F3 - klären", Ort::Ribbon, u"Erfassen", Wirkung::Keine, nullptr, -1},
    {"acErfassungBemerkungen", u"F4 - Bemerkungen", Ort::Ribbon, u"Erfassen", Wirkung::Keine, nullptr, -1},
    {"acErfassungAufteilen", u"F5 - aufteilen und zurück", Ort::Ribbon, u"Erfassen", Wirkung::Keine, nullptr, -1},
    {"acTextschluesselAnlegen", u"F6 - Textschlüssel anlegen", Ort::Ribbon, u"Erfassen", Wirkung::Keine, nullptr, -1},
    {"acErfassungWiederholen", u"F8 - Erfassung wiederholen", Ort::Ribbon, u"Erfassen", Wirkung::Keine, nullptr, -1},
    {"acKontoBearbeiten", u"F10 - Konto bearbeiten", Ort::Ribbon, u"Erfassen", Wirkung::Keine, nullptr, -1},
    {"acTextschluesselBearbeiten", u"F11 - Textschlüssel bearbeiten", Ort::Ribbon, u"Erfassen", Wirkung::Keine, nullptr, -1},
    {"acLieferantKostenAnlegen", u"Lieferant (Kosten) anlegen", Ort::Ribbon, u"Erfassen", Wirkung::Dialog, nullptr, -1, NurLesenAbgewiesen},
    {"acStartseite", u"Startseite", Ort::Ribbon, u"Haupt", Wirkung::Startseite, nullptr, -1},
    {"acWiederkErfassungen", nullptr, Ort::Ribbon, u"Haupt", Wirkung::Keine, nullptr, -1},
    {"acOptionen", u"Optionen", Ort::Ribbon, u"Extras", Wirkung::Dialog, nullptr, Recht::Optionen, NurLesenAbgewiesen},
    {"acLerneintraege", u"Lerneinträge", Ort::Ribbon, u"Extras", Wirkung::Dialog, nullptr, -1, NurLesenAbgewiesen},
    {"acUpdateinfo", u"Programm-/Kontenupdate", Ort::Ribbon, u"Extras", Wirkung::Seite, u"Versionsinformationen", -1, NurLesenAbgewiesen},
    {"acOnlineVersandLog", u"Online-Versand-Log", Ort::Ribbon, u"Extras", Wirkung::Dialog, nullptr, -1},
    {"acSEPAUmstellung", u"SEPA-Umstellung", Ort::Ribbon, u"Extras", Wirkung::Dialog, nullptr, -1, NurLesenAbgewiesen | WenigRechteAbgewiesen},
    {"acBenutzerWechseln", u"Abmelden", Ort::Ribbon, u"Programmende", Wirkung::Keine, nullptr, -1},
    {"acProgrammende", u"Programmende", Ort::Ribbon, u"Programmende", Wirkung::Keine, nullptr, -1},
    {"acInfo", u"Info", Ort::Ribbon, u"Quick", Wirkung::Meldung, nullptr, -1},
    {"acHilfe", u"Hilfe", Ort::Ribbon, u"Quick", Wirkung::Keine, nullptr, -1},
    {"acMailBerater", u"persönlicher Berater", Ort::Ribbon, u"ErsteSchritte", Wirkung::Meldung, nullptr, -1},
    {"acMailHotline", u"KIVO-Hotline", Ort::Ribbon, u"ErsteSchritte", Wirkung::Meldung, nullptr, -1},
    {"acFernwartung", u"Fernwartung mit Fidurant GmbH", Ort::Ribbon, u"Startseite", Wirkung::Meldung, nullptr, -1},
    {"acErfassungSpeichern", u"F9 - speichern", Ort::Ribbon, u"Erfassen", Wirkung::Keine, nullptr, -1},
    {"acKasseExportieren", u"Kasse exportieren", Ort::Ribbon, u"Erfassen", Wirkung::Dialog, nullptr, -1},
    {"acKundenAnlegen", u"Kunden anlegen", Ort::Ribbon, u"Erfassen", Wirkung::Dialog, nullptr, -1, NurLesenAbgewiesen},
    {"acLieferantAnlegen", u"Lieferant anlegen", Ort::Ribbon, u"Erfassen", Wirkung::Dialog, nullptr, -1, NurLesenAbgewiesen},
};

// Combines the application fixture with a gtest value parameter, so one test body runs once per
// Benutzerart.
class BefehlstabelleTest : public test::AppFixture, public ::testing::WithParamInterface<Benutzerart> {};

// Matches the group's tab text exactly. It returns null when no group matches, or when the group's
// page is not a QListWidget, since qobject_cast then yields null.
QListWidget* gruppenListe(TformHauptForm& form, const QString& gruppe)
{
    for (int g = 0; g < form.navGruppen->count(); ++g)
        if (form.navGruppen->itemText(g) == gruppe)
            return qobject_cast<QListWidget*>(form.navGruppen->widget(g));
    return nullptr;
}

// Returns the first item whose text matches exactly. A null list passes the loop condition as
// false and yields null.
QListWidgetItem* eintrag(QListWidget* liste, const QString& text)
{
    for (int i = 0; liste && i < liste->count(); ++i)
        if (liste->item(i)->text() == text)
            return liste->item(i);
    return nullptr;
}

// Searches every toolbar with this object name, first its own actions, then the menus of its tool
// buttons. It returns false only when none of them holds the action.
bool aufLeiste(TformHauptForm& form, const QString& leiste, QAction* a)
{
    for (auto* tb : form.findChildren<QToolBar*>())
        if (tb->objectName() == leiste) {
            if (tb->actions().contains(a))
                return true;
            for (auto* knopf : tb->findChildren<QToolButton*>())
                if (knopf->menu() && knopf->menu()->actions().contains(a))
                    return true;
        }
    return false;
}

} // namespace

TEST_P(BefehlstabelleTest, JederBefehlErreichbar)
{
    // Admin signs in as user 1 with status 0. The other two kinds get users created here.
    const Benutzerart art = GetParam();
    int id = 1;
    int userStatus = 0;
    if (art == Benutzerart::WenigRechte) {
        userStatus = 2;
        // Ben gets only Buchungsbereich in 50240, so every row with a right of its own (recht >=
        // 0) is expected disabled for him.
        id = benutzerAnlegen(QStringLiteral("Ben"), 2);
        rechtGeben(id, QStringLiteral("50240"), Recht::Buchungsbereich, 1);
    } else if (art == Benutzerart::NurLesen) {
        userStatus = 1;
        id = benutzerAnlegen(QStringLiteral("Lea"), 1, QString(), true);
    }
    oeffnen(id, userStatus);
    // Set after oeffnen and before the main window is built, so the form sees the read-only state
    // from its construction on.
    status.NurLesen = art == Benutzerart::NurLesen;
    TformHauptForm form(status, *dm, dialoge, {});
    form.show();
    form.FormShow();
    // Recurring entries switched on in the options, as the options dialog applies them.
    status.Optionen.WiederkErfassungenAktiv = true;
    status.Optionen.AutoSicherungBeimBeenden = false;
    // Applies the changed options to the running form. This is what makes acWiederkErfassungen
    // visible, as the table expects for every user.
    form.OptionenUebernehmen(true);

    // A modal window a command opens is noted and closed again.
    QString geoeffnet;
    // Every 10 ms the timer notes the class name of any modal window and closes it. The modal loop
    // inside a triggered command then returns and the test goes on. The form owns the timer and
    // deletes it.
    auto* timer = new QTimer(&form);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            geoeffnet = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    timer->start();

    for (const auto& b : kTabelle) {
        SCOPED_TRACE(b.name);
        QAction* a = form.aktion(QString::fromLatin1(b.name));
        // A missing action name stops the whole test, not just this row.
        ASSERT_NE(a, nullptr);
        if (b.text)   // the payment runs carry their due counts in the caption
            EXPECT_EQ(a->text(), QString::fromUtf16(b.text));
        // Only the few-rights user is limited, and only by commands that have a right. For
        // example, acOptionen (Recht::Optionen) is disabled for WenigRechte, while acLerneintraege
        // (-1) stays enabled.
        const bool darf = art != Benutzerart::WenigRechte || b.recht < 0;
        // The single visibility exception is the cash export for the few-rights user. A hidden
        // action skips every further check.
        const bool sichtbar = !(art == Benutzerart::WenigRechte && QLatin1String(b.name) == QLatin1String("acKasseExportieren"));
        EXPECT_EQ(a->isVisible(), sichtbar);
        if (!sichtbar)
            continue;
        EXPECT_EQ(a->isEnabled(), darf);
        if (b.ort == Ort::Navigation) {
            QListWidget* liste = gruppenListe(form, QString::fromUtf16(b.gruppe));
            ASSERT_NE(liste, nullptr);
            // The item is looked up by the action's live text, so captions carrying due counts
            // still find their list item.
            QListWidgetItem* e = eintrag(liste, a->text());
            ASSERT_NE(e, nullptr) << "nicht in der Gruppe " << QString::fromUtf16(b.gruppe).toStdString();
            // A disabled command must also show a disabled list item.
            EXPECT_EQ(bool(e->flags() & Qt::ItemIsEnabled), darf);
        } else {
            EXPECT_TRUE(aufLeiste(form, QString::fromUtf16(b.gruppe), a));
        }
        if (!darf || b.wirkung == Wirkung::Keine)
            continue;
        geoeffnet.clear();
        // Count of messages before the trigger. The Meldung check and the refusal check both
        // compare against it.
        const int meldungen = int(dialoge.texte().size());
        // Starting from the start page makes both a page switch and a refusal that stays put
        // visible in the index of seiten.
        form.acStartseiteExecute();
        a->trigger();
        // trigger runs synchronously, and a modal window it opens is closed by the timer inside
        // that window's own loop. processEvents then lets queued follow-up work run before the
        // checks.
        QApplication::processEvents();
        // For example, acSEPAUmstellung carries both bits and is refused for NurLesen and
        // WenigRechte. acOptionen carries only the NurLesen bit, and for WenigRechte it never gets
        // here because darf is false.
        const bool abweisen = (art == Benutzerart::NurLesen && (b.abgewiesen & NurLesenAbgewiesen))
            || (art == Benutzerart::WenigRechte && (b.abgewiesen & WenigRechteAbgewiesen));
        // A refusal must explain itself with a message, open no modal window and leave the start
        // page in place.
        if (abweisen) {
            EXPECT_GT(int(dialoge.texte().size()), meldungen);   // says why
            EXPECT_TRUE(geoeffnet.isEmpty());
            EXPECT_EQ(form.seiten->currentIndex(), int(TformHauptForm::Startseite));
            continue;
        }
        switch (b.wirkung) {
        case Wirkung::Seite:
            // Every page command shows the one shared page PanelFuerAlles, so only the status text
            // tells the commands apart.
            EXPECT_EQ(form.seiten->currentIndex(), int(TformHauptForm::PanelFuerAlles));
            if (b.titel)
                // lists add their count to the page's name
                EXPECT_TRUE(form.statusBar()->currentMessage().endsWith(QString::fromUtf16(b.titel)))
                    << form.statusBar()->currentMessage().toStdString();
            break;
        case Wirkung::Dialog: EXPECT_FALSE(geoeffnet.isEmpty()); break;
        case Wirkung::Meldung: EXPECT_GT(int(dialoge.texte().size()), meldungen); break;
        case Wirkung::Startseite: EXPECT_EQ(form.seiten->currentIndex(), int(TformHauptForm::Startseite)); break;
        case Wirkung::Keine: break;
        }
    }
    // The groups of the navigation are not empty for anyone who may use them.
    for (const char16_t* g : {u"Stammdaten", u"Auswertungen", u"Datensicherung", u"Monatsabschluss", u"Zahlungsverkehr"})
        EXPECT_GT(gruppenListe(form, QString::fromUtf16(g))->count(), 0) << QString::fromUtf16(g).toStdString();
    // isVisibleTo(&form) checks that the update button is part of the form's visible tree for
    // every kind of user.
    EXPECT_EQ(form.btnProgrammupdate->isVisibleTo(&form), true);
    // Stopped so that no further tick fires while the form is torn down.
    timer->stop();
}

// The third lambda names the instances, so the output reads, for example,
// Benutzer/BefehlstabelleTest.JederBefehlErreichbar/NurLesen.
INSTANTIATE_TEST_SUITE_P(Benutzer, BefehlstabelleTest,
                         ::testing::Values(Benutzerart::Admin, Benutzerart::WenigRechte, Benutzerart::NurLesen),
                         [](const auto& info) {
                             switch (info.param) {
                             case Benutzerart::Admin: return std::string("Admin");
                             case Benutzerart::WenigRechte: return std::string("WenigRechte");
                             default: return std::string("NurLesen");
                             }
                         });
