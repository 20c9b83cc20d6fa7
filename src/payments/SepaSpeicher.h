#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }

// A connection the SEPA conversion could not convert, or one it did, as the protocol lists it.
struct SepaProtokollZeile {
    int Konto = 0;
    QString Bezeichnung, IBAN, BIC, Kontonummer, Bankleitzahl;
};

// The SEPA tables of the archive file: which mandates have been collected
// (KundenSEPASequenz) and what the conversion could not convert (SEPAInfoKonten).
class SepaSpeicher {
public:
    explicit SepaSpeicher(storage::Datenbank& archiv) : m_db(archiv) {}

    // A mandate and IBAN pair collected before: the next debit is a follow-up.
    bool sequenzVorhanden(const QString& mandatsreferenz, const QString& iban);
    // Records the pair unless it is there.
    void sequenzMerken(const QString& mandatsreferenz, const QString& iban, const QDateTime& am);

    void protokollLeeren();
    void protokollZeileAnlegen(const SepaProtokollZeile& z);
    QList<SepaProtokollZeile> protokoll();
    // Suppliers and customers with an IBAN, by account (the converted part of the protocol).
    QList<SepaProtokollZeile> umgestellteVerbindungen();

private:
    storage::Datenbank& m_db;
};

} // namespace kivo
