#pragma once
#include "import/Lernregeln.h"

namespace kivo {
namespace storage { class Datenbank; }

// The learning entries of the archive file (LernEintraege).
class LernSpeicher {
public:
    explicit LernSpeicher(storage::Datenbank& archiv) : m_db(archiv) {}
    // The company's own rules and the public ones, by search text and amount,
    // with the name and account of their text key (a missing key marks the rule broken).
    QList<LernEintrag> regeln(const QString& mnr);
    // Inserts (ID < 0; sets the ID) or overwrites the rule.
    void speichern(LernEintrag& r);
    void loeschen(int id);
    // A rule of the company or a public one for the same condition in the area.
    bool doppelt(const QString& mnr, int bereichID, int suchart, const QString& suchtext, Betrag suchbetrag);

private:
    storage::Datenbank& m_db;
};

} // namespace kivo
