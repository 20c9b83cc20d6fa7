/*
 * Shows delayed progress windows. Each instance creates its own Fensterdialog, adds itself to a
 * shared list of open windows and starts a one-shot timer. anzeigenWennFaellig shows the dialog
 * only when this instance is the newest open one, no FortschrittPause exists and the minimum
 * duration has passed. Opening a window hides the previous newest one; destroying the newest one,
 * or ending the last pause, brings back the one that is then newest. The list, the pause count and
 * the minimum duration are file-level state shared by all instances.
 */
#include "common/ui/Fortschrittsfenster.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QList>
#include <QProgressDialog>
#include <QTimer>

#include <limits>

namespace kivo {

namespace {

// Open windows, oldest first: only the newest may be on screen.
QList<Fortschrittsfenster*>& offene()
{
    static QList<Fortschrittsfenster*> liste;
    return liste;
}
// Number of FortschrittPause objects alive; windows may appear only while it is zero.
int g_pausen = 0;
int g_mindestDauer = 400;

// Neither Escape nor the window manager's close ends the window: the work
// behind it goes on regardless.
class Fensterdialog : public QProgressDialog {
public:
    explicit Fensterdialog(QWidget* eltern)
        : QProgressDialog(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
    }

protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
    void keyPressEvent(QKeyEvent* e) override
    {
        // Escape is accepted and goes no further, so the base handler never sees it.
        if (e->key() == Qt::Key_Escape) {
            e->accept();
            return;
        }
        QProgressDialog::keyPressEvent(e);
    }
};

} // namespace

Fortschrittsfenster::Fortschrittsfenster(QWidget* eltern, const QString& titel, int maximum)
{
    auto* d = new Fensterdialog(eltern);
    m_dialog = d;
    d->setCancelButton(nullptr);
    d->setAutoClose(false);
    d->setAutoReset(false);
    d->setWindowModality(Qt::ApplicationModal);
    d->setMinimumWidth(400);
    d->setWindowTitle(titel);
    // The dialog's own timer would show it whatever a question says: this
    // class alone decides when the window appears.
    d->setMinimumDuration(std::numeric_limits<int>::max());
    d->setRange(0, maximum);
    d->setValue(0);
    // The timer is a child of the dialog, so deleting the dialog in the destructor also deletes
    // the timer whose lambda holds this.
    m_uhrwerk = new QTimer(d);
    m_uhrwerk->setSingleShot(true);
    QObject::connect(m_uhrwerk, &QTimer::timeout, d, [this] { anzeigenWennFaellig(); });
    if (!offene().isEmpty())
        offene().last()->verbergen();
    offene().append(this);
    m_laufzeit.start();
    m_uhrwerk->start(g_mindestDauer);
}

Fortschrittsfenster::~Fortschrittsfenster()
{
    schliessen();
    // Only when the removed window was the newest does the one below come back, and not during a
    // pause, whose end brings it back instead.
    const bool oben = !offene().isEmpty() && offene().last() == this;
    offene().removeOne(this);
    delete m_dialog;
    if (oben && !offene().isEmpty() && g_pausen == 0)
        offene().last()->fortsetzen();
}

void Fortschrittsfenster::schritt(const QString& titel, const QString& text, int wert)
{
    if (!m_dialog)
        return;
    if (!titel.isEmpty())
        m_dialog->setWindowTitle(titel);
    if (!text.isEmpty())
        m_dialog->setLabelText(text);
    if (wert >= 0)
        m_dialog->setValue(wert);
    anzeigenWennFaellig();
    // Pending paint events run while clicks and keys wait, so the user cannot start other work
    // from the interface.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Fortschrittsfenster::setzeBereich(int minimum, int maximum)
{
    if (m_dialog)
        m_dialog->setRange(minimum, maximum);
}

void Fortschrittsfenster::setzeMindestbreite(int breite)
{
    if (m_dialog)
        m_dialog->setMinimumWidth(breite);
}

void Fortschrittsfenster::schliessen()
{
    m_geschlossen = true;
    verbergen();
}

void Fortschrittsfenster::anzeigenWennFaellig()
{
    // Each condition keeps the window hidden: closed, paused, not the newest, or already on
    // screen.
    if (!m_dialog || m_geschlossen || g_pausen > 0 || offene().isEmpty() || offene().last() != this || m_dialog->isVisible())
        return;
    const qint64 gelaufen = m_laufzeit.elapsed();
    // Example with 400 ms: a step after 150 ms starts the timer for the remaining 250 ms. Once
    // shown, m_gezeigt lets later calls show the window at once, whatever the elapsed time.
    if (!m_gezeigt && gelaufen < g_mindestDauer) {
        if (!m_uhrwerk->isActive())
            m_uhrwerk->start(int(g_mindestDauer - gelaufen));
        return;
    }
    m_gezeigt = true;
    m_dialog->show();
    m_dialog->raise();
}

void Fortschrittsfenster::verbergen()
{
    if (!m_dialog)
        return;
    m_uhrwerk->stop();
    if (m_dialog->isVisible())
        m_dialog->hide();
}

void Fortschrittsfenster::fortsetzen()
{
    if (!m_dialog || m_geschlossen)
        return;
    // A window that was already shown comes back at once; one never shown waits the full duration
    // again.
    if (m_gezeigt) {
        anzeigenWennFaellig();
        return;
    }
    // Work that waited for an answer starts its clock again.
    m_laufzeit.restart();
    m_uhrwerk->start(g_mindestDauer);
}

int Fortschrittsfenster::mindestDauer() { return g_mindestDauer; }
void Fortschrittsfenster::setzeMindestDauer(int ms) { g_mindestDauer = ms; }
int Fortschrittsfenster::anzahlOffen() { return int(offene().size()); }

bool Fortschrittsfenster::einesSichtbar()
{
    for (const Fortschrittsfenster* f : offene())
        if (f->m_dialog && f->m_dialog->isVisible())
            return true;
    return false;
}

FortschrittPause::FortschrittPause()
{
    ++g_pausen;
    // Every open window is hidden, not only the newest, because a FortschrittPause can exist while
    // older windows are still on screen.
    for (Fortschrittsfenster* f : offene())
        f->verbergen();
}

FortschrittPause::~FortschrittPause()
{
    // Only the end of the outermost pause brings a window back, and only the newest one.
    if (--g_pausen == 0 && !offene().isEmpty())
        offene().last()->fortsetzen();
}

} // namespace kivo
