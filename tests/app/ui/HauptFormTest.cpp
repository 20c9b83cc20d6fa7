#include "app/ui/TformHauptForm.h"
#include "app/Optionen.h"
#include "AppFixture.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolBox>

using namespace kivo;

class HauptFormTest : public test::AppFixture {};

TEST_F(HauptFormTest, RahmenUndBefehle)
{
    oeffnen();
    status.BenutzerName = QStringLiteral("Chefin");
    status.ProgrammVersion = QStringLiteral("1.2.3.4");
    TformHauptForm form(status, *dm, dialoge, {});
    form.FormShow();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("zhk.KIVO-Online v. 1.2"));
    EXPECT_EQ(form.laVersion->text(), QStringLiteral("v. 1.2.3.4"));
    EXPECT_EQ(form.laApotheke->text(), QStringLiteral("50240 Bäckerei Korn"));
    EXPECT_EQ(form.laBenutzer->text(), QStringLiteral("angemeldet ist: Chefin"));
    EXPECT_EQ(form.navigation->windowTitle(), QStringLiteral("Menü [Startseite]"));
    ASSERT_EQ(form.navGruppen->count(), 6);
    EXPECT_EQ(form.navGruppen->itemText(5), QStringLiteral("Zahlungsverkehr"));
    EXPECT_FALSE(form.ribbon->isTabVisible(form.ribbonErfassen));
    EXPECT_EQ(form.ribbon->tabText(form.ribbonErfassen), QStringLiteral("Erfassen"));
    EXPECT_FALSE(form.tbAdministration->isVisibleTo(&form));

    struct Befehl { const char* name; const char16_t* text; bool sichtbar; };
    const Befehl befehle[] = {
        {"acFirmendaten", u"Firmendaten", true}, {"acBenutzer", u"Benutzer", true},
        {"acSichDatenRuecksichern", u"Daten rücksichern", false}, {"acBenutzerWechseln", u"Abmelden", true},
        {"acProgrammende", u"Programmende", true}, {"acOptionen", u"Optionen", true},
        {"acUpdateinfo", u"Programm-/Kontenupdate", false}, {"acZahlZVUebersicht", u"ZV-Übersicht", false},
    };
    for (const auto& b : befehle) {
        QAction* a = form.aktion(QString::fromLatin1(b.name));
        ASSERT_NE(a, nullptr) << b.name;
        EXPECT_EQ(a->text(), QString::fromUtf16(b.text));
        EXPECT_EQ(a->isVisible(), b.sichtbar) << b.name;
    }
    // The booking areas: only the clarification entry in a company without areas.
    ASSERT_EQ(form.lbErfassen->count(), 1);
    EXPECT_EQ(form.lbErfassen->item(0)->text(), QStringLiteral("Erfassungen klären"));
    // The collective customer account was created on the way.
    EXPECT_EQ(dm->Archiv().einzelwert(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Konto=69999")).toInt(), 1);
    form.UhrzeitAktualisieren();
    EXPECT_TRUE(form.laUhrzeit->text().endsWith(QStringLiteral(" Uhr")));
}
