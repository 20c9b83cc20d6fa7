#pragma once
#include "common/Dialoge.h"

namespace kivo {

// For the command-line program: messages go to stderr, questions are answered
// with a fixed answer (scripts must not hang on a prompt), a password is read
// from standard input without echo when it is a terminal.
class KonsolenDialoge : public Dialoge {
public:
    explicit KonsolenDialoge(Antwort antwortAufFragen = Antwort::Nein) : m_antwort(antwortAufFragen) {}
    void setzeAntwort(Antwort antwort) { m_antwort = antwort; }

    void meldung(MeldungsArt art, const QString& text) override;
    // The fixed answer stands for every question, whatever its default.
    Antwort frageJaNein(const QString& text, MeldungsArt art, Antwort vorgabe) override;
    Antwort frageJaNeinAbbrechen(const QString& text, MeldungsArt art, Antwort vorgabe) override;
    Antwort frageJaNeinMitHaken(const QString& titel, const QString& text, const QString& hakenText, bool& haken, Antwort vorgabe) override;
    bool passwortAbfragen(const QString& titel, const QString& text, QString& passwort) override;

private:
    Antwort m_antwort;
};

} // namespace kivo
