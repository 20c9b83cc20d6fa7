#pragma once
#include "common/Dialoge.h"

#include <QList>
#include <QStringList>

namespace kivo {

// Answers questions from a prepared list and records everything it is shown.
// Used by the tests; when the list runs out the fallback answer is given.
class SkriptDialoge : public Dialoge {
public:
    struct Eintrag {
        MeldungsArt art;
        QString text;
        QString titel;   // the message window's title; empty for a plain message
    };

    void antworten(std::initializer_list<Antwort> antworten) { m_antworten.append(QList<Antwort>(antworten)); }
    void passwoerter(const QStringList& liste) { m_passwoerter.append(liste); }
    void setzeErsatzAntwort(Antwort a) { m_ersatz = a; }

    const QList<Eintrag>& meldungen() const { return m_meldungen; }
    const QStringList& fragen() const { return m_fragen; }
    // The answer Enter would have given to each question, parallel to
    // fragen() (a password prompt counts as OK).
    const QList<Antwort>& vorgaben() const { return m_vorgaben; }
    QStringList texte() const;
    void leeren() { m_meldungen.clear(); m_fragen.clear(); m_vorgaben.clear(); }

    void meldung(MeldungsArt art, const QString& text) override;
    Antwort frageJaNein(const QString& text, MeldungsArt art, Antwort vorgabe) override;
    Antwort frageJaNeinAbbrechen(const QString& text, MeldungsArt art, Antwort vorgabe) override;
    Antwort frageJaNeinMitHaken(const QString& titel, const QString& text, const QString& hakenText, bool& haken, Antwort vorgabe) override;
    bool passwortAbfragen(const QString& titel, const QString& text, QString& passwort) override;
    void meldungsFenster(const QString& titel, const QString& text) override { m_meldungen.append({MeldungsArt::Information, text, titel}); }
    // State the scripted user leaves the check box of the next questions in.
    void setzeHaken(bool haken) { m_haken = haken; }

private:
    Antwort naechste();
    QList<Antwort> m_antworten;
    QStringList m_passwoerter;
    QList<Eintrag> m_meldungen;
    QStringList m_fragen;
    QList<Antwort> m_vorgaben;
    Antwort m_ersatz = Antwort::Nein;
    bool m_haken = false;
};

} // namespace kivo
