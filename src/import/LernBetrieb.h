#pragma once
#include "import/Lernregeln.h"

namespace kivo {
struct ProgrammStatus;
namespace storage { class TDataModule1; }

// The rules the company sees; a rule whose account no longer exists is marked broken.
QList<LernEintrag> LernregelnLaden(const ProgrammStatus& status, storage::TDataModule1& dm);

// Matches the pool rows of the area and month against the rules and writes
// the assignments in one transaction; returns the number of rows changed.
int LernEintraegeAnwenden(const ProgrammStatus& status, storage::TDataModule1& dm, int bereichID, int monat, int jahr);

// A rule as the learning-entry window or kivo-cli enters it.
struct LernEingabe {
    int ID = -1;                   // -1: a new rule
    int bereichID = -1;
    int suchart = Suchfeld::Ueberall;
    QString suchtext;
    Betrag suchbetrag;
    int suchart2 = Suchfeld::Ueberall;
    QString suchtext2;
    Betrag suchbetrag2;
    QString kontoTs;               // "Konto/TS:": an account number or a text key's name
    bool eigenerText = false;      // "indiv. Erfassungstext:"
    QString buchungstext;
    QString steuer;
    bool oeffentlich = true;       // "filialübergreifend"
};

// Checks and saves a rule; the message that refuses it, or empty when saved (id set).
QString LernEintragSpeichern(const ProgrammStatus& status, storage::TDataModule1& dm, const LernEingabe& e, int& id);

// Assigns a pool row by a rule (its text key and account) or by hand: a text
// key's name, or a general-ledger account or an existing personal account,
// with the text and tax key typed. The refusing message, or empty.
QString PoolZuordnungAusRegel(storage::TDataModule1& dm, int poolID, const LernEintrag& regel);
QString PoolZuordnungManuell(const ProgrammStatus& status, storage::TDataModule1& dm, int poolID, const QString& kontoTs, const QString& text,
                             const QString& steuer);

// What leaving "Konto/TS:" proposes: an account's name and (general-ledger
// accounts) its tax key, or a text key's text, account and tax key; the
// booking texts of the text keys on that account or of that name.
struct KontoTsVorschlag {
    bool gefunden = false;
    int konto = 0;
    QString text;
    QString steuer;
    bool steuerAenderbar = true;   // personal accounts and supplier text keys fix it
    QStringList texte;
};
KontoTsVorschlag KontoTsVorschlagen(const ProgrammStatus& status, storage::TDataModule1& dm, const QString& kontoTs);

// The rule's caption in lists: its search text, or the amount when the text is empty.
QString LernEintragBeschriftung(const LernEintrag& r);

} // namespace kivo
