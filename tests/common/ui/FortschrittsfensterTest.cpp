#include "backup/ui/TformDatensicherung.h"
#include "common/ui/Fortschrittsfenster.h"
#include "common/ui/MessageBoxDialoge.h"
#include "transfer/AbschlussFixture.h"
#include "transfer/ui/TfrmDatenaustausch.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kivo;

namespace {

// Progress windows of any kind: those alive and those on screen.
int fortschrittsfenster(bool nurSichtbare)
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QProgressDialog*>(w) && (!nurSichtbare || w->isVisible()))
            ++n;
    return n;
}

// Watches for message boxes: notes what each says and which progress windows
// exist while it is open, then answers it.
class BoxBeobachter {
public:
    struct Box {
        QString text;
        int sichtbar;   // progress windows on screen
        int offen;      // progress windows alive
    };
    explicit BoxBeobachter(QList<QMessageBox::StandardButton> antworten) : m_antworten(antworten)
    {
        QObject::connect(&m_uhr, &QTimer::timeout, [this] { pruefen(); });
        m_uhr.start(10);
    }
    QList<Box> boxen;

private:
    void pruefen()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible() || m_gesehen.contains(box))
                continue;
            m_gesehen << box;
            const auto knopf = m_antworten.isEmpty() ? QMessageBox::Ok : m_antworten.takeFirst();
            // A moment for any window that waits for its timer, then note and answer.
            QTimer::singleShot(50, box, [this, box, knopf] {
                boxen << Box{box->text(), fortschrittsfenster(true), fortschrittsfenster(false)};
                if (QAbstractButton* b = box->button(knopf))
                    b->click();
                else
                    box->reject();
            });
        }
    }
    QTimer m_uhr;
    QList<QMessageBox::StandardButton> m_antworten;
    QList<QPointer<QMessageBox>> m_gesehen;
};

class FortschrittsfensterTest : public test::AbschlussFixture {
protected:
    void SetUp() override
    {
        AbschlussFixture::SetUp();
        // Every window would be due at once: the questions must still come without one.
        Fortschrittsfenster::setzeMindestDauer(0);
    }
    void TearDown() override
    {
        Fortschrittsfenster::setzeMindestDauer(400);
        AbschlussFixture::TearDown();
    }
    std::string boxenText(const BoxBeobachter& b) const
    {
        QStringList t;
        for (const auto& x : b.boxen)
            t << QStringLiteral("%1 [sichtbar %2, offen %3]").arg(x.text).arg(x.sichtbar).arg(x.offen);
        return t.join(QLatin1Char('|')).toStdString();
    }
    MessageBoxDialoge boxen;
};

} // namespace

// The window has a title but no title-bar buttons and no cancel button; neither
// closing nor Escape ends it while the work runs.
TEST(Fortschrittsfenster, OhneKnoepfeUndNichtSchliessbar)
{
    Fortschrittsfenster::setzeMindestDauer(0);
    Fortschrittsfenster f(nullptr, QStringLiteral("Sicherung wird gestartet"), 100);
    f.schritt(QString(), QStringLiteral("daten.db"), 10);
    QProgressDialog* d = f.dialog();
    ASSERT_TRUE(d->isVisible());
    const Qt::WindowFlags flags = d->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType knopf : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                 Qt::WindowContextHelpButtonHint, Qt::WindowSystemMenuHint})
        EXPECT_FALSE(flags.testFlag(knopf)) << int(knopf);
    EXPECT_TRUE(d->findChildren<QPushButton*>().isEmpty());
    EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(d->close());
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    f.schliessen();
    EXPECT_FALSE(d->isVisible());
    Fortschrittsfenster::setzeMindestDauer(400);
}

// Short work shows no window; longer work does, once; a question hides it and
// a window opened later covers it until it is gone.
TEST(Fortschrittsfenster, ErscheintNurWaehrendArbeitOhneFrage)
{
    Fortschrittsfenster::setzeMindestDauer(150);
    {
        Fortschrittsfenster f(nullptr, QStringLiteral("Export"));
        f.schritt(QString(), QStringLiteral("1 Buchungszeilen gelesen ..."));
        EXPECT_FALSE(Fortschrittsfenster::einesSichtbar());
        QTest::qWait(250);
        EXPECT_TRUE(f.dialog()->isVisible());
        {
            FortschrittPause frage;
            EXPECT_FALSE(Fortschrittsfenster::einesSichtbar());
            f.schritt(QString(), QStringLiteral("2 Buchungszeilen gelesen ..."));
            QTest::qWait(200);
            EXPECT_FALSE(Fortschrittsfenster::einesSichtbar());
        }
        EXPECT_TRUE(f.dialog()->isVisible());
        {
            Fortschrittsfenster innen(nullptr, QStringLiteral("Sicherung"));
            EXPECT_FALSE(f.dialog()->isVisible());
            QTest::qWait(250);
            EXPECT_TRUE(innen.dialog()->isVisible());
            EXPECT_FALSE(f.dialog()->isVisible());
        }
        EXPECT_TRUE(f.dialog()->isVisible());
    }
    EXPECT_EQ(Fortschrittsfenster::anzahlOffen(), 0);
    EXPECT_EQ(fortschrittsfenster(false), 0);
    Fortschrittsfenster::setzeMindestDauer(400);
}

// "… besteht bereits. Möchten Sie diese ersetzen?" is asked with no progress
// window on screen; "Ja" backs up and the success message comes once the
// window is gone. A read-only user hears the refusal without a window.
TEST_F(FortschrittsfensterTest, SicherungFragtOhneFortschrittsfenster)
{
    const QString datei = pfad(QStringLiteral("sicherung.dasi"));
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alt");
    }
    {
        BoxBeobachter b({QMessageBox::No});
        EXPECT_FALSE(SicherungMitFortschritt(status, *dm, boxen, datei, false, true, nullptr));
        ASSERT_EQ(b.boxen.size(), 1) << boxenText(b);
        EXPECT_TRUE(b.boxen[0].text.contains(QStringLiteral("besteht bereits"))) << boxenText(b);
        EXPECT_EQ(b.boxen[0].sichtbar, 0) << boxenText(b);
    }
    {
        BoxBeobachter b({QMessageBox::Yes, QMessageBox::Ok});
        EXPECT_TRUE(SicherungMitFortschritt(status, *dm, boxen, datei, false, true, nullptr));
        ASSERT_EQ(b.boxen.size(), 2) << boxenText(b);
        EXPECT_EQ(b.boxen[0].sichtbar, 0) << boxenText(b);
        EXPECT_EQ(b.boxen[1].text, QStringLiteral("Datensicherung erfolgreich erstellt!"));
        EXPECT_EQ(b.boxen[1].offen, 0) << boxenText(b);
    }
    {
        status.NurLesen = true;
        BoxBeobachter b({QMessageBox::Ok});
        EXPECT_FALSE(SicherungMitFortschritt(status, *dm, boxen, datei, true, false, nullptr));
        ASSERT_EQ(b.boxen.size(), 1) << boxenText(b);
        EXPECT_EQ(b.boxen[0].text, QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        EXPECT_EQ(b.boxen[0].sichtbar, 0) << boxenText(b);
    }
}

// The result of a DATEV or GoBD export is shown after its progress window is closed.
TEST_F(FortschrittsfensterTest, ExportergebnisNachDemFortschrittsfenster)
{
    buchen(1, 1600, QDate(2026, 1, 10), 119.0, "E");
    ASSERT_TRUE(abschliessen(1, 2026)) << dialoge.texte().join(QLatin1Char('|')).toStdString();
    status.Firma.DatevBeraternummer = 1001;
    TfrmDatenaustausch frame(status, *dm, boxen);
    frame.AbschluesseEintragen();
    const QString ziel = pfad(QStringLiteral("export"));
    frame.ordnerDialog = [&](const QString&) { return ziel; };
    BoxBeobachter b({QMessageBox::Ok, QMessageBox::Ok});
    EXPECT_TRUE(frame.acDatevExportExecute()) << boxenText(b);
    EXPECT_TRUE(frame.acGobdExportExecute()) << boxenText(b);
    ASSERT_EQ(b.boxen.size(), 2) << boxenText(b);
    EXPECT_TRUE(b.boxen[0].text.startsWith(QStringLiteral("Der DATEV-Export ist erstellt"))) << boxenText(b);
    EXPECT_TRUE(b.boxen[1].text.startsWith(QStringLiteral("Die Datenüberlassung ist erstellt"))) << boxenText(b);
    for (const auto& box : b.boxen)
        EXPECT_EQ(box.offen, 0) << boxenText(b);
}
