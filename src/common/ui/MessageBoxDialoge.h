#pragma once
#include "common/Dialoge.h"

class QWidget;

namespace kivo {

// The program's questions and messages as message boxes.
class MessageBoxDialoge : public Dialoge {
public:
    explicit MessageBoxDialoge(QWidget* eltern = nullptr) : m_eltern(eltern) {}
    void setzeEltern(QWidget* eltern) { m_eltern = eltern; }

    void meldung(MeldungsArt art, const QString& text) override;
    // The default answer is the default button: Enter gives it. While a box
    // is open, no progress window is on screen.
    Antwort frageJaNein(const QString& text, MeldungsArt art, Antwort vorgabe) override;
    Antwort frageJaNeinAbbrechen(const QString& text, MeldungsArt art, Antwort vorgabe) override;
    Antwort frageJaNeinMitHaken(const QString& titel, const QString& text, const QString& hakenText, bool& haken, Antwort vorgabe) override;
    bool passwortAbfragen(const QString& titel, const QString& text, QString& passwort) override;
    void meldungsFenster(const QString& titel, const QString& text) override;

private:
    QWidget* m_eltern;
};

} // namespace kivo
