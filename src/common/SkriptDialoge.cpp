/*
 * Scripted dialogs for tests. Messages are stored; each question logs its text and default, then
 * takes the next queued answer or the fallback. Passwords come from their own queue.
 */
#include "common/SkriptDialoge.h"

namespace kivo {

QStringList SkriptDialoge::texte() const
{
    QStringList liste;
    for (const auto& m : m_meldungen)
        liste << m.text;
    return liste;
}

void SkriptDialoge::meldung(MeldungsArt art, const QString& text)
{
    m_meldungen.append({art, text});
}

Antwort SkriptDialoge::naechste()
{
    return m_antworten.isEmpty() ? m_ersatz : m_antworten.takeFirst();
}

Antwort SkriptDialoge::frageJaNein(const QString& text, MeldungsArt, Antwort vorgabe)
{
    m_fragen << text;
    m_vorgaben << vorgabe;
    const Antwort a = naechste();
    // A queued Abbrechen or OK becomes Nein, because this question has only two answers.
    return a == Antwort::Ja ? Antwort::Ja : Antwort::Nein;
}

Antwort SkriptDialoge::frageJaNeinAbbrechen(const QString& text, MeldungsArt, Antwort vorgabe)
{
    m_fragen << text;
    m_vorgaben << vorgabe;
    // The queued answer is returned unchanged, whatever it is.
    return naechste();
}

Antwort SkriptDialoge::frageJaNeinMitHaken(const QString&, const QString& text, const QString&, bool& haken, Antwort vorgabe)
{
    m_fragen << text;
    m_vorgaben << vorgabe;
    haken = m_haken;
    const Antwort a = naechste();
    return a == Antwort::Ja ? Antwort::Ja : Antwort::Nein;
}

bool SkriptDialoge::passwortAbfragen(const QString&, const QString& text, QString& passwort)
{
    m_fragen << text;
    m_vorgaben << Antwort::OK;
    // With no password queued, the prompt counts as cancelled; the fallback answer plays no part
    // here.
    if (m_passwoerter.isEmpty())
        return false;
    passwort = m_passwoerter.takeFirst();
    return true;
}

} // namespace kivo
