#pragma once
#include <QList>
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }

// One bank connection of an account as the payment Parts read it.
struct tBankverbindung {
    QString IBAN;
    QString BIC;
    QString Kontonummer;
    QString Bankleitzahl;
    QString AbweichenderKontoinhaber;
    bool Geprueft = false;
};

// Bank name / BIC for a German bank code from the reference file's bank directory.
QString BanknameZurBankleitzahl(storage::Datenbank& stamm, const QString& bankleitzahl);
QString BICZurBankleitzahl(storage::Datenbank& stamm, const QString& bankleitzahl);

// The bank connection of an account for a company: for a general-ledger
// account (istSachkonto) the company's first row, for a personal account the
// row named as standard in its payment data. True when a bank code or an
// account number is present.
bool KontoBankverbindungLesen(storage::Datenbank& archiv, const QString& mnr, int konto, bool istSachkonto,
                              tBankverbindung& ergebnis);

// The bank directory of the reference file, by bank code.
struct tBank {
    QString BIC, Bankleitzahl, Bankname;
};
QList<tBank> BankenLesen(storage::Datenbank& stamm);

} // namespace kivo
