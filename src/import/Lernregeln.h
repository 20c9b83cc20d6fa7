#pragma once
#include "common/Betrag.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace kivo {

// Search fields of a rule: 0 everywhere, 1 payee, 2 purpose, 3 account
// number, 4 the bank's posting text, 5 amount.
namespace Suchfeld {
constexpr int Ueberall = 0, Empfaenger = 1, Verwendung = 2, Kontonummer = 3, Buchungstext = 4, Betrag = 5;
}

// A search text as rules compare it: without double quotes, case folded.
QString LernTextGefaltet(QString t);

// A learning entry (LernEintraege), with its text key resolved.
struct LernEintrag {
    int ID = -1;
    QString AngelegtVonMNr;
    QDateTime ErstelltAm;
    QString ErstelltVon;
    int Suchart = 0;
    QString Suchtext;
    Betrag Suchbetrag;
    int Suchart2 = 0;
    QString Suchtext2;
    Betrag Suchbetrag2;
    bool SuchtextVollSuche = false;
    int Konto = 0;                 // counter account when there is no text key
    int TSID = -1;
    QString Buchungstext;
    QString Steuer;
    bool Oeffentlich = false;
    int BereichID = -1;            // -1: every area
    // From the text key: its name and account; a key that is gone leaves the rule broken.
    QString TSName;
    int tsKonto = 0;
    bool defekt = false;           // its text key or account no longer exists: it assigns nothing

    // The counter account the rule leads to.
    int ergebnisKonto() const { return TSID < 0 ? Konto : tsKonto; }
};

// What the rules look at in a pool row.
struct LernPoolZeile {
    int ID = 0;
    int bereich = 0;
    int konto = 0, gkonto = 0;
    Betrag betrag;
    QString empfaenger, verwendung, kontonummer, vorgangstext;
    QString ursprung;              // the text as first imported
    QString steuer, tsName, buchungstext;
    int lernID = 0;
    int infoArt = 0;               // 2: assigned by hand
    bool zvAusImport = false;
    bool bankeinzug = false;
    int anzahlLerneintraege = 0;
};

// The rules, prepared once for matching many rows (texts folded, patterns split).
class Lernregeln {
public:
    Lernregeln(QList<LernEintrag> regeln, QString mnr);
    // The rules that match the row (scope: the company's own or public rules of every area or the row's).
    QList<const LernEintrag*> passende(const LernPoolZeile& zeile) const;
    const QList<LernEintrag>& alle() const { return m_regeln; }

private:
    struct Vorbereitet {
        QString text1, text2;
        QStringList muster;        // the whole-field pattern of condition 1 split at "*"
    };
    QList<LernEintrag> m_regeln;
    QList<Vorbereitet> m_vorbereitet;
    QString m_mnr;
};

// The tax key a rule gives a row: in cash and bank areas the rule's key only
// between two general-ledger accounts, else "0"; elsewhere the rule's key.
QString LernSteuer(int bereichsart, int konto, int gkonto, const QString& regelSteuer, const std::function<bool(int)>& sachkonto);

// Applies the rules to the rows of one area (those assigned by hand keep
// their counter account, those a collector booking assigned, LernID -1,
// keep everything): returns the rows that changed, with the changes.
struct LernAnwendung {
    int bereichsart = 0;
    std::function<bool(int)> sachkonto;
    std::function<bool(int)> bankeinzug;   // direct-debit flag of a personal account's payment data
};
QList<LernPoolZeile> LernregelnAnwenden(const Lernregeln& regeln, const QList<LernPoolZeile>& zeilen, const LernAnwendung& a);

} // namespace kivo
