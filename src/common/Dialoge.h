#pragma once
#include <QString>

namespace kivo {

enum class Antwort { Ja, Nein, Abbrechen, OK };
enum class MeldungsArt { Fehler, Information, Warnung, Bestaetigung };

// Every question or message raised inside the logic goes through this
// interface: the program shows message boxes, tests answer from a script,
// the command-line program writes to stderr.
class Dialoge {
public:
    virtual ~Dialoge() = default;

    virtual void meldung(MeldungsArt art, const QString& text) = 0;
    // vorgabe is the answer Enter gives: a question that deletes, overwrites
    // or closes something passes Nein, so that a hasty Enter changes nothing.

    // Yes/No question; the return is Ja or Nein.
    virtual Antwort frageJaNein(const QString& text, MeldungsArt art = MeldungsArt::Bestaetigung, Antwort vorgabe = Antwort::Ja) = 0;
    // Yes/No/Cancel question.
    virtual Antwort frageJaNeinAbbrechen(const QString& text, MeldungsArt art = MeldungsArt::Bestaetigung, Antwort vorgabe = Antwort::Ja) = 0;
    // Yes/No question with a check box (e.g. "Hinweis nicht mehr anzeigen");
    // haken carries the box's state in and out.
    virtual Antwort frageJaNeinMitHaken(const QString& titel, const QString& text, const QString& hakenText, bool& haken,
                                        Antwort vorgabe = Antwort::Ja) = 0;
    // Asks for a password; false when the user cancels.
    virtual bool passwortAbfragen(const QString& titel, const QString& text, QString& passwort) = 0;
    // A notice in a window of its own title (e.g. "Monatsabschluss"); without
    // windows it is an ordinary information.
    virtual void meldungsFenster(const QString& titel, const QString& text)
    {
        (void)titel;
        meldung(MeldungsArt::Information, text);
    }

    void fehler(const QString& text) { meldung(MeldungsArt::Fehler, text); }
    void information(const QString& text) { meldung(MeldungsArt::Information, text); }
    void warnung(const QString& text) { meldung(MeldungsArt::Warnung, text); }
};

} // namespace kivo
