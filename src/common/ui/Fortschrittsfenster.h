#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

class QTimer;
class QWidget;

namespace kivo {

// The progress window of a long operation that runs on the user-interface
// thread: a dialog frame without title-bar buttons and without a cancel
// button, application-modal, that the user cannot close. It appears only once
// the work has run for mindestDauer(), never while a question or message is
// open (FortschrittPause) and never over a progress window opened after it;
// it disappears the moment it is closed or goes out of scope, so a result
// shown afterwards is never covered.
class Fortschrittsfenster {
public:
    explicit Fortschrittsfenster(QWidget* eltern, const QString& titel = QString(), int maximum = 0);
    ~Fortschrittsfenster();
    Fortschrittsfenster(const Fortschrittsfenster&) = delete;
    Fortschrittsfenster& operator=(const Fortschrittsfenster&) = delete;

    // One step: an empty title or text keeps the previous one, a negative
    // value the bar. Lets the message loop paint, without user input.
    void schritt(const QString& titel, const QString& text = QString(), int wert = -1);
    void setzeBereich(int minimum, int maximum);
    void setzeMindestbreite(int breite);
    // Hides the window for good (the destructor does the same).
    void schliessen();

    QProgressDialog* dialog() const { return m_dialog; }

    // How long work runs before its window appears; tests set 0.
    static int mindestDauer();
    static void setzeMindestDauer(int ms);
    // Progress windows that exist now, and whether one of them is on screen.
    static int anzahlOffen();
    static bool einesSichtbar();

private:
    friend class FortschrittPause;
    void anzeigenWennFaellig();
    void verbergen();
    void fortsetzen();

    QPointer<QProgressDialog> m_dialog;   // owned; gone early only with its parent
    QTimer* m_uhrwerk;
    QElapsedTimer m_laufzeit;
    bool m_gezeigt = false;      // was on screen: comes back at once after a pause
    bool m_geschlossen = false;
};

// While one exists, no progress window is on screen: open ones hide and come
// back when the last pause ends. The message boxes of the program hold one;
// any other window opened in the middle of a long operation should too.
class FortschrittPause {
public:
    FortschrittPause();
    ~FortschrittPause();
    FortschrittPause(const FortschrittPause&) = delete;
    FortschrittPause& operator=(const FortschrittPause&) = delete;
};

} // namespace kivo
