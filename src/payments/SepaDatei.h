#pragma once
#include "common/Betrag.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kivo {

enum class tSequenceType { sqOOFF, sqFRST, sqRCUR, sqFNAL };
QString SequenceTypeText(tSequenceType t);

// Which message versions are written: the current ones banks expect
// (pain.001.001.09 / pain.008.001.08) or the older German ones
// (pain.001.002.03 / pain.008.002.02).
enum class SepaFormat { Aktuell, Alt };

struct tGroupHeader {
    QString NameAuftraggeber;
    int AnzahlTransaktionen = 0;
    Betrag KontrollSumme;
};

struct tPaymentInformation {
    QString PaymentInformationID;
    QString GlaeubigerID;
    QDate Ausfuehrungsdatum;
    QString IBAN;
    QString BIC;
    bool Sammelbuchung = true;
};

struct tCreditTransferTransaction {
    QString EndToEndIdentificationID;
    kivo::Betrag Betrag;
    QString IBAN;
    QString BIC;
    QString NameTransaktionspartner;
    QString Mandatsreferenz;
    QDate MandatsunterschriftDatum;
    QString Verwendung;
    tSequenceType SequenceType = tSequenceType::sqOOFF;
};

// The payment file under construction: start, add per transaction, write.
// Amounts are summed in cents so that control sums never drift. Before a
// file is written the document is checked against its schema; a document
// that fails is not written and the messages stand in FehlerListe.
class SepaDokument {
public:
    void SEPAUeberweisungenBeginnen(const QString& firma, const QString& pmtInfId, const QString& iban, bool sammelbuchung, const QString& bic,
                                    const QDate& ausfuehrung);
    void SEPAUeberweisungHinzufuegen(const QString& endToEndId, const QString& iban, const QString& bic, const QString& verwendung,
                                     const QString& name, Betrag betrag);
    bool SEPAUeberweisungsDateiErstellen(const QString& dateiname, SepaFormat format = SepaFormat::Aktuell,
                                         const QDateTime& jetzt = QDateTime::currentDateTime());

    void SEPALastschriftenBeginnen(const QString& firma, const QString& pmtInfId, const QString& glaeubigerID, bool sammelbuchung,
                                   const QString& bic, const QString& iban, const QDate& einzug);
    void SEPALastschriftHinzufuegen(const QString& endToEndId, const QString& iban, const QString& bic, const QString& verwendung,
                                    const QDate& unterschrift, tSequenceType sequenz, const QString& mandat, const QString& name, Betrag betrag);
    bool SEPALastschriftDateiErstellen(const QString& dateiname, SepaFormat format = SepaFormat::Aktuell,
                                       const QDateTime& jetzt = QDateTime::currentDateTime());

    // The documents as they would be written (no checks), for the writers and the tests.
    QByteArray UeberweisungXml(SepaFormat format, const QDateTime& jetzt) const;
    QByteArray LastschriftXml(SepaFormat format, const QDateTime& jetzt) const;

    QStringList FehlerListe;
    tGroupHeader GroupHeader;
    tPaymentInformation PaymentInformation;
    QList<tCreditTransferTransaction> CreditTransferTransactions;

private:
    // Name, IBAN (SEPA countries), BIC and amount of every order; the messages go to FehlerListe.
    bool auftraegePruefen(SepaFormat format, bool lastschrift);
    bool schreiben(const QByteArray& xml, bool lastschrift, const QStringList& schemata, const QString& dateiname);
    // The line each order begins on in the written document, with "Auftrag 2 (Name)".
    QList<QPair<int, QString>> auftragsbeginne(const QByteArray& xml, bool lastschrift) const;
};

// A message or payment block identification that no other file shares:
// "yyyyMMddHHmmss-<process>-<count>", within the allowed characters and 35 places.
QString SepaKennung(const QDateTime& jetzt);

// Amounts of a payment file: cents to "1234.50".
QString SepaBetrag(qint64 cent);

} // namespace kivo
